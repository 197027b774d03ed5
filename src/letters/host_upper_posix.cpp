// SPDX-License-Identifier: MIT
// No ANSI code page here: behave as CharUpperBuffA on a Windows-1250 host.
// A fixed table, not the C locale, so neither setlocale nor the environment
// of the server process can change the result.
#include "letters/byte_map.hpp"
#include "letters/cp1250_upper.hpp"
#include "letters/host_upper.hpp"

namespace quelvar {

namespace {
constexpr PreparedMap prepared_cp1250_upper_map(cp1250_upper_map);
}  // namespace

void host_upper_buffer(Byte* buffer, std::uint32_t count) noexcept {
  map_bytes(buffer, count, buffer, prepared_cp1250_upper_map);
}

}  // namespace quelvar
