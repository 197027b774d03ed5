// SPDX-License-Identifier: MIT
// The host route stand-in against Unicode upper-casing of Windows-1250 as
// glibc does it, and its independence of the process locale.
#include <gtest/gtest.h>
#include <locale.h>
#include <wctype.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cp1250_casing_oracle.hpp"
#include "letters/cp1250_upper.hpp"
#include "letters/letters.hpp"

namespace quelvar {
namespace {

// Starts at 1, so index i holds byte i + 1; this is why differences prints the input byte and not
// the index.
std::string all_bytes_but_nul() {
  std::string s;
  for (int c = 1; c < 256; ++c) s.push_back(static_cast<char>(c));
  return s;
}

std::string differences(const std::string& input, const std::string& got, const std::string& want) {
  std::string text;
  // Returns early because the loop indexes got by the input's length. want is not checked: it must
  // be at least as long, as upper_by_oracle's result is.
  if (got.size() != input.size()) return "length " + std::to_string(got.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (got[i] == want[i]) continue;
    char line[64];
    // Without the casts a signed char 0xE8 would be promoted to a negative int and print as
    // 0xFFFFFFE8.
    std::snprintf(line, sizeof line, "byte 0x%02X: got 0x%02X, want 0x%02X\n", static_cast<Byte>(input[i]),
                  static_cast<Byte>(got[i]), static_cast<Byte>(want[i]));
    text += line;
  }
  return text;
}

// The oracle's map is built on the first call and kept. Bytes are replaced one for one, so the
// length stays that of s.
std::string upper_by_oracle(const std::string& s) {
  static const auto map = ::oracle::cp1250_upper_by_unicode();
  std::string result = s;
  for (char& ch : result) ch = static_cast<char>(map[static_cast<Byte>(ch)]);
  return result;
}

// Without Unicode case mapping in C.UTF-8 the oracle would call every byte unchanged.
TEST(HostUpper, OracleLocaleDoesUnicodeCaseMapping) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  // Must be an ASSERT: towupper_l has undefined behaviour when given an invalid locale.
  ASSERT_NE(utf8, static_cast<locale_t>(nullptr));
  EXPECT_EQ(towupper_l(U'ž', utf8), U'Ž');
  EXPECT_EQ(towupper_l(U'ą', utf8), U'Ą');
  freelocale(utf8);
}

TEST(HostUpper, EveryByteAsUnicodeUpperCasesWindows1250) {
  const std::string input = all_bytes_but_nul();
  const std::string want = upper_by_oracle(input);
  std::string map_result = input;
  for (char& ch : map_result) ch = static_cast<char>(cp1250_upper_map[static_cast<Byte>(ch)]);
  EXPECT_EQ(differences(input, map_result, want), "") << "cp1250_upper_map";
  EXPECT_EQ(differences(input, cs_host_upper_string(input), want), "") << "cs_host_upper_string";
  EXPECT_EQ(cs_host_upper_string(""), "");
}

// Locales whose own upper-casing differs from Windows-1250's: a single-byte
// Latin-2 one, Turkish with its dotted and dotless i, and plain C.
class HostUpperUnderProcessLocales : public ::testing::Test {
 protected:
  // A locale already in the directory is reused, so localedef runs only where the name is not
  // there yet.
  static bool make_locale(const std::string& name, const std::string& source, const std::string& charmap) {
    const std::filesystem::path dir = QUELVAR_TEST_LOCALE_DIR;
    if (std::filesystem::exists(dir / name)) return true;
    std::filesystem::create_directories(dir);
    const std::string command =
        "localedef -i " + source + " -f " + charmap + " '" + (dir / name).string() + "' >/dev/null 2>&1";
    // localedef can exit nonzero after mere warnings although it wrote the locale, so its presence
    // also counts as success.
    return std::system(command.c_str()) == 0 || std::filesystem::exists(dir / name);
  }

  static bool switch_to(const char* name) {
    // LOCPATH makes glibc look for locales in the test directory. It is needed only during
    // setlocale and is removed again so that later lookups are unaffected.
    setenv("LOCPATH", QUELVAR_TEST_LOCALE_DIR, 1);
    const bool switched = std::setlocale(LC_ALL, name) != nullptr;
    unsetenv("LOCPATH");
    return switched;
  }

  // setlocale changes the whole process, and TearDown runs even after a failed ASSERT, so the next
  // test starts in "C" either way.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(HostUpperUnderProcessLocales, GiveTheSameBytes) {
  ASSERT_TRUE(make_locale("cs_CZ.ISO-8859-2", "cs_CZ", "ISO-8859-2")) << "localedef (package locales) failed";
  ASSERT_TRUE(make_locale("tr_TR.UTF-8", "tr_TR", "UTF-8")) << "localedef (package locales) failed";
  const std::string input = all_bytes_but_nul();
  // Computed before the first switch, so one expected string serves all three locales.
  const std::string want = upper_by_oracle(input);
  for (const char* name : {"cs_CZ.ISO-8859-2", "tr_TR.UTF-8", "C"}) {
    // If the switch failed, the previous locale would stay in force and the comparison would say
    // nothing about name.
    ASSERT_TRUE(switch_to(name)) << name;
    EXPECT_EQ(differences(input, cs_host_upper_string(input), want), "") << "under " << name;
  }
}

}  // namespace
}  // namespace quelvar
