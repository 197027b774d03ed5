// SPDX-License-Identifier: MIT
// Reading UTF-8 one character at a time, strictly: no overlong forms, no
// surrogates, nothing beyond U+10FFFF.
#pragma once

#include <cstddef>

#include "letters/letter_table.hpp"

namespace quelvar::utf8 {

enum class Status { character, invalid, cut_short };

struct Decoded {
  Status status;
  char32_t code_point = 0;
  std::size_t length = 0;  // bytes, for a character
};

constexpr std::size_t sequence_length(Byte lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The lowest and highest second byte each lead allows (the rest are 0x80 to
// 0xBF): this is what rules out overlong forms, surrogates and code points
// beyond U+10FFFF.
constexpr Byte lowest_second(Byte lead) { return lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80; }
constexpr Byte highest_second(Byte lead) { return lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF; }

// The character at s, of the n bytes there are (n > 0).
constexpr Decoded decode(const Byte* s, std::size_t n) {
  const Byte lead = s[0];
  const std::size_t length = sequence_length(lead);
  if (length == 0) return {Status::invalid};
  if (length == 1) return {Status::character, lead, 1};
  char32_t cp = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (k == n) return {Status::cut_short};
    const Byte c = s[k];
    const Byte low = k == 1 ? lowest_second(lead) : Byte{0x80};
    const Byte high = k == 1 ? highest_second(lead) : Byte{0xBF};
    if (c < low || c > high) return {Status::invalid};
    cp = (cp << 6) | (c & 0x3Fu);
  }
  return {Status::character, cp, length};
}

}  // namespace quelvar::utf8
