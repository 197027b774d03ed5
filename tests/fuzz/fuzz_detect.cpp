// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes through cs_detect and cs_repair, in a block
// of their exact size, so that a read past the value's end is caught. The
// answer is one of the candidate codes or 10 (UTF-8), the same on a second
// call, and 4 wherever the rules fix it: a value of ASCII bytes, or of bytes
// every code reads alike that is no UTF-8. cs_repair's result is never
// longer than the value, is the value itself for 4, and where it changes a
// value by a code page it is what iconv makes of it. A second repair, alone
// or by a column's mix, never changes what the first one gave.
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "detect/detect.hpp"
#include "detect/detect_model_shape.hpp"
#include "repair/repair.hpp"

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

// The whole value by iconv into to, or nothing where it refuses any of it.
std::optional<std::string> by_iconv(const char* to, const char* from, const quelvar::Byte* s, std::size_t n) {
  const iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) std::abort();
  std::string in(reinterpret_cast<const char*>(s), n);
  std::string out(4 * n + 4, '\0');
  char* in_at = in.data();
  std::size_t in_left = n;
  char* out_at = out.data();
  std::size_t out_left = out.size();
  const bool done = iconv(cd, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!done) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}

// iconv takes the value as UTF-8 once at most three bytes of a last
// character cut short are left off.
bool utf_8_but_a_cut_tail(const quelvar::Byte* s, std::size_t n) {
  for (std::size_t cut = 0; cut <= 3 && cut <= n; ++cut) {
    if (by_iconv("UTF-32LE", "UTF-8", s, n - cut)) return true;
  }
  return false;
}

const char* code_page_of(quelvar::EncodingCode code) {
  switch (code) {
    case utf_8_code:
      return "UTF-8";
    case 6:
      return "CP852";
    case iso_8859_2_code:
      return "ISO-8859-2";
    default:
      return nullptr;
  }
}

// Whether repairing r again (alone, or by the column's prior) changes it.
bool repaired_again(const quelvar::Byte* r, std::size_t n, const Prior* column) {
  auto* again = static_cast<quelvar::Byte*>(std::malloc(n == 0 ? 1 : n));
  const std::size_t length = quelvar::repair::decide_and_repair(r, n, column, again).length;
  const bool changed = length != n || !std::equal(r, r + n, again);
  std::free(again);
  return changed;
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
  if (!is_candidate(code) && code != utf_8_code) fail("no candidate code", size, code);
  if (quelvar::cs_detect(value, size) != code) fail("another answer on a second call", size, code);
  if (is_ascii(value, size) && code != candidate_codes[0]) fail("not 4 for ASCII", size, code);
  if (read_alike_by_every_code(value, size) && code != candidate_codes[0] && code != utf_8_code)
    fail("not 4 for a value every code reads alike", size, code);
  if (code == utf_8_code && !utf_8_but_a_cut_tail(value, size))
    fail("10 for a value that is no UTF-8", size, code);

  auto* repaired = static_cast<quelvar::Byte*>(std::malloc(size == 0 ? 1 : size));
  const auto decision = quelvar::repair::decide_and_repair(value, size, nullptr, repaired);
  const std::size_t length = decision.length;
  if (length != quelvar::cs_repair(value, size, repaired))
    fail("cs_repair differs from its decision", size, code);
  if (length > size) fail("repair longer than the value", size, code);
  const bool changed = length != size || !std::equal(value, value + size, repaired);
  if (code == 4 && changed) fail("repair changed a value of code 4", size, code);
  if (changed && (decision.code == cannot_tell || decision.code == nothing_to_tell || decision.code == 4))
    fail("repair changed a value it did not decide", size, code);
  if (repaired_again(repaired, length, nullptr)) fail("a second repair changed the first one's", size, code);
  // A column's mix from the value's first bytes.
  if (size >= 4) {
    std::uint32_t mix;
    std::memcpy(&mix, value, sizeof mix);
    const auto prior = prior_of_mix(mix & 0x0FFFFFFFu);
    if (!prior) fail("no prior for a mix in range", size, code);
    auto* by_column = static_cast<quelvar::Byte*>(std::malloc(size));
    const auto in_column = quelvar::repair::decide_and_repair(value, size, &*prior, by_column);
    if (repaired_again(by_column, in_column.length, &*prior))
      fail("a second repair by the column's mix changed the first one's", size, code);
    std::free(by_column);
  }
  if (const char* page = code_page_of(decision.code); page != nullptr && changed) {
    const auto expected = by_iconv("WINDOWS-1250", page, value, size);
    if (!expected || expected->size() != length ||
        !std::equal(repaired, repaired + length, expected->begin(),
                    [](quelvar::Byte a, char b) { return a == static_cast<quelvar::Byte>(b); }))
      fail("repair differs from iconv's", size, code);
  }
  if (!std::equal(data, data + size, value)) fail("value changed", size, code);
  std::free(repaired);
  std::free(value);
  return 0;
}
