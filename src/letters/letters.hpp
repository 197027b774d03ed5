// SPDX-License-Identifier: MIT
// Letter conversion: transcoding between table rows and upper-casing, by the
// letter table or by the host's code page. Knows nothing of the engine.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "letters/letter_maps.hpp"

namespace quelvar {

// A byte the source row holds becomes the target row's byte for the same
// letter; every other byte passes. Source row 7 or equal rows: identity.
constexpr Byte cs_convert_char(Byte c, Row source, Row target) { return convert_map(source, target)[c]; }

// Lower-case letters of the row become its capitals; other bytes follow the
// ASCII rule unless the row holds them as capitals.
constexpr Byte cs_upper_char(Byte c, Row row) { return upper_map(row)[c]; }

std::string cs_convert_string(std::string_view s, Row source, Row target);
std::string cs_upper_string(std::string_view s, Row row);
std::string cs_host_upper_string(std::string_view s);

// Counted-buffer forms of the same routines: they write exactly n bytes to
// out, which may be in itself, and allocate nothing.
void convert_bytes(const Byte* in, std::size_t n, Byte* out, Row source, Row target) noexcept;
void upper_bytes(const Byte* in, std::size_t n, Byte* out, Row row) noexcept;
void host_upper_bytes(Byte* buffer, std::size_t n) noexcept;

// convert_bytes to the plain row followed by host_upper_bytes on out, in one
// pass where the host's casing is a fixed map.
void strip_and_host_upper_bytes(const Byte* in, std::size_t n, Byte* out, Row source) noexcept;

}  // namespace quelvar
