// SPDX-License-Identifier: MIT
#include "module.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>

namespace module {
namespace {

using Unary = char* (*)(const char*);
using Binary = char* (*)(const char*, std::int32_t*);
using Ternary = char* (*)(const char*, std::int32_t*, std::int32_t*);

// RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a test. RTLD_LOCAL
// keeps the module's names out of later lookups.
void* load() {
  void* handle = dlopen(QUELVAR_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw std::runtime_error(dlerror());
  return handle;
}

void* entry(Function function) {
  // Loaded once, on first use; the language makes this initialisation safe when several threads
  // arrive together. The handle is never closed, so addresses stay valid.
  static void* const handle = load();
  void* address = dlsym(handle, quelvar::cases::function_names[static_cast<int>(function)]);
  if (address == nullptr) throw std::runtime_error(dlerror());
  return address;
}

}  // namespace

char* call_raw(Function function, const char* input, std::int32_t* code1, std::int32_t* code2) {
  void* address = entry(function);
  // The arity picks the pointer type, which must match the exported function's real signature.
  switch (quelvar::cases::code_arity[static_cast<int>(function)]) {
    case 0:
      return reinterpret_cast<Unary>(address)(input);
    case 1:
      return reinterpret_cast<Binary>(address)(input, code1);
    default:
      return reinterpret_cast<Ternary>(address)(input, code1, code2);
  }
}

std::optional<std::string> call(Function function, const char* input, std::int32_t* code1,
                                std::int32_t* code2) {
  char* block = call_raw(function, input, code1, code2);
  if (block == nullptr) return std::nullopt;
  std::string result(block);
  // Plain free fits because the test program's ib_util_malloc takes its memory from malloc.
  std::free(block);
  return result;
}

std::optional<std::string> call(Function function, const std::string& input, std::int32_t code1,
                                std::int32_t code2) {
  // The codes are this function's own copies, so anything written back ends here.
  return call(function, input.c_str(), &code1, &code2);
}

}  // namespace module
