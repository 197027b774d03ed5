// SPDX-License-Identifier: MIT
// What a byte reads as under each encoding cs_detect weighs, as a symbol of
// the Czech letter model: a separator, an ASCII letter, one of the 32 Czech
// letters with diacritics, or a high byte that is no Czech letter there.
// Computed from the letter table, so the detector reads a byte exactly as
// cs_convert does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "letters/letter_table.hpp"
#include "letters/windows_1250_maps.hpp"

namespace quelvar::detect {

using Symbol = std::uint8_t;

inline constexpr Symbol separator = 0;  // ASCII non-letters, and the value's two ends
inline constexpr Symbol first_ascii_lower = 1;
inline constexpr Symbol first_ascii_upper = first_ascii_lower + 26;
inline constexpr Symbol first_czech = first_ascii_upper + 26;  // then the table's 32 columns
inline constexpr Symbol foreign = first_czech + column_count;
inline constexpr std::size_t symbol_count = foreign + 1;

// The answers beyond the letter table's codes, outside 1 to 8 so that
// cs_convert takes them as the plain row and leaves the value as it is:
// ISO 8859-2 itself, which has ž, ť, Ť, ľ and Ľ at bytes where code 7 has
// other letters or none, and UTF-8.
inline constexpr EncodingCode iso_8859_2_code = 9;
inline constexpr EncodingCode utf_8_code = 10;

// The codes cs_detect chooses from by the model, in the order that settles a
// tie: the default encoding first, then the one closest to it, and ISO
// 8859-2 itself last, so that it is the answer only where it reads a value
// better than code 7. Code 3 is row 3 again.
inline constexpr std::array<EncodingCode, 7> candidate_codes = {4, 7, 6, 5, 2, 1, iso_8859_2_code};
inline constexpr std::size_t candidate_count = candidate_codes.size();

constexpr Symbol symbol_of(Byte c, Row row) {
  const std::size_t column = find_column(c, row);
  if (column != no_column) return static_cast<Symbol>(first_czech + column);
  if (c >= 'a' && c <= 'z') return static_cast<Symbol>(first_ascii_lower + (c - 'a'));
  if (c >= 'A' && c <= 'Z') return static_cast<Symbol>(first_ascii_upper + (c - 'A'));
  return c < 0x80 ? separator : foreign;
}

using SymbolMap = std::array<Symbol, 256>;

constexpr SymbolMap make_symbol_map(Row row) {
  SymbolMap map{};
  for (std::size_t c = 0; c < map.size(); ++c) map[c] = symbol_of(static_cast<Byte>(c), row);
  return map;
}

// The training text is Windows-1250.
inline constexpr SymbolMap windows_1250_symbols = make_symbol_map(default_row);

// Code 9's reading: a Czech letter where ISO 8859-2 itself has one (ž at
// 0xBE, Ť at 0xAB, ľ and Ľ at 0xB5 and 0xA5), elsewhere code 7's. So the two
// differ only where ISO 8859-2 has a Czech letter that code 7 lacks or has
// elsewhere, and code 9 wins only by such a letter: "foreign" stands for a
// Windows-1250 byte like „ in the model, which is no good reading of an
// ISO 8859-2 Ë.
constexpr Symbol iso_8859_2_symbol_of(Byte c) {
  const repair::MaybeByte b = repair::iso_8859_2_to_windows_1250[c];
  const Symbol own = b == repair::no_byte ? foreign : windows_1250_symbols[static_cast<std::size_t>(b)];
  return own >= first_czech && own < foreign ? own : symbol_of(c, cs_code_to_row(7));
}

// For the check whether a value is plausible as Windows-1250 Czech at all,
// absolute and not against another reading: the model's symbols, but each
// byte above 0x7F that is no Czech letter a symbol of its own (a „ before a
// word is common, a … or ˇ inside one is not).
inline constexpr std::size_t plausibility_symbol_count = foreign + 0x80;

constexpr std::size_t plausibility_symbol_of(Byte c) {
  const Symbol s = windows_1250_symbols[c];
  return s == foreign ? foreign + (c - 0x80u) : s;
}

// What candidate code reads byte c as.
constexpr Symbol reading_of(Byte c, EncodingCode code) {
  return code == iso_8859_2_code ? iso_8859_2_symbol_of(c) : symbol_of(c, cs_code_to_row(code));
}

// Letters without regard to case, for the model's smoothing: the separator,
// 26 ASCII letters, 16 Czech letters, the foreign byte.
inline constexpr std::size_t folded_count = 1 + 26 + capital_offset + 1;

constexpr std::size_t folded(Symbol s) {
  if (s == separator) return 0;
  if (s < first_ascii_upper) return 1 + (s - first_ascii_lower);
  if (s < first_czech) return 1 + (s - first_ascii_upper);
  if (s < foreign) return 27 + static_cast<std::size_t>(s - first_czech) % capital_offset;
  return folded_count - 1;
}

enum class LetterCase : std::uint8_t { none, lower, upper };
inline constexpr std::size_t case_count = 3;

constexpr LetterCase case_of(Symbol s) {
  if (s == separator || s == foreign) return LetterCase::none;
  if (s < first_ascii_upper) return LetterCase::lower;
  if (s < first_czech) return LetterCase::upper;
  return static_cast<std::size_t>(s - first_czech) < capital_offset ? LetterCase::lower : LetterCase::upper;
}

}  // namespace quelvar::detect
