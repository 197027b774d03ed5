// SPDX-License-Identifier: MIT
// The letter table's rows as the tests know them from outside: for each
// encoding code, the code page whose bytes the row holds, and the few
// columns where the row knowingly departs from it, each with both bytes.
// The letter table's tests and the SQL suite's oracle both read this one
// description; neither looks at the table to build its expectation.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "codepage_oracle.hpp"

namespace quelvar::testing {

// A column where the row binds instead of its code page.
struct Departure {
  std::size_t column;
  codepage::Byte row_byte;
  std::optional<codepage::Byte> page_byte;  // what the code page gives; nullopt: no byte at all
};

// Where a row's bytes come from.
enum class Page {
  windows_1250,
  cp852,
  iso_8859_2,
  kamenicky,  // recode's KEYBCS2, which iconv lacks
  ascii,      // glibc's transliteration
  windows_1250_read_as_cp852,
  kamenicky_read_as_cp852,
};

struct LetterRow {
  int code;  // the encoding code; it names row code - 1
  const char* name;
  Page page;
  std::vector<Departure> departures;
};

namespace column {
inline constexpr std::size_t l_caron = 6, u_acute = 12, A_acute = 16, C_caron = 17, E_acute = 19,
                             E_caron = 20, I_acute = 21, L_caron = 22, T_caron = 27, U_acute = 28,
                             U_ring = 29;
}  // namespace column

// Codes 1 and 2: Windows-1250 and Kamenický text that went through a
// conversion from CP852 to Windows-1250, its bytes read as CP852. Code 1's
// eight capitals are then box-drawing characters, which Windows-1250 lacks,
// and the conversion wrote a look-alike; for ú, read as the dot above
// (0xFF), it wrote the middle dot. Codes 5 to 7 keep ľ and Ľ at their
// Windows-1250 bytes, and code 7 has Ť at 0xCB.
inline const std::vector<LetterRow> letter_rows = {
    {1,
     "windows_1250_read_as_cp852",
     Page::windows_1250_read_as_cp852,
     {{column::u_acute, 0xB7, 0xFF},
      {column::A_acute, 0x2D, std::nullopt},
      {column::C_caron, 0x2B, std::nullopt},
      {column::E_acute, 0x2B, std::nullopt},
      {column::E_caron, 0xA6, std::nullopt},
      {column::I_acute, 0x2D, std::nullopt},
      {column::L_caron, 0x2B, std::nullopt},
      {column::U_acute, 0x2B, std::nullopt},
      {column::U_ring, 0x2B, std::nullopt}}},
    {2, "kamenicky_read_as_cp852", Page::kamenicky_read_as_cp852, {}},
    {3, "windows_1250", Page::windows_1250, {}},
    {4, "windows_1250_default", Page::windows_1250, {}},
    {5, "kamenicky", Page::kamenicky, {{column::l_caron, 0xBE, 0x8C}, {column::L_caron, 0xBC, 0x9C}}},
    {6, "cp852", Page::cp852, {{column::l_caron, 0xBE, 0x96}, {column::L_caron, 0xBC, 0x95}}},
    {7,
     "iso_8859_2",
     Page::iso_8859_2,
     {{column::l_caron, 0xBE, 0xB5}, {column::L_caron, 0xBC, 0xA5}, {column::T_caron, 0xCB, 0xAB}}},
    {8, "ascii", Page::ascii, {}},
};

// The byte by which the page writes cp; nullopt where it has none.
inline std::optional<codepage::Byte> page_byte(Page page, codepage::CodePoint cp) {
  // A byte taken as a CP852 character and written as Windows-1250.
  const auto read_as_cp852 = [](std::optional<codepage::Byte> b) -> std::optional<codepage::Byte> {
    const auto as_cp852 = b ? codepage::decode("CP852", *b) : std::nullopt;
    return as_cp852 ? codepage::encode("WINDOWS-1250", *as_cp852) : std::nullopt;
  };
  switch (page) {
    case Page::windows_1250:
      return codepage::encode("WINDOWS-1250", cp);
    case Page::cp852:
      return codepage::encode("CP852", cp);
    case Page::iso_8859_2:
      return codepage::encode("ISO-8859-2", cp);
    case Page::kamenicky:
      return codepage::kamenicky_byte(cp);
    case Page::ascii:
      return codepage::ascii_transliteration(cp);
    case Page::windows_1250_read_as_cp852:
      return read_as_cp852(codepage::encode("WINDOWS-1250", cp));
    case Page::kamenicky_read_as_cp852:
      return read_as_cp852(codepage::kamenicky_byte(cp));
  }
  return std::nullopt;
}

// The departure at column, or nullptr where the row follows its page there.
inline const Departure* departure_at(const LetterRow& row, std::size_t column) {
  for (const Departure& d : row.departures)
    if (d.column == column) return &d;
  return nullptr;
}

}  // namespace quelvar::testing
