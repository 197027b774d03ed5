// The host's upper-casing by its single-byte ANSI code page: CharUpperBuffA
// on Windows, a stand-in with Windows-1250 rules elsewhere.
#pragma once

#include <cstdint>

#include "letter_table.hpp"

namespace quelvar {

// Upper-cases count bytes in place; touches no byte outside them.
void host_upper_buffer(Byte* buffer, std::uint32_t count) noexcept;

}  // namespace quelvar
