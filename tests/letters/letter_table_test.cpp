// SPDX-License-Identifier: MIT
// The letter table against the code pages its rows are named after, with
// glibc iconv and Debian's recode as the judges, and the table's invariants.
#include "letters/letter_table.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "codepage_oracle.hpp"
#include "czech_letters.hpp"

namespace quelvar {
namespace {

using codepage::CodePoint;
using testing::column_letters;
using ByteOfLetter = std::function<std::optional<Byte>(CodePoint)>;

constexpr const char* windows_1250 = "WINDOWS-1250";
constexpr const char* cp852 = "CP852";
constexpr const char* iso_8859_2 = "ISO-8859-2";

// A column where the table binds instead of the code page.
struct Departure {
  std::size_t column;
  Byte table_byte;
  std::optional<Byte> page_byte;  // what the oracle gives; nullopt: no byte at all
};

constexpr std::size_t col_l_caron = 6, col_u_acute = 12, col_A_acute = 16, col_C_caron = 17, col_E_acute = 19,
                      col_E_caron = 20, col_I_acute = 21, col_L_caron = 22, col_T_caron = 27,
                      col_U_acute = 28, col_U_ring = 29;

ByteOfLetter in_charset(const char* charset) {
  return [charset](CodePoint cp) { return codepage::encode(charset, cp); };
}

// A letter's byte taken as a CP852 character and written as Windows-1250.
ByteOfLetter through_cp852_to_1250(ByteOfLetter byte_of) {
  return [byte_of](CodePoint cp) -> std::optional<Byte> {
    const auto b = byte_of(cp);
    if (!b) return std::nullopt;
    const auto as_cp852 = codepage::decode(cp852, *b);
    if (!as_cp852) return std::nullopt;
    return codepage::encode(windows_1250, *as_cp852);
  };
}

std::string hex(std::optional<Byte> b) {
  if (!b) return "none";
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", *b);
  return text;
}

void expect_row_follows(Row row, const ByteOfLetter& byte_of, const std::vector<Departure>& departures) {
  for (std::size_t column = 0; column < column_count; ++column) {
    SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
    const auto page_byte = byte_of(column_letters[column]);
    const Departure* departure = nullptr;
    for (const auto& d : departures) {
      if (d.column == column) departure = &d;
    }
    if (departure != nullptr) {
      EXPECT_EQ(hex(page_byte), hex(departure->page_byte)) << "the code page's own byte";
      EXPECT_EQ(hex(letter_at(row, column)), hex(departure->table_byte)) << "the table's departure";
    } else {
      EXPECT_EQ(hex(letter_at(row, column)), hex(page_byte));
    }
  }
}

TEST(LetterTable, Windows1250RowsFollowIconv) {
  expect_row_follows(2, in_charset(windows_1250), {});
  expect_row_follows(3, in_charset(windows_1250), {});
}

TEST(LetterTable, Cp852RowFollowsIconvButForLCaron) {
  expect_row_follows(5, in_charset(cp852), {{col_l_caron, 0xBE, 0x96}, {col_L_caron, 0xBC, 0x95}});
}

TEST(LetterTable, Iso8859_2RowFollowsIconvButForLCaronAndTCaron) {
  expect_row_follows(6, in_charset(iso_8859_2),
                     {{col_l_caron, 0xBE, 0xB5}, {col_L_caron, 0xBC, 0xA5}, {col_T_caron, 0xCB, 0xAB}});
}

TEST(LetterTable, KamenickyRowFollowsRecodeButForLCaron) {
  expect_row_follows(4, codepage::kamenicky_byte, {{col_l_caron, 0xBE, 0x8C}, {col_L_caron, 0xBC, 0x9C}});
}

TEST(LetterTable, KamenickyReadAsCp852RowIsExactInEveryColumn) {
  expect_row_follows(1, through_cp852_to_1250(codepage::kamenicky_byte), {});
}

// Eight capitals are box-drawing characters in CP852, which Windows-1250
// lacks; ú is the dot above, 0xFF. The row holds look-alikes there.
TEST(LetterTable, Windows1250ReadAsCp852RowIsExactButForNineLookAlikes) {
  expect_row_follows(0, through_cp852_to_1250(in_charset(windows_1250)),
                     {{col_u_acute, 0xB7, 0xFF},
                      {col_A_acute, 0x2D, std::nullopt},
                      {col_C_caron, 0x2B, std::nullopt},
                      {col_E_acute, 0x2B, std::nullopt},
                      {col_E_caron, 0xA6, std::nullopt},
                      {col_I_acute, 0x2D, std::nullopt},
                      {col_L_caron, 0x2B, std::nullopt},
                      {col_U_acute, 0x2B, std::nullopt},
                      {col_U_ring, 0x2B, std::nullopt}});
}

TEST(LetterTable, PlainRowIsTheAsciiTransliteration) {
  expect_row_follows(plain_row, codepage::ascii_transliteration, {});
}

TEST(LetterTable, NoCellIsNul) {
  for (std::size_t i = 0; i < cs_letter_table.size(); ++i) EXPECT_NE(cs_letter_table[i], 0) << "cell " << i;
}

TEST(LetterTable, OnlyRows2And3AreEqual) {
  for (Row a = 0; a < row_count; ++a) {
    for (Row b = static_cast<Row>(a + 1); b < row_count; ++b) {
      bool equal = true;
      for (std::size_t column = 0; column < column_count; ++column) {
        equal = equal && letter_at(a, column) == letter_at(b, column);
      }
      EXPECT_EQ(equal, a == 2 && b == 3) << "rows " << int{a} << " and " << int{b};
    }
  }
}

// Upper-casing relies on it: a capital met first must not also be a lower-case letter.
TEST(LetterTable, NoRowHoldsAByteAsBothLowerAndCapital) {
  for (Row row = 0; row < row_count; ++row) {
    for (std::size_t lower = 0; lower < capital_offset; ++lower) {
      for (std::size_t capital = capital_offset; capital < column_count; ++capital) {
        EXPECT_NE(letter_at(row, lower), letter_at(row, capital))
            << "row " << int{row} << ", columns " << lower << " and " << capital;
      }
    }
  }
}

TEST(CodeToRow, CodesOneToEightNameRowsZeroToSevenAndAllElseThePlainRow) {
  const std::pair<EncodingCode, Row> cases[] = {
      {1, 0}, {2, 1}, {3, 2},  {4, 3},  {5, 4},   {6, 5},       {7, 6},       {8, 7},
      {0, 7}, {9, 7}, {-1, 7}, {-2, 7}, {100, 7}, {INT_MIN, 7}, {INT_MAX, 7},
  };
  for (const auto& [code, row] : cases) EXPECT_EQ(int{cs_code_to_row(code)}, int{row}) << "code " << code;
}

}  // namespace
}  // namespace quelvar
