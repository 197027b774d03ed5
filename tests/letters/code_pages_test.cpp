// SPDX-License-Identifier: MIT
// The committed code pages (src/letters/code_pages.hpp, written by
// tools/code_pages/generate.sh) are what glibc's iconv says, byte for byte,
// and the Windows-1250 maps made from them send each character to the byte
// iconv gives it.
#include "letters/code_pages.hpp"

#include <gtest/gtest.h>

#include "codepage_oracle.hpp"
#include "letters/windows_1250_maps.hpp"

namespace {

using quelvar::code_pages::CodePage;

TEST(CodePages, EveryByteIsIconvs) {
  const struct {
    const char* charset;
    const CodePage& page;
  } pages[] = {{"WINDOWS-1250", quelvar::code_pages::windows_1250},
               {"CP852", quelvar::code_pages::cp852},
               {"ISO-8859-2", quelvar::code_pages::iso_8859_2}};
  for (const auto& [charset, page] : pages) {
    for (int b = 0; b < 256; ++b) {
      const auto cp = quelvar::codepage::decode(charset, static_cast<quelvar::codepage::Byte>(b));
      EXPECT_EQ(char32_t{page[b]}, cp ? *cp : char32_t{quelvar::code_pages::none})
          << charset << " byte " << b;
    }
  }
}

TEST(CodePages, WindowsBytesAreIconvs) {
  for (char32_t cp = 0; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp < 0xE000) continue;
    const auto b = quelvar::codepage::encode("WINDOWS-1250", cp);
    EXPECT_EQ(quelvar::repair::windows_1250_byte(cp), b ? *b : quelvar::repair::no_byte)
        << std::hex << static_cast<unsigned>(cp);
  }
}

}  // namespace
