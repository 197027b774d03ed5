// SPDX-License-Identifier: MIT
// What upper-casing by the Windows-1250 code page should give, worked out
// without any table of ours: iconv decodes the byte, the C library's Unicode
// casing upper-cases it, iconv encodes it back. A capital that is not one
// Windows-1250 byte leaves the byte as it was.
#pragma once

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace oracle {

inline std::array<std::uint8_t, 256> cp1250_upper_by_unicode() {
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  iconv_t decode = iconv_open("WCHAR_T", "WINDOWS-1250");
  iconv_t encode = iconv_open("WINDOWS-1250", "WCHAR_T");
  if (utf8 == nullptr || decode == reinterpret_cast<iconv_t>(-1) || encode == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("no C.UTF-8 locale or no WINDOWS-1250 in iconv");
  }
  std::array<std::uint8_t, 256> upper{};
  for (unsigned byte = 0; byte < upper.size(); ++byte) {
    upper[byte] = static_cast<std::uint8_t>(byte);
    char in = static_cast<char>(byte);
    wchar_t wide = 0;
    char* in_at = &in;
    char* wide_at = reinterpret_cast<char*>(&wide);
    std::size_t in_left = 1, wide_left = sizeof wide;
    iconv(decode, nullptr, nullptr, nullptr, nullptr);
    if (iconv(decode, &in_at, &in_left, &wide_at, &wide_left) == static_cast<std::size_t>(-1)) continue;
    wchar_t capital = static_cast<wchar_t>(towupper_l(static_cast<wint_t>(wide), utf8));
    char out[8];
    char* capital_at = reinterpret_cast<char*>(&capital);
    char* out_at = out;
    std::size_t capital_left = sizeof capital, out_left = sizeof out;
    iconv(encode, nullptr, nullptr, nullptr, nullptr);
    const bool encoded =
        iconv(encode, &capital_at, &capital_left, &out_at, &out_left) != static_cast<std::size_t>(-1);
    if (encoded && sizeof out - out_left == 1) upper[byte] = static_cast<std::uint8_t>(out[0]);
  }
  iconv_close(encode);
  iconv_close(decode);
  freelocale(utf8);
  return upper;
}

}  // namespace oracle
