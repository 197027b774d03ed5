// SPDX-License-Identifier: MIT
// The host's own upper-casing: user32's CharUpperBuffA, by the ANSI code page
// of the server process. Callers never pass an empty buffer.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "letters/host_upper.hpp"

namespace quelvar {

void host_upper_buffer(Byte* buffer, std::uint32_t count) noexcept {
  CharUpperBuffA(reinterpret_cast<LPSTR>(buffer), count);
}

}  // namespace quelvar
