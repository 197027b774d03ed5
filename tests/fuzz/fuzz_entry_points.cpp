// SPDX-License-Identifier: MIT
// libFuzzer target: random strings and codes through the seven entry points,
// each answer checked against the column-search model: bytes, length, NUL,
// the exact block size, the input left alone and which codes get 8 stored.
// It supplies ib_util_malloc itself, so no engine is needed to run it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "entry_point_cases.hpp"
#include "quelvar_udf/entry_points.hpp"
#include "reference_model.hpp"

namespace {

using quelvar::cases::Function;

struct Allocator {
  int calls = 0;
  long size = 0;
  bool fail = false;
};
Allocator allocator;

// Input layout: function, flags, then two codes, then the string (which may
// hold a NUL; the entry points must stop at the first one).
enum Flag : std::uint8_t { null_string = 1, null_code1 = 2, null_code2 = 4, failing_allocator = 8 };

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Mostly 0 to 9, so that in-range codes and their neighbours come often;
  // now and then any 32-bit value.
  std::int32_t code() {
    const std::uint8_t kind = byte();
    if (kind < 0xE0) return kind % 10;
    std::uint32_t raw = 0;
    for (int i = 0; i < 4; ++i) raw = raw << 8 | byte();
    return static_cast<std::int32_t>(raw);
  }
  std::vector<char> rest() { return {data_ + at_, data_ + size_}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

[[noreturn]] void fail(const char* what, Function function, std::int32_t code1, std::int32_t code2) {
  std::fprintf(stderr, "%s: %s(codes %d, %d)\n", what,
               quelvar::cases::function_names[static_cast<int>(function)], code1, code2);
  std::abort();
}

// Each function's entry point with as many of the two codes as it takes.
#define QUELVAR_FUZZ_CODES_0
#define QUELVAR_FUZZ_CODES_1 , code1
#define QUELVAR_FUZZ_CODES_2 , code1, code2
#define QUELVAR_CALL_CASE(short_name, name, codes) \
  case Function::short_name:                       \
    return name(s QUELVAR_FUZZ_CODES_##codes);

char* call(Function function, const char* s, std::int32_t* code1, std::int32_t* code2) {
  switch (function) { QUELVAR_FOR_EACH_FUNCTION_CASE(QUELVAR_CALL_CASE) }
  return nullptr;
}
#undef QUELVAR_CALL_CASE

}  // namespace

extern "C" void* ib_util_malloc(long size) {
  ++allocator.calls;
  allocator.size = size;
  return allocator.fail ? nullptr : std::malloc(static_cast<std::size_t>(size));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader reader(data, size);
  const auto function = static_cast<Function>(reader.byte() % 7);
  const std::uint8_t flags = reader.byte();
  const std::int32_t code1 = reader.code();
  const std::int32_t code2 = reader.code();

  // The string in a block of its own exact size, so reading past its end is caught.
  std::vector<char> bytes = reader.rest();
  bytes.push_back('\0');
  char* input = static_cast<char*>(std::malloc(bytes.size()));
  std::memcpy(input, bytes.data(), bytes.size());
  const std::string text(input);

  std::int32_t arg1 = code1, arg2 = code2;
  std::int32_t* code1_at = flags & null_code1 ? nullptr : &arg1;
  std::int32_t* code2_at = flags & null_code2 ? nullptr : &arg2;
  allocator = {0, 0, (flags & failing_allocator) != 0};
  char* result = call(function, flags & null_string ? nullptr : input, code1_at, code2_at);

  // A missing code address counts as out of range: the plain row, nothing stored.
  const auto want = model::expected(function, text, code1_at ? code1 : 0, code2_at ? code2 : 0);
  const std::int32_t want_code1 = model::normalises_first_code(function) ? want.code1_after : code1;
  if (code1_at && arg1 != want_code1) fail("first code written wrongly", function, code1, code2);
  if (code2_at && arg2 != code2) fail("target code written", function, code1, code2);
  if (std::memcmp(input, bytes.data(), bytes.size()) != 0) fail("input changed", function, code1, code2);

  if (flags & null_string) {
    if (result != nullptr || allocator.calls != 0)
      fail("NULL string not answered by NULL", function, code1, code2);
  } else if (allocator.calls != 1 || allocator.size != static_cast<long>(text.size() + 1)) {
    fail("block not asked for once with length + 1", function, code1, code2);
  } else if (allocator.fail) {
    if (result != nullptr) fail("result without a block", function, code1, code2);
  } else {
    if (result == nullptr) fail("no result", function, code1, code2);
    if (std::memcmp(result, want.bytes.data(), want.bytes.size()) != 0 || result[want.bytes.size()] != '\0') {
      fail("result differs from the model", function, code1, code2);
    }
  }
  std::free(result);
  std::free(input);
  return 0;
}
