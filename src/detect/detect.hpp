// SPDX-License-Identifier: MIT
// Which encoding a value of Czech text is in: UTF-8, or the code under which
// its bytes, read through the letter table, look most like Czech. Knows
// nothing of the engine.
#pragma once

#include <cstddef>
#include <string_view>

#include "detect/detect_symbols.hpp"
#include "letters/letter_table.hpp"

namespace quelvar {

// What a value was stored in, with what cs_repair needs besides the answer.
struct Detection {
  EncodingCode code;
  // No reading that gives other text comes close to the best one, and the
  // Windows-1250 reading is not within its margin of it (cs_repair then
  // leaves the value alone).
  bool settled = true;
};

// A value of ASCII bytes only (or '') gives 4, and so does one whose bytes
// read alike in every code. A value of well-formed UTF-8 (its last character
// may be cut short) with a character of two or more bytes that Windows-1250
// has gives 10. Any other value gives the code among 4, 7, 6, 5, 2, 1, 9
// whose reading of s scores highest under the model of Czech letter pairs,
// code 4 starting one bit ahead; where readings score the same, the earlier
// code of that list wins. So cs_convert(s, code, 4) gives the Windows-1250
// text for 1 to 7, and leaves s as it is for 9 (ISO 8859-2 itself, read
// better with its own ž, Ť, ľ or Ľ than as code 7) and 10.
// Allocates nothing.
Detection detect_encoding(const Byte* s, std::size_t n) noexcept;

inline EncodingCode cs_detect(const Byte* s, std::size_t n) noexcept { return detect_encoding(s, n).code; }

inline EncodingCode cs_detect(std::string_view s) noexcept {
  return cs_detect(reinterpret_cast<const Byte*>(s.data()), s.size());
}

// Whether s reads as UTF-8 as above.
bool reads_as_utf_8(const Byte* s, std::size_t n) noexcept;

}  // namespace quelvar
