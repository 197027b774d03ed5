// SPDX-License-Identifier: MIT
// A model of the seven functions written straight from their rules: a plain
// search of the letter table's columns for every byte, no derived maps.
#pragma once

#include <cstdint>
#include <string>

#include "cp1250_casing_oracle.hpp"
#include "entry_point_cases.hpp"
#include "letters/letter_table.hpp"

namespace model {

inline int first_column(std::uint8_t c, int row) {
  for (int column = 0; column < 32; ++column) {
    if (quelvar::cs_letter_table[static_cast<std::size_t>(row * 32 + column)] == c) return column;
  }
  return -1;
}

inline std::uint8_t cell(int row, int column) {
  return quelvar::cs_letter_table[static_cast<std::size_t>(row * 32 + column)];
}

inline int row_of_code(std::int32_t code) { return code >= 1 && code <= 8 ? code - 1 : 7; }

inline std::uint8_t convert(std::uint8_t c, int source, int target) {
  if (source == 7 || source == target) return c;
  const int column = first_column(c, source);
  return column < 0 ? c : cell(target, column);
}

inline std::uint8_t upper(std::uint8_t c, int row) {
  const int column = first_column(c, row);
  if (column < 0) return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 32) : c;
  return column < 16 ? cell(row, column + 16) : c;
}

inline std::uint8_t host_upper(std::uint8_t c) {
  static const auto table = oracle::cp1250_upper_by_unicode();
  return table[c];
}

struct Expected {
  std::string bytes;
  std::int32_t code1_after;
};

// Whether the function writes the plain code back into its first code
// argument when that is out of range.
inline bool normalises_first_code(quelvar::cases::Function function) {
  using quelvar::cases::Function;
  return function == Function::convert || function == Function::upper_def ||
         function == Function::out_upper_def;
}

// What the function gives for input and codes; code1_after is the first code
// argument after the call (the target code is never written).
inline Expected expected(quelvar::cases::Function function, const std::string& input, std::int32_t code1,
                         std::int32_t code2) {
  using quelvar::cases::Function;
  if (normalises_first_code(function) && (code1 < 1 || code1 > 8)) code1 = 8;
  std::string out = input;
  for (char& ch : out) {
    const auto c = static_cast<std::uint8_t>(ch);
    std::uint8_t r = c;
    switch (function) {
      case Function::convert:
        r = convert(c, row_of_code(code1), row_of_code(code2));
        break;
      case Function::out_def:
        r = convert(c, row_of_code(code1), 7);
        break;
      case Function::out:
        r = convert(c, 3, 7);
        break;
      case Function::upper_def:
        r = upper(c, row_of_code(code1));
        break;
      case Function::upper:
        r = upper(c, 3);
        break;
      case Function::out_upper_def:
        r = host_upper(convert(c, row_of_code(code1), 7));
        break;
      case Function::out_upper:
        r = host_upper(convert(c, 3, 7));
        break;
    }
    ch = static_cast<char>(r);
  }
  return {out, code1};
}

}  // namespace model
