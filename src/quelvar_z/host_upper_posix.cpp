// No ANSI code page here: behave as CharUpperBuffA on a Windows-1250 host.
// A fixed table, not the C locale, so neither setlocale nor the environment
// of the server process can change the result.
#include "cp1250_upper.hpp"
#include "host_upper.hpp"

namespace quelvar {

void host_upper_buffer(Byte* buffer, std::uint32_t count) noexcept {
  for (std::uint32_t i = 0; i < count; ++i) buffer[i] = cp1250_upper_map[buffer[i]];
}

}  // namespace quelvar
