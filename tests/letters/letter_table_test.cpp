// SPDX-License-Identifier: MIT
// The letter table against the code pages its rows are named after, with
// glibc iconv and Debian's recode as the judges, and the table's invariants.
#include "letters/letter_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "codepage_oracle.hpp"
#include "czech_letters.hpp"
#include "letter_rows.hpp"

namespace quelvar {
namespace {

using testing::column_letters;
using testing::LetterRow;

std::string hex(std::optional<Byte> b) {
  if (!b) return "none";
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", *b);
  return text;
}

// The row of code holds its code page's bytes (letter_rows.hpp), and where
// it departs, the code page's own byte is what the description says it is.
void expect_row_follows(int code) {
  const auto described = std::find_if(testing::letter_rows.begin(), testing::letter_rows.end(),
                                      [code](const LetterRow& row) { return row.code == code; });
  ASSERT_NE(described, testing::letter_rows.end()) << "no description of code " << code;
  const auto row = static_cast<Row>(code - 1);
  for (std::size_t column = 0; column < column_count; ++column) {
    SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
    const auto page_byte = testing::page_byte(described->page, column_letters[column]);
    if (const auto* departure = testing::departure_at(*described, column)) {
      EXPECT_EQ(hex(page_byte), hex(departure->page_byte)) << "the code page's own byte";
      EXPECT_EQ(hex(letter_at(row, column)), hex(departure->row_byte)) << "the table's departure";
    } else {
      EXPECT_EQ(hex(letter_at(row, column)), hex(page_byte));
    }
  }
}

TEST(LetterTable, Windows1250RowsFollowIconv) {
  expect_row_follows(3);
  expect_row_follows(4);
}

TEST(LetterTable, Cp852RowFollowsIconvButForLCaron) { expect_row_follows(6); }

TEST(LetterTable, Iso8859_2RowFollowsIconvButForLCaronAndTCaron) { expect_row_follows(7); }

TEST(LetterTable, KamenickyRowFollowsRecodeButForLCaron) { expect_row_follows(5); }

TEST(LetterTable, KamenickyReadAsCp852RowIsExactInEveryColumn) { expect_row_follows(2); }

TEST(LetterTable, Windows1250ReadAsCp852RowIsExactButForNineLookAlikes) { expect_row_follows(1); }

TEST(LetterTable, PlainRowIsTheAsciiTransliteration) { expect_row_follows(8); }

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
