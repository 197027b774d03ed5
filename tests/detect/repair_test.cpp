// SPDX-License-Identifier: MIT
// cs_repair against iconv wherever a real code page is involved, and on
// the held-out fortunes in every form a table holds them.
#include "repair/repair.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "detect/detect.hpp"
#include "detect_corpus.hpp"
#include "letters/letters.hpp"

namespace {

using quelvar::detect::Form;
using quelvar::detect::iconv_convert;

std::string windows_1250(const std::string& utf8) {
  return iconv_convert("WINDOWS-1250", "UTF-8", utf8).value();
}

// A sentence whose letters settle the code: with š, ť and ž, so that ISO
// 8859-2 reads differently from code 7 and Windows-1250.
const std::string sentence = windows_1250("Příliš žluťoučký kůň úpěl ďábelské ódy, ať se ti líbí");

// Every character Windows-1250 has comes back from UTF-8, CP852 and ISO
// 8859-2, in a sentence that tells the code page, wherever the code page
// has it. The exceptions are ISO 8859-2's ź and Ë beside its ž: code 7
// reads those bytes as Ľ and Ť, so such a value is left alone; and its Ľ
// beside its ž: the Ľ reads better as code 7's, whose 0xBE is ž or ľ, so
// nothing tells which. Nor is a
// repair that writes a byte Czech tables hardly have (Ő, ˇ, ¤), but from
// UTF-8.
TEST(Repair, EveryWindows1250CharacterFromEachCodePage) {
  for (const char* charset : {"UTF-8", "CP852", "ISO-8859-2"}) {
    std::size_t checked = 0;
    for (int b = 0x20; b <= 0xFF; ++b) {
      if (b == 0x7F) continue;
      const std::string text = sentence + " " + std::string(1, static_cast<char>(b)) + " a";
      const auto utf8 = iconv_convert("UTF-8", "WINDOWS-1250", text);
      if (!utf8) continue;  // no character at that byte
      const auto value = iconv_convert(charset, "UTF-8", *utf8);
      if (!value) continue;  // the code page lacks it
      ++checked;
      const bool rewritten = (*value)[sentence.size() + 1] != static_cast<char>(b);
      const bool left_alone =
          (std::string(charset) == "ISO-8859-2" && (b == 0x9F || b == 0xCB || b == 0xBC)) ||
          (std::string(charset) != "UTF-8" && rewritten &&
           quelvar::detect::unheard_of(static_cast<quelvar::Byte>(b)));
      EXPECT_EQ(quelvar::cs_repair_string(*value), left_alone ? *value : text) << charset << " byte " << b;
    }
    EXPECT_GT(checked, 100u) << charset;
  }
}

// The values it leaves as they are: Windows-1250 text, and text with a
// character Windows-1250 lacks, in each code page.
TEST(Repair, LeavesAlone) {
  const struct {
    const char* utf8;
    const char* charset;
  } cases[] = {
      {"Příliš žluťoučký kůň úpěl ďábelské ódy", "WINDOWS-1250"},
      {"„Grüß Gott“ – ahoj", "WINDOWS-1250"},
      {"Dobry den", "WINDOWS-1250"},
      {"Copyright © 2022 Free Software Foundation, Inc.", "WINDOWS-1250"},
      {"Teplota 25 °C, § 12 odst. 3 – viz výše", "WINDOWS-1250"},
      {"žluťoučký kůň → vpravo", "UTF-8"},
      {"žluťoučký kůň ╔═╗", "CP852"},
  };
  for (const auto& c : cases) {
    const auto value = iconv_convert(c.charset, "UTF-8", c.utf8);
    ASSERT_TRUE(value) << c.utf8;
    EXPECT_EQ(quelvar::cs_repair_string(*value), *value) << c.utf8 << " in " << c.charset;
  }
  // UTF-8 cut short in its last character, and a C1 control in ISO 8859-2.
  const std::string cut = iconv_convert("UTF-8", "WINDOWS-1250", sentence).value() + "\xC5";
  EXPECT_EQ(quelvar::cs_repair_string(cut), cut);
  const std::string control = iconv_convert("ISO-8859-2", "WINDOWS-1250", sentence).value() + "\x85";
  EXPECT_EQ(quelvar::cs_repair_string(control), control);
  EXPECT_EQ(quelvar::cs_repair_string(""), "");
  // A NUL byte: the part before it is all cs_detect sees.
  const std::string nul = iconv_convert("CP852", "WINDOWS-1250", sentence).value() + '\0' + "a";
  EXPECT_EQ(quelvar::cs_repair_string(nul), nul);
}

// Kamenický and codes 1 and 2 through the letter table, as cs_convert does.
TEST(Repair, LetterTableCodes) {
  for (const int code : {1, 2, 5}) {
    const std::string value =
        quelvar::cs_convert_string(sentence, quelvar::default_row, quelvar::cs_code_to_row(code));
    EXPECT_EQ(quelvar::cs_repair_string(value), sentence) << "code " << code;
  }
}

// In a column that holds both CP852 and Kamenický, the column may choose
// between two readings of Czech letters, but never one with a letter Czech
// has not: Kamenický's Ž, č, ý and Č are ĺ, ç, ś and Ç in CP852.
TEST(Repair, ColumnNeverChoosesAReadingOfForeignLetters) {
  std::array<std::uint64_t, quelvar::detect::candidate_count> counts{};
  for (const int lane : {0, 2, 3, 6}) counts[lane] = 2000;  // codes 4, 6, 5, 9 alike
  const auto column = quelvar::detect::prior_of_mix(quelvar::detect::mix_of_counts(counts));
  ASSERT_TRUE(column);
  for (const char* name : {"Žmiják", "Žmudová", "Čmelík", "ulehčující", "obsýpat", "Kejřová"}) {
    const std::string text = windows_1250(name);
    const std::string stored =
        quelvar::cs_convert_string(text, quelvar::default_row, quelvar::cs_code_to_row(5));
    std::string out(stored.size(), '\0');
    const auto decision = quelvar::repair::decide_and_repair(
        reinterpret_cast<const quelvar::Byte*>(stored.data()), stored.size(), &*column,
        reinterpret_cast<quelvar::Byte*>(out.data()));
    out.resize(decision.length);
    EXPECT_NE(decision.code, 6) << name;
    EXPECT_TRUE(out == text || out == stored) << name << " became another text";
  }
}

// Every value of one or two bytes: never longer, and where a code page
// changes it, what iconv makes of it; ASan watches the reads and writes.
TEST(Repair, EveryValueOfOneOrTwoBytes) {
  const auto check = [](const std::string& value) {
    const std::string repaired = quelvar::cs_repair_string(value);
    ASSERT_LE(repaired.size(), value.size());
    if (repaired == value) return;
    const quelvar::EncodingCode code = quelvar::cs_detect(value);
    const char* page = code == 10 ? "UTF-8" : code == 6 ? "CP852" : code == 9 ? "ISO-8859-2" : nullptr;
    if (page != nullptr) {
      ASSERT_EQ(repaired, iconv_convert("WINDOWS-1250", page, value)) << code;
    }
  };
  std::string value(2, '\0');
  for (int first = 0; first < 256; ++first) {
    value[0] = static_cast<char>(first);
    check(value.substr(0, 1));
    for (int second = 0; second < 256; ++second) {
      value[1] = static_cast<char>(second);
      check(value);
    }
  }
}

// The first 300 held-out fortunes, cut into pieces of 8 to 40 bytes and
// whole, in every form. The floors sit a little below what the evaluation
// (bench/detect) measures on all of them, so only a change that breaks the
// repair falls through: it leaves a value it cannot decide as it is, so
// values with two letters are right in 87 to 100 % of them (CP852 lowest).
TEST(Repair, AccuracyFloorOnHeldOutFortunes) {
  std::size_t fortunes = 0;
  std::size_t windows_1250_values = 0;
  std::size_t windows_1250_changed = 0;
  std::size_t right[std::size(quelvar::detect::forms)] = {};
  std::size_t total[std::size(quelvar::detect::forms)] = {};
  for (const auto& fortune : quelvar::detect::read_fortunes(QUELVAR_FORTUNES_CS_DIR)) {
    if (!fortune.held_out) continue;
    if (++fortunes > 300) break;
    auto texts = quelvar::detect::cut_into_pieces(fortune.windows_1250);
    texts.push_back(fortune.windows_1250);
    for (const auto& text : texts) {
      for (std::size_t f = 0; f < std::size(quelvar::detect::forms); ++f) {
        const auto value = quelvar::detect::stored_as(text, quelvar::detect::forms[f]);
        if (!value) continue;
        const std::string repaired = quelvar::cs_repair_string(*value);
        if (quelvar::detect::forms[f] == Form::windows_1250) {
          ++windows_1250_values;
          windows_1250_changed += repaired != *value;
        }
        if (quelvar::detect::czech_letter_count(text) < 2) continue;
        right[f] += repaired == text;
        ++total[f];
      }
    }
  }
  ASSERT_GT(fortunes, 300u);
  for (std::size_t f = 0; f < std::size(quelvar::detect::forms); ++f) {
    ASSERT_GT(total[f], 1000u);
    EXPECT_GE(double(right[f]) / double(total[f]), 0.85)
        << quelvar::detect::name_of(quelvar::detect::forms[f]) << ": " << right[f] << " of " << total[f];
  }
  EXPECT_LE(double(windows_1250_changed) / double(windows_1250_values), 0.0005)
      << windows_1250_changed << " of " << windows_1250_values;
}

}  // namespace
