// SPDX-License-Identifier: MIT
// Upper-casing of Windows-1250 as CharUpperBuffA does it where the ANSI code
// page is 1250: each lower-case letter to the capital of the same letter when
// the code page has one; every other byte unchanged.
#pragma once

#include <array>
#include <utility>

#include "letters/letter_maps.hpp"

namespace quelvar {

// Letters whose capitals do not lie 0x20 below them.
// clang-format off
inline constexpr std::array<std::pair<Byte, Byte>, 10> cp1250_irregular_capitals = {{
    {0x9A, 0x8A},  // š Š
    {0x9C, 0x8C},  // ś Ś
    {0x9D, 0x8D},  // ť Ť
    {0x9E, 0x8E},  // ž Ž
    {0x9F, 0x8F},  // ź Ź
    {0xB3, 0xA3},  // ł Ł
    {0xB9, 0xA5},  // ą Ą
    {0xBA, 0xAA},  // ş Ş
    {0xBE, 0xBC},  // ľ Ľ
    {0xBF, 0xAF},  // ż Ż
}};
// clang-format on

inline constexpr Byte cp1250_division_sign = 0xF7;  // its partner 0xD7 is ×

constexpr bool is_cp1250_regular_lower(std::size_t c) {
  const bool ascii = c >= 'a' && c <= 'z';
  const bool latin = c >= 0xE0 && c <= 0xFE && c != cp1250_division_sign;
  return ascii || latin;
}

inline constexpr ByteMap cp1250_upper_map = [] {
  ByteMap map{};
  for (std::size_t c = 0; c < map.size(); ++c) {
    map[c] = static_cast<Byte>(is_cp1250_regular_lower(c) ? c - 0x20 : c);
  }
  for (const auto& [lower, upper] : cp1250_irregular_capitals) map[lower] = upper;
  return map;
}();

}  // namespace quelvar
