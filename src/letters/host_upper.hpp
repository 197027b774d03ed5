// SPDX-License-Identifier: MIT
// The host's upper-casing by its single-byte ANSI code page: CharUpperBuffA
// on Windows, a stand-in with Windows-1250 rules elsewhere.
#pragma once

#include <cstdint>

#include "letters/letter_table.hpp"
#if !defined(_WIN32)
#include "letters/cp1250_upper.hpp"
// Here the host's casing is a fixed map, so callers may fold it into maps of
// their own; on Windows it is decided at run time by the ANSI code page.
#define QUELVAR_HOST_UPPER_MAP cp1250_upper_map
#endif

namespace quelvar {

// Upper-cases count bytes in place; touches no byte outside them.
void host_upper_buffer(Byte* buffer, std::uint32_t count) noexcept;

}  // namespace quelvar
