// SPDX-License-Identifier: MIT
// cs_repair: the Windows-1250 text of a value, whatever it was stored in.
// Knows nothing of the engine.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "letter_table.hpp"

namespace quelvar {

// Writes the Windows-1250 text of the n bytes at s to out (n bytes of room,
// apart from s) and gives its length, never more than n. By cs_detect's
// answer: UTF-8, CP852 and ISO 8859-2 through their code pages (every
// character Windows-1250 has), codes 1, 2 and 5 and code 7 where it reads
// only as the letter table's row through the letter table, as cs_convert
// does. s comes back as it is where it already reads as Windows-1250, where
// another reading giving other text scores close to the best, where a
// character of it has no Windows-1250 byte, and where it holds a NUL byte.
// Allocates nothing.
std::size_t cs_repair(const Byte* s, std::size_t n, Byte* out) noexcept;

std::string cs_repair_string(std::string_view s);

}  // namespace quelvar
