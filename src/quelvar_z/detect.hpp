// SPDX-License-Identifier: MIT
// Which encoding a value of Czech text is in: the code under which its bytes,
// read through the letter table, look most like Czech. Knows nothing of the
// engine.
#pragma once

#include <cstddef>
#include <string_view>

#include "letter_table.hpp"

namespace quelvar {

// The code among 4, 7, 6, 5, 2, 1 (3 reads as 4 does, 8 is no encoding)
// whose reading of s scores highest under the model of Czech letter pairs,
// code 4 starting one bit ahead, so that converting s from it to code 4
// gives the Windows-1250 text. Where the readings score the same, the earlier
// code of that list wins. A value of ASCII bytes only (or '') gives 4, and so
// does one whose bytes read alike in every code; cs_convert(s, 4, 4) leaves
// either as it is. Allocates nothing.
EncodingCode cs_detect(const Byte* s, std::size_t n) noexcept;

inline EncodingCode cs_detect(std::string_view s) noexcept {
  return cs_detect(reinterpret_cast<const Byte*>(s.data()), s.size());
}

}  // namespace quelvar
