// SPDX-License-Identifier: MIT
// What the rules add up to: round trips through other rows, and upper-casing.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "codepage_oracle.hpp"
#include "czech_letters.hpp"
#include "letters/letters.hpp"

namespace quelvar {
namespace {

using codepage::CodePoint;

// Each byte becomes two hex digits and a space, so 0x9E reads "9E " and a failed comparison shows
// bytes that would not print.
std::string hex(const std::string& s) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  for (const char ch : s) {
    // Plain char may be signed; a negative value would index outside digits.
    const auto b = static_cast<Byte>(ch);
    text += {digits[b >> 4], digits[b & 0xF], ' '};
  }
  return text;
}

// A letter without a byte throws, which fails the test instead of silently shortening the text
// compared.
std::string windows_1250(const std::u32string& text) {
  std::string bytes;
  for (const CodePoint cp : text) {
    const auto b = codepage::encode("WINDOWS-1250", cp);
    if (!b) throw std::runtime_error("no Windows-1250 byte for a test letter");
    bytes.push_back(static_cast<char>(*b));
  }
  return bytes;
}

// The hyphen and plus are included because row 0 uses their bytes, 0x2D and 0x2B, for some
// capitals.
std::u32string sample_text() {
  std::u32string text(testing::column_letters.begin(), testing::column_letters.end());
  return text + U"-+ az";
}

struct RoundTrip {
  Row via;
  std::map<CodePoint, CodePoint> comes_back_as;  // every other character comes back as itself
};

// Letters that share a byte in the middle row cannot be told apart on the way back, and the lowest
// column wins. Through row 0, É is written as 0x2B, as Č is, and returns as Č. In row 6, ľ sits at
// 0xBE, the ISO-8859-2 byte of ž, so ž returns as ľ.
TEST(RoundTrip, Windows1250ThroughAnotherRowAndBack) {
  const RoundTrip cases[] = {
      {0, {{U'Í', U'Á'}, {U'É', U'Č'}, {U'Ľ', U'Č'}, {U'Ú', U'Č'}, {U'Ů', U'Č'}, {U'-', U'Á'}, {U'+', U'Č'}}},
      {1, {}},
      {2, {}},
      {4, {}},
      {5, {}},
      {6, {{U'ž', U'ľ'}}},
  };
  const std::u32string text = sample_text();
  for (const auto& [via, comes_back_as] : cases) {
    std::u32string want = text;
    for (auto& cp : want) {
      if (const auto it = comes_back_as.find(cp); it != comes_back_as.end()) cp = it->second;
    }
    const std::string back =
        cs_convert_string(cs_convert_string(windows_1250(text), default_row, via), via, default_row);
    EXPECT_EQ(hex(back), hex(windows_1250(want))) << "via row " << int{via};
  }
}

// The counter is an int because a char could not reach 256. NUL is included, since std::string
// carries its own length.
std::string all_bytes() {
  std::string s;
  for (int c = 0; c < 256; ++c) s.push_back(static_cast<char>(c));
  return s;
}

TEST(UpperCasing, TwiceIsOnceInEveryRow) {
  const std::string input = all_bytes();
  for (Row row = 0; row < row_count; ++row) {
    const std::string once = cs_upper_string(input, row);
    EXPECT_EQ(hex(cs_upper_string(once, row)), hex(once)) << "row " << int{row};
  }
}

TEST(UpperCasing, PlainRowIsTheAsciiRule) {
  std::string want = all_bytes();
  for (char& ch : want) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  EXPECT_EQ(hex(cs_upper_string(all_bytes(), plain_row)), hex(want));
}

}  // namespace
}  // namespace quelvar
