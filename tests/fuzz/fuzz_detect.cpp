// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes through cs_detect, in a block of their exact
// size, so that a read past the value's end is caught. The answer is one of
// the six candidate codes, the same on a second call, and 4 wherever the
// rules fix it: a value of ASCII bytes, or of bytes every code reads alike.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "detect.hpp"
#include "detect_model_shape.hpp"

namespace {

using namespace quelvar::detect;

bool read_alike_by_every_code(const quelvar::Byte* s, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    const Readings readings = readings_of(s[k]);
    for (const Symbol symbol : readings) {
      if (symbol != readings[0]) return false;
    }
  }
  return true;
}

bool is_ascii(const quelvar::Byte* s, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    if (s[k] >= 0x80) return false;
  }
  return true;
}

bool is_candidate(quelvar::EncodingCode code) {
  for (const auto candidate : candidate_codes) {
    if (code == candidate) return true;
  }
  return false;
}

[[noreturn]] void fail(const char* what, std::size_t n, quelvar::EncodingCode code) {
  std::fprintf(stderr, "cs_detect: %s (%zu bytes, answer %d)\n", what, n, static_cast<int>(code));
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto* value = static_cast<quelvar::Byte*>(std::malloc(size == 0 ? 1 : size));
  if (size != 0) std::memcpy(value, data, size);
  const quelvar::EncodingCode code = quelvar::cs_detect(value, size);
  if (!is_candidate(code)) fail("no candidate code", size, code);
  if (quelvar::cs_detect(value, size) != code) fail("another answer on a second call", size, code);
  if ((is_ascii(value, size) || read_alike_by_every_code(value, size)) && code != candidate_codes[0])
    fail("not 4 for a value every code reads alike", size, code);
  if (!std::equal(data, data + size, value)) fail("value changed", size, code);
  std::free(value);
  return 0;
}
