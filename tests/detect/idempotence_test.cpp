// SPDX-License-Identifier: MIT
// A second repair never changes what the first one gave, alone or by a
// column's mix: on every value of up to two bytes, on three-byte values of
// the bytes that matter, and on the evaluation's values in every form.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "czech_values.hpp"
#include "detect/detect.hpp"
#include "detect_corpus.hpp"
#include "repair/repair.hpp"

namespace {

using quelvar::Byte;
using quelvar::detect::Prior;

std::string repaired(const std::string& s, const Prior* column) {
  std::string out(s.size(), '\0');
  const auto decision = quelvar::repair::decide_and_repair(reinterpret_cast<const Byte*>(s.data()), s.size(),
                                                           column, reinterpret_cast<Byte*>(out.data()));
  out.resize(decision.length);
  return out;
}

// No column, and columns of a few mixes: mostly Windows-1250, mostly
// CP852, mostly UTF-8 with some ISO 8859-2, and every form alike.
std::vector<std::optional<Prior>> columns() {
  using Counts = std::array<std::uint64_t, quelvar::detect::candidate_count>;
  std::vector<std::optional<Prior>> priors = {std::nullopt};
  for (const Counts& counts : {Counts{9000, 0, 500, 0, 0, 0, 0}, Counts{100, 0, 9000, 50, 0, 0, 0},
                               Counts{3000, 400, 0, 0, 0, 0, 200}, Counts{1, 1, 1, 1, 1, 1, 1}}) {
    priors.push_back(quelvar::detect::prior_of_mix(quelvar::detect::mix_of_counts(counts)));
  }
  return priors;
}

void expect_stable(const std::string& value) {
  for (const auto& column : columns()) {
    const Prior* prior = column ? &*column : nullptr;
    const std::string once = repaired(value, prior);
    ASSERT_EQ(repaired(once, prior), once)
        << "value of " << value.size() << " bytes" << (prior != nullptr ? ", by a column's mix" : "");
  }
}

TEST(Idempotence, EveryValueOfUpToTwoBytes) {
  expect_stable("");
  for (int first = 0; first < 256; ++first) {
    expect_stable(std::string(1, static_cast<char>(first)));
    for (int second = 0; second < 256; ++second)
      expect_stable(std::string{static_cast<char>(first), static_cast<char>(second)});
  }
}

// Every high byte that is a letter in some code, with ASCII letters, '-'
// and '+' (code 1's Á and Č) and a space.
TEST(Idempotence, ThreeByteValuesOfLettersInAnyCode) {
  std::string alphabet = "aeknsPT -+";
  for (int b = 0x80; b < 0x100; ++b) {
    const auto readings = quelvar::detect::readings_of(static_cast<Byte>(b));
    for (const auto symbol : readings) {
      if (symbol >= quelvar::detect::first_czech && symbol < quelvar::detect::foreign) {
        alphabet.push_back(static_cast<char>(b));
        break;
      }
    }
  }
  for (const char a : alphabet)
    for (const char b : alphabet)
      for (const char c : alphabet) expect_stable(std::string{a, b, c});
}

TEST(Idempotence, HeldOutFortunesInEveryForm) {
  for (const auto& fortune : quelvar::detect::read_fortunes(QUELVAR_FORTUNES_CS_DIR)) {
    if (!fortune.held_out) continue;
    auto texts = quelvar::detect::cut_into_pieces(fortune.windows_1250);
    texts.push_back(fortune.windows_1250);
    for (const auto& text : texts) {
      for (const auto form : quelvar::detect::forms) {
        if (const auto value = quelvar::detect::stored_as(text, form)) expect_stable(*value);
      }
    }
  }
}

TEST(Idempotence, WordsNamesAndSentencesInEveryForm) {
  std::vector<quelvar::detect::CzechValue> values;
  try {
    values = quelvar::detect::read_czech_values({}, std::nullopt);
  } catch (const std::exception& e) {
    GTEST_SKIP() << e.what();
  }
  for (const auto& v : values) {
    for (const auto form : quelvar::detect::forms) {
      if (const auto value = quelvar::detect::stored_as(v.windows_1250, form)) expect_stable(*value);
    }
  }
}

}  // namespace
