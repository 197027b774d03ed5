// SPDX-License-Identifier: MIT
// The Windows-1250 byte of a character, and of each byte of CP852 and
// ISO 8859-2, computed at compile time from the code pages (code_pages.hpp,
// from iconv). What cs_repair writes with; knows nothing of the engine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "letters/code_pages.hpp"

namespace quelvar::repair {

// A Windows-1250 byte, or no_byte where Windows-1250 lacks the character.
using MaybeByte = std::int16_t;
inline constexpr MaybeByte no_byte = -1;

constexpr MaybeByte search_windows_1250(char32_t cp) {
  if (cp == code_pages::none) return no_byte;
  for (std::size_t b = 0; b < code_pages::windows_1250.size(); ++b) {
    if (code_pages::windows_1250[b] == cp) return static_cast<MaybeByte>(b);
  }
  return no_byte;
}

// Windows-1250's characters lie below U+0300 and in U+2000 to U+213F.
inline constexpr char32_t latin_end = 0x300;
inline constexpr char32_t punctuation_start = 0x2000;
inline constexpr char32_t punctuation_end = 0x2140;

template <char32_t First, char32_t End>
constexpr std::array<MaybeByte, End - First> make_range_map() {
  std::array<MaybeByte, End - First> map{};
  for (char32_t cp = First; cp < End; ++cp) map[cp - First] = search_windows_1250(cp);
  return map;
}

inline constexpr auto latin_bytes = make_range_map<0, latin_end>();
inline constexpr auto punctuation_bytes = make_range_map<punctuation_start, punctuation_end>();

constexpr MaybeByte windows_1250_byte(char32_t cp) {
  if (cp < latin_end) return latin_bytes[cp];
  if (cp >= punctuation_start && cp < punctuation_end) return punctuation_bytes[cp - punctuation_start];
  return no_byte;
}

using SingleByteMap = std::array<MaybeByte, 256>;

constexpr SingleByteMap make_single_byte_map(const code_pages::CodePage& page) {
  SingleByteMap map{};
  for (std::size_t b = 0; b < map.size(); ++b) map[b] = windows_1250_byte(page[b]);
  return map;
}

inline constexpr SingleByteMap cp852_to_windows_1250 = make_single_byte_map(code_pages::cp852);
inline constexpr SingleByteMap iso_8859_2_to_windows_1250 = make_single_byte_map(code_pages::iso_8859_2);

static_assert(windows_1250_byte(0x20AC) == 0x80 && windows_1250_byte(0x2122) == 0x99);
static_assert(make_single_byte_map(code_pages::windows_1250)[0x9E] == 0x9E);

}  // namespace quelvar::repair
