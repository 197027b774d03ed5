// SPDX-License-Identifier: MIT
// Prints the SQL that fills the SQL suite's oracle_letter(code, col, b): the
// byte of each of the 32 letters under each encoding code, from the code
// pages of iconv and recode (letter_rows.hpp), not from the module. Where a
// row departs from its code page, the code page must still give the byte
// the description says, or the program stops: exit status 1 and no SQL.
#include <cstddef>
#include <exception>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "czech_letters.hpp"
#include "letter_rows.hpp"

namespace {

using quelvar::testing::column_letters;
using quelvar::testing::LetterRow;

// The row's byte at column, or a message on why there is none.
quelvar::codepage::Byte row_byte(const LetterRow& row, std::size_t column) {
  const auto page_byte = quelvar::testing::page_byte(row.page, column_letters[column]);
  const auto* departure = quelvar::testing::departure_at(row, column);
  const std::string where = std::string(row.name) + ", column " + std::to_string(column);
  if (!departure) {
    if (!page_byte) throw std::runtime_error(where + ": the code page has no byte for the letter");
    return *page_byte;
  }
  if (page_byte != departure->page_byte)
    throw std::runtime_error(where + ": the code page's byte is not the one the departure names");
  return departure->row_byte;
}

}  // namespace

int main() {
  try {
    std::ostringstream sql;
    for (std::size_t column = 0; column < column_letters.size(); ++column) {
      for (const LetterRow& row : quelvar::testing::letter_rows) {
        sql << "INSERT INTO oracle_letter (code, col, b) VALUES (" << row.code << ", " << column << ", "
            << unsigned{row_byte(row, column)} << ");\n";
      }
    }
    std::cout << sql.str();
    std::cout.flush();
    return std::cout ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "sql_letter_oracle: " << e.what() << '\n';
    return 1;
  }
}
