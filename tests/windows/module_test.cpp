// SPDX-License-Identifier: MIT
// quelvar_udf.dll as the engine sees it on Windows: loaded with LoadLibrary,
// its entry points found by name and by ordinal, called through the shared
// table of cases, and its version record read back. Also holds the Linux
// stand-in of the host route against the real CharUpperBuffA.
// Usage: module_test PATH-TO-quelvar_udf.dll
// Prints one line per failure and a summary; exits 1 on any failure.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "entry_point_cases.hpp"
#include "hex.hpp"
#include "ib_util_probe.hpp"
#include "letters/cp1250_upper.hpp"

namespace {

using quelvar::cases::Call;
using quelvar::cases::from_hex;
using quelvar::cases::Function;
using quelvar::cases::NullCall;
using quelvar::cases::to_hex;
using Bytes = std::string;

// Sizes the entry table, bounds the loops over it and fixes the ordinals: entry i has ordinal i +
// 1, so 1 to 7 must exist and 8 must not.
constexpr int function_count = 7;
constexpr UINT windows_1250 = 1250;

int checks = 0;
int failures = 0;

// Hands ok back so that a caller can stop before it uses a null result. The message is built
// before the call even when the check holds, so its expression must be valid in both cases.
bool check(bool ok, const std::string& what) {
  ++checks;
  if (!ok) {
    ++failures;
    std::printf("FAIL %s\n", what.c_str());
  }
  return ok;
}

std::string hex_byte(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// ---- The module and its seven entry points ----

using Entry0 = char* (*)(const char*);
using Entry1 = char* (*)(const char*, std::int32_t*);
using Entry2 = char* (*)(const char*, std::int32_t*, std::int32_t*);

// entries is indexed by the numeric value of Function, in the order of function_names and
// code_arity. The handle isn't freed by a destructor; run_module_checks releases it.
struct Module {
  HMODULE handle = nullptr;
  FARPROC entries[function_count] = {};
};

// GetProcAddress takes an ordinal in place of the name pointer, which is what MAKEINTRESOURCEA
// forms.
FARPROC entry_by_ordinal(HMODULE module, int ordinal) {
  return GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
}

// Only a missing name makes the result false, since a later call would go through a null pointer.
// A wrong ordinal counts as a failure but doesn't stop the calls. The loop runs on after a miss,
// so each missing name is reported.
bool resolve_entries(Module& module) {
  bool all = true;
  for (int i = 0; i < function_count; ++i) {
    const char* name = quelvar::cases::function_names[i];
    module.entries[i] = GetProcAddress(module.handle, name);
    all &= check(module.entries[i] != nullptr, std::string("no export named ") + name);
    check(entry_by_ordinal(module.handle, i + 1) == module.entries[i],
          "ordinal " + std::to_string(i + 1) + " is not " + name);
  }
  check(entry_by_ordinal(module.handle, function_count + 1) == nullptr, "an export past ordinal 7");
  check(GetProcAddress(module.handle, "DllMain") == nullptr, "DllMain is exported");
  return all;
}

// The arity table picks the signature to call through, and codes the function doesn't take are
// dropped here. Callers can therefore pass both codes for any function. The entry must have been
// resolved first.
char* call_entry(const Module& module, Function function, const char* s, std::int32_t* code1,
                 std::int32_t* code2) {
  const FARPROC entry = module.entries[static_cast<int>(function)];
  switch (quelvar::cases::code_arity[static_cast<int>(function)]) {
    case 2:
      return reinterpret_cast<Entry2>(reinterpret_cast<void*>(entry))(s, code1, code2);
    case 1:
      return reinterpret_cast<Entry1>(reinterpret_cast<void*>(entry))(s, code1);
    default:
      return reinterpret_cast<Entry0>(reinterpret_cast<void*>(entry))(s);
  }
}

// The call as text; input is already written out (hex pairs or NULL).
std::string describe(Function function, const std::string& input, std::int32_t code1, std::int32_t code2) {
  const int f = static_cast<int>(function);
  std::string text = std::string(quelvar::cases::function_names[f]) + "(" + input;
  if (quelvar::cases::code_arity[f] >= 1) text += ", " + std::to_string(code1);
  if (quelvar::cases::code_arity[f] == 2) text += ", " + std::to_string(code2);
  return text + ")";
}

// ---- The shared table of calls ----

bool uses_host_route(Function function) {
  // These results depend on the process's ANSI code page, so run_calls leaves them out when it
  // isn't 1250.
  return function == Function::out_upper || function == Function::out_upper_def;
}

void run_call(const Module& module, const Call& c) {
  const Bytes input = from_hex(c.input);
  const Bytes expected = from_hex(c.expected);
  const std::string what = describe(c.function, to_hex(input), c.code1, c.code2);
  // The entry gets pointers and may write through them, so it works on copies. The table's row
  // stays intact for the comparison with code1_after and code2_after.
  std::int32_t code1 = c.code1;
  std::int32_t code2 = c.code2;
  // Clears the counters so that the single allocation checked below belongs to this call.
  ib_util_probe_reset(0);
  char* result = call_entry(module, c.function, input.c_str(), &code1, &code2);
  if (!check(result != nullptr, what + " gave NULL")) return;
  const Bytes got(result, std::strlen(result));
  check(got == expected, what + " gave " + to_hex(got) + ", wanted " + to_hex(expected));
  // A code the function doesn't take stays as set above, so its expected value in the table must
  // equal its starting value.
  check(code1 == c.code1_after && code2 == c.code2_after,
        what + " left codes " + std::to_string(code1) + ", " + std::to_string(code2));
  // The block is sized from the input plus its NUL, whatever the length of the result: an input of
  // 2 bytes must ask for 3.
  check(ib_util_probe_calls() == 1 && ib_util_probe_last_size() == static_cast<long>(input.size() + 1),
        what + " asked ib_util_malloc " + std::to_string(ib_util_probe_calls()) + " time(s), last for " +
            std::to_string(ib_util_probe_last_size()) + " bytes");
  // The block came from the probe's malloc, so it goes back through the probe's free and not
  // through this program's own.
  ib_util_probe_free(result);
}

void run_calls(const Module& module, bool host_is_1250) {
  for (const Call& c : quelvar::cases::calls) {
    if (host_is_1250 || !uses_host_route(c.function)) run_call(module, c);
  }
}

void run_null_calls(const Module& module) {
  for (const NullCall& c : quelvar::cases::null_calls) {
    const std::string what = describe(c.function, "NULL", c.code1, c.code2);
    std::int32_t code1 = c.code1;
    std::int32_t code2 = c.code2;
    ib_util_probe_reset(0);
    // A NULL text must give NULL without an allocation, yet the codes may still change, so they
    // are compared as in run_call.
    check(call_entry(module, c.function, nullptr, &code1, &code2) == nullptr, what + " is not NULL");
    check(code1 == c.code1_after && code2 == c.code2_after,
          what + " left codes " + std::to_string(code1) + ", " + std::to_string(code2));
    check(ib_util_probe_calls() == 0, what + " called ib_util_malloc");
  }
}

// Without a block from the engine's allocator there is nothing to write to.
void run_failing_allocator(const Module& module) {
  for (int f = 0; f < function_count; ++f) {
    const auto function = static_cast<Function>(f);
    std::int32_t code1 = 4;
    std::int32_t code2 = 6;
    ib_util_probe_reset(1);
    char* result = call_entry(module, function, "\x9E\x6C", &code1, &code2);
    // The count of one shows that the entry did reach the allocator, gave up on its NULL and
    // didn't ask again.
    check(result == nullptr && ib_util_probe_calls() == 1,
          describe(function, "9E 6C", 4, 6) + " with ib_util_malloc failing");
  }
  // Later calls need real blocks, so the failing mode must not outlast this function.
  ib_util_probe_reset(0);
}

// ---- The host route: CharUpperBuffA under code page 1250 ----

Bytes every_byte_but_nul() {
  Bytes bytes;
  // The counter is wider than a byte: an unsigned char would wrap from 0xFF to 0 and the loop
  // would never end.
  for (unsigned b = 1; b <= 0xFF; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

// Takes its argument by value because CharUpperBuffA converts in place; the caller's bytes stay as
// they were.
Bytes char_upper_buff(Bytes bytes) {
  CharUpperBuffA(bytes.data(), static_cast<DWORD>(bytes.size()));
  return bytes;
}

// cp1250_upper_map is what the Linux build uses in place of CharUpperBuffA.
void compare_stand_in_with_char_upper_buff() {
  for (unsigned b = 1; b <= 0xFF; ++b) {
    // Goes through unsigned char because plain char may be signed: 0x9A becomes 0x8A, which would
    // otherwise read as -118 and not match the table's 138.
    const auto real = static_cast<unsigned char>(char_upper_buff(Bytes(1, static_cast<char>(b)))[0]);
    const unsigned stand_in = quelvar::cp1250_upper_map[b];
    check(real == stand_in, "CharUpperBuffA gives " + hex_byte(b) + " -> " + hex_byte(real) +
                                ", the Linux stand-in " + hex_byte(stand_in));
  }
}

// With the plain code as source nothing is stripped, so the module's answer
// is the host's upper-casing of every byte, in one buffer.
void compare_module_with_char_upper_buff(const Module& module) {
  const Bytes all = every_byte_but_nul();
  const Bytes expected = char_upper_buff(all);
  std::int32_t plain = 8;
  char* result = call_entry(module, Function::out_upper_def, all.c_str(), &plain, nullptr);
  if (!check(result != nullptr, "cs_out_upper_def of bytes 01..FF gave NULL")) return;
  // Read up to the first NUL, so an answer cut short shows up as a mismatch with the 255 expected
  // bytes.
  const Bytes got(result, std::strlen(result));
  check(got == expected,
        "cs_out_upper_def of bytes 01..FF gave " + to_hex(got) + ", CharUpperBuffA " + to_hex(expected));
  ib_util_probe_free(result);
}

// ---- The version record ----

std::string module_path(HMODULE module) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  // Built from the returned length; on failure that is 0, and the empty path then fails the
  // version lookup.
  return std::string(path, n);
}

// The pointer returned points into record, so it is valid only while record lives and isn't
// resized. A missing key gives null.
const void* version_value(std::vector<char>& record, const char* key, UINT& size) {
  void* value = nullptr;
  size = 0;
  return VerQueryValueA(record.data(), key, &value, &size) ? value : nullptr;
}

void check_fixed_version(std::vector<char>& record) {
  UINT size = 0;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(version_value(record, "\\", size));
  if (!check(fixed != nullptr && size >= sizeof *fixed, "version record has no fixed part")) return;
  // Each half packs two 16-bit numbers, high word first: 0x00010000 is 1.0 and 0x00010001 is 1.1.
  check(fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0x00010001,
        "file version is not 1.0.1.1");
}

void check_translation(std::vector<char>& record) {
  UINT size = 0;
  const auto* pair = static_cast<const WORD*>(version_value(record, "\\VarFileInfo\\Translation", size));
  // The size of two WORDs means exactly one pair, language first and code page second.
  check(pair != nullptr && size == 2 * sizeof(WORD) && pair[0] == 0x0405 && pair[1] == 1250,
        "translation is not 0x0405, code page 1250");
}

void check_description(std::vector<char>& record) {
  UINT size = 0;
  // The key repeats the translation pair in hex: language 0405, then 04E2, which is 1250. If the
  // pair changes, this path must change with it.
  const auto* text =
      static_cast<const char*>(version_value(record, "\\StringFileInfo\\040504E2\\FileDescription", size));
  check(text != nullptr && std::string(text) == "DLL for Firebird",
        std::string("file description is '") + (text != nullptr ? text : "(none)") + "'");
}

void check_version_record(HMODULE module) {
  const std::string path = module_path(module);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (!check(size > 0, "no version record in " + path)) return;
  std::vector<char> record(size);
  if (!check(GetFileVersionInfoA(path.c_str(), 0, size, record.data()) != 0, "version record unreadable"))
    return;
  check_fixed_version(record);
  check_translation(record);
  check_description(record);
}

// ---- Driver ----

void run_module_checks(const char* path, bool host_is_1250) {
  Module module;
  module.handle = LoadLibraryA(path);
  if (!check(module.handle != nullptr,
             std::string("LoadLibrary(") + path + ") failed, error " + std::to_string(GetLastError())))
    return;
  // The calls run only with all the entries resolved; the version record needs just the handle and
  // is checked either way.
  if (resolve_entries(module)) {
    run_calls(module, host_is_1250);
    run_null_calls(module);
    run_failing_allocator(module);
    if (host_is_1250) compare_module_with_char_upper_buff(module);
  }
  // Must come before FreeLibrary, because the path is looked up from the loaded handle.
  check_version_record(module.handle);
  check(FreeLibrary(module.handle) != 0, "FreeLibrary failed");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: module_test PATH-TO-quelvar_udf.dll\n");
    return 2;
  }
  // Host-route results mean something only under Windows-1250.
  const bool host_is_1250 = check(GetACP() == windows_1250, "GetACP() is " + std::to_string(GetACP()) +
                                                                ", not 1250: host-route checks skipped");
  // Needs no module, so it runs before loading. Another code page has already counted as a
  // failure, so the exit status is 1 even if the remaining checks hold.
  if (host_is_1250) compare_stand_in_with_char_upper_buff();
  run_module_checks(argv[1], host_is_1250);
  // The pointer size gives 32 or 64, which tells apart the runs for the two builds; a process can
  // load only a DLL of its own bitness.
  std::printf("module_test (%d-bit): %d checks, %d failed\n", static_cast<int>(8 * sizeof(void*)), checks,
              failures);
  return failures == 0 ? 0 : 1;
}
