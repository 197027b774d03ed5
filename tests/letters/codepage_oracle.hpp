// SPDX-License-Identifier: MIT
// What the platform itself says about the code pages: glibc iconv, its
// transliteration to ASCII, and Debian's recode for the Kamenický page,
// which iconv lacks. The tests
// compare the letter table with these, never with a restated copy of it.
#pragma once

#include <cstdint>
#include <optional>

namespace quelvar::codepage {

using Byte = std::uint8_t;
using CodePoint = char32_t;

// The byte by which the single-byte charset writes cp; nullopt where it has none.
std::optional<Byte> encode(const char* charset, CodePoint cp);

// The character that byte b stands for in the charset; nullopt where it is undefined.
std::optional<CodePoint> decode(const char* charset, Byte b);

// The letter without its diacritics, as glibc transliterates it to ASCII in C.UTF-8.
std::optional<Byte> ascii_transliteration(CodePoint cp);

// The Kamenický byte of cp as `recode KEYBCS2..UTF-8` reads the page.
std::optional<Byte> kamenicky_byte(CodePoint cp);

}  // namespace quelvar::codepage
