// SPDX-License-Identifier: MIT
#include "detect/detect.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "detect_corpus.hpp"
#include "letters/letters.hpp"

namespace {

using quelvar::EncodingCode;

constexpr std::array<EncodingCode, 6> codes = {1, 2, 4, 5, 6, 7};

std::string convert(const std::string& s, EncodingCode source, EncodingCode target) {
  return quelvar::cs_convert_string(s, quelvar::cs_code_to_row(source), quelvar::cs_code_to_row(target));
}

std::string windows_1250(const std::string& utf8) {
  const auto text = quelvar::detect::to_windows_1250(utf8);
  EXPECT_TRUE(text) << utf8;
  return text.value_or("");
}

bool gives_back(const std::string& value, EncodingCode code, const std::string& text) {
  return convert(value, code, 4) == text;
}

TEST(Detect, NothingToTellApartGivesFour) {
  const std::string values[] = {"",
                                "Dobry den",
                                "a-b+c -- ++",
                                "\x84"
                                "ahoj\x93",
                                std::string(1, '\0'),
                                std::string(3000, ' ')};
  for (const auto& value : values) {
    EXPECT_EQ(quelvar::cs_detect(value), 4) << value;
  }
}

// Words that read as Czech in one code only: in every other code some byte is
// no Czech letter or a letter Czech never has there.
struct CertainCase {
  const char* utf8;
  EncodingCode code;
};

// The answers beyond the letter table: UTF-8 bytes, and ISO 8859-2 with its
// own ž, Ť or ľ. From both the old repair, cs_convert(s, answer, 4), leaves
// the value as it is.
TEST(Detect, UtfEightAndIsoEightEightFiveNineTwoItself) {
  const struct {
    const char* utf8;
    const char* charset;
    EncodingCode code;
  } cases[] = {
      {"žluťoučký kůň", "UTF-8", 10},      {"Ťapka", "UTF-8", 10},          {"čaj", "UTF-8", 10},
      {"„Grüß Gott“ – ahoj", "UTF-8", 10}, {"šipka → vpravo", "UTF-8", 10}, {"muže a ženy", "ISO-8859-2", 9},
      {"Ťapka a žába", "ISO-8859-2", 9},   {"šťáva", "ISO-8859-2", 7},
  };
  for (const auto& c : cases) {
    const auto value = quelvar::detect::iconv_convert(c.charset, "UTF-8", c.utf8);
    ASSERT_TRUE(value) << c.utf8;
    EXPECT_EQ(quelvar::cs_detect(*value), c.code) << c.utf8 << " in " << c.charset;
    if (c.code > 8) {
      EXPECT_EQ(convert(*value, c.code, 4), *value) << c.utf8;
    }
  }
}

TEST(Detect, WordOnlyOneCodeReadsAsCzech) {
  const CertainCase cases[] = {
      {"šťáva", 4},         {"šťáva", 7},         {"řeka", 6},          {"čas", 5},
      {"úžasný", 6},        {"Žluťoučký kůň", 1}, {"Žluťoučký kůň", 2}, {"Žluťoučký kůň", 4},
      {"Žluťoučký kůň", 5}, {"Žluťoučký kůň", 6},
  };
  for (const auto& [utf8, code] : cases) {
    const std::string value = convert(windows_1250(utf8), 4, code);
    EXPECT_EQ(quelvar::cs_detect(value), code) << utf8 << " in code " << code;
  }
}

// A sentence in each code: the answer may be another code that reads it the
// same (ISO 8859-2 and Windows-1250 share most letters).
TEST(Detect, SentenceInEachCodeComesBack) {
  const std::string text =
      windows_1250("Příliš šťastný kůň úpěl ďábelské ódy, ať se Ťapka s Ďurou ráno diví.");
  for (const EncodingCode code : codes) {
    const std::string value = convert(text, 4, code);
    EXPECT_TRUE(gives_back(value, quelvar::cs_detect(value), text)) << "code " << code;
  }
}

// Every value of one or two bytes: always one of the answers, and ASan
// watches the reads.
TEST(Detect, AnyShortValueGivesACandidate) {
  const auto is_candidate = [](EncodingCode code) {
    return code == 1 || code == 2 || code == 4 || code == 5 || code == 6 || code == 7 || code == 9 ||
           code == 10;
  };
  std::string value(2, '\0');
  for (int first = 0; first < 256; ++first) {
    value[0] = static_cast<char>(first);
    ASSERT_TRUE(is_candidate(quelvar::cs_detect(value.substr(0, 1))));
    for (int second = 0; second < 256; ++second) {
      value[1] = static_cast<char>(second);
      ASSERT_TRUE(is_candidate(quelvar::cs_detect(value))) << first << ' ' << second;
    }
  }
}

struct Floor {
  std::size_t fewest_letters;
  std::size_t most_letters;
  double accuracy;
};

// The first 300 held-out fortunes, cut as the evaluation cuts them, in all
// six codes. The floors sit a little below what the model reaches, so only a
// change that breaks detection falls through them.
TEST(Detect, AccuracyFloorOnHeldOutFortunes) {
  const Floor floors[] = {{1, 1, 0.95}, {2, 2, 0.99}, {3, 5, 0.995}, {6, 1000000, 0.998}};
  std::array<std::size_t, std::size(floors)> right{};
  std::array<std::size_t, std::size(floors)> total{};
  std::size_t fortunes = 0;
  for (const auto& fortune : quelvar::detect::read_fortunes(QUELVAR_FORTUNES_CS_DIR)) {
    if (!fortune.held_out) continue;
    if (++fortunes > 300) break;
    for (const auto& text : quelvar::detect::cut_into_values(fortune.windows_1250)) {
      const std::size_t letters = quelvar::detect::czech_letter_count(text);
      for (std::size_t f = 0; f < std::size(floors); ++f) {
        if (letters < floors[f].fewest_letters || letters > floors[f].most_letters) continue;
        for (const EncodingCode code : codes) {
          const std::string value = convert(text, 4, code);
          if (!gives_back(value, code, text)) continue;  // no code can give this one back
          right[f] += gives_back(value, quelvar::cs_detect(value), text);
          ++total[f];
        }
      }
    }
  }
  ASSERT_GT(fortunes, 300u);
  for (std::size_t f = 0; f < std::size(floors); ++f) {
    ASSERT_GT(total[f], 1000u);
    const double accuracy = double(right[f]) / double(total[f]);
    EXPECT_GE(accuracy, floors[f].accuracy) << floors[f].fewest_letters << " to " << floors[f].most_letters
                                            << " letters: " << right[f] << " of " << total[f];
  }
}

}  // namespace
