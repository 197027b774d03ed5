// SPDX-License-Identifier: MIT
// Every entry of the compile-time maps, and every byte through the string
// routines, against the plain column search of the model.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "letters/letters.hpp"
#include "reference_model.hpp"

namespace quelvar {
namespace {

// The byte at index c is c itself, NUL included, so result[c] in the tests below is what byte c
// turned into.
std::string all_bytes() {
  std::string s;
  for (int c = 0; c < 256; ++c) s.push_back(static_cast<char>(c));
  return s;
}

// Collects differences so that one broken row reports once, not 256 times.
class Differences {
 public:
  // Equal bytes add nothing, so an empty text() at the end of a test means that every comparison
  // held.
  void check(const std::string& where, int c, Byte got, Byte want) {
    if (got == want) return;
    // The fixed part of the message takes 32 characters and the terminator one, which leaves 63
    // for where; snprintf would cut a longer one and lose the newline.
    char line[96];
    std::snprintf(line, sizeof line, "%s byte 0x%02X: got 0x%02X, want 0x%02X\n", where.c_str(), c, got,
                  want);
    text_ += line;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

std::string pair_name(Row source, Row target) {
  return "rows " + std::to_string(source) + "->" + std::to_string(target);
}

// Holds both the map entry and cs_convert_char to model::convert for each pair of rows, including
// a row paired with itself. The suffix " map" or " char" tells which of the two differs.
TEST(ConvertMaps, EveryEntryIsTheFirstMatchingColumn) {
  Differences differences;
  for (Row source = 0; source < row_count; ++source) {
    for (Row target = 0; target < row_count; ++target) {
      for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<Byte>(c);
        const Byte want = model::convert(b, source, target);
        differences.check(pair_name(source, target) + " map", c, convert_map(source, target)[b], want);
        differences.check(pair_name(source, target) + " char", c, cs_convert_char(b, source, target), want);
      }
    }
  }
  EXPECT_EQ(differences.text(), "");
}

TEST(UpperMaps, EveryEntryFollowsTheColumnOrTheAsciiRule) {
  Differences differences;
  for (Row row = 0; row < row_count; ++row) {
    for (int c = 0; c < 256; ++c) {
      const auto b = static_cast<Byte>(c);
      const Byte want = model::upper(b, row);
      differences.check("row " + std::to_string(row) + " map", c, upper_map(row)[b], want);
      differences.check("row " + std::to_string(row) + " char", c, cs_upper_char(b, row), want);
    }
  }
  EXPECT_EQ(differences.text(), "");
}

TEST(ConvertString, AllBytesInEveryPairOfRows) {
  const std::string input = all_bytes();
  Differences differences;
  for (Row source = 0; source < row_count; ++source) {
    for (Row target = 0; target < row_count; ++target) {
      const std::string result = cs_convert_string(input, source, target);
      // Stops the test on a wrong length, since the loop below indexes result up to 255 and would
      // read outside a shorter string.
      ASSERT_EQ(result.size(), input.size()) << pair_name(source, target);
      for (int c = 0; c < 256; ++c) {
        differences.check(pair_name(source, target), c,
                          static_cast<Byte>(result[static_cast<std::size_t>(c)]),
                          model::convert(static_cast<Byte>(c), source, target));
      }
      EXPECT_EQ(cs_convert_string("", source, target), "");
    }
  }
  EXPECT_EQ(differences.text(), "");
}

TEST(UpperString, AllBytesInEveryRow) {
  const std::string input = all_bytes();
  Differences differences;
  for (Row row = 0; row < row_count; ++row) {
    const std::string result = cs_upper_string(input, row);
    ASSERT_EQ(result.size(), input.size());
    for (int c = 0; c < 256; ++c) {
      differences.check("row " + std::to_string(row), c,
                        static_cast<Byte>(result[static_cast<std::size_t>(c)]),
                        model::upper(static_cast<Byte>(c), row));
    }
    EXPECT_EQ(cs_upper_string("", row), "");
  }
  EXPECT_EQ(differences.text(), "");
}

// The entry points run the counted forms in place on the engine's block:
// they must work on aliased buffers and write nothing past n.
TEST(CountedForms, WorkInPlaceAndWriteExactlyNBytes) {
  constexpr Byte guard = 0xA5;
  const std::string input = all_bytes();
  const auto n = input.size();
  for (Row source = 0; source < row_count; ++source) {
    std::vector<Byte> buffer(input.begin(), input.end());
    // The guard lands at index n, which is 256, directly after the last byte the routines may
    // write.
    buffer.push_back(guard);
    // Each call reads and overwrites the same block, so its output is the next call's input.
    convert_bytes(buffer.data(), n, buffer.data(), source, plain_row);
    upper_bytes(buffer.data(), n, buffer.data(), source);
    host_upper_bytes(buffer.data(), n);
    // The same three steps through the string routines, innermost first. Rows and order must match
    // the calls above, or the two results are not comparable.
    const std::string want =
        cs_host_upper_string(cs_upper_string(cs_convert_string(input, source, plain_row), source));
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + static_cast<long>(n)), want)
        << "row " << int{source};
    EXPECT_EQ(buffer[n], guard) << "row " << int{source};
  }
}

}  // namespace
}  // namespace quelvar
