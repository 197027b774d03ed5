/*
 * Recodes or upper-cases text byte for byte through a map picked by row, so the length never
 * changes. The string functions copy their input to size the result, then the pointer functions
 * fill it. The host route takes no row and works in place.
 */
#include "letters.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "host_upper.hpp"

namespace quelvar {

namespace {

// Each byte is read before its place is written, so out may equal in.
void map_bytes(const Byte* in, std::size_t n, Byte* out, const ByteMap& map) noexcept {
  for (std::size_t i = 0; i < n; ++i) out[i] = map[in[i]];
}

Byte* bytes_of(std::string& s) { return reinterpret_cast<Byte*>(s.data()); }

const Byte* bytes_of(std::string_view s) { return reinterpret_cast<const Byte*>(s.data()); }

}  // namespace

void convert_bytes(const Byte* in, std::size_t n, Byte* out, Row source, Row target) noexcept {
  if (source == plain_row || source == target) {
    // std::copy may not start writing inside its source range, so an in-place call skips it.
    if (in != out && n != 0) std::copy(in, in + n, out);
    return;
  }
  map_bytes(in, n, out, convert_map(source, target));
}

void upper_bytes(const Byte* in, std::size_t n, Byte* out, Row row) noexcept {
  map_bytes(in, n, out, upper_map(row));
}

// The platform call takes a 32-bit count; longer buffers go in slices.
void host_upper_bytes(Byte* buffer, std::size_t n) noexcept {
  constexpr std::size_t max_slice = std::numeric_limits<std::uint32_t>::max();
  while (n > 0) {
    // For n = 4294967296 the slices are 4294967295 and 1, so the cast below never truncates.
    const std::size_t slice = n < max_slice ? n : max_slice;
    host_upper_buffer(buffer, static_cast<std::uint32_t>(slice));
    buffer += slice;
    n -= slice;
  }
}

std::string cs_convert_string(std::string_view s, Row source, Row target) {
  std::string result(s);
  convert_bytes(bytes_of(s), s.size(), bytes_of(result), source, target);
  return result;
}

std::string cs_upper_string(std::string_view s, Row row) {
  std::string result(s);
  upper_bytes(bytes_of(s), s.size(), bytes_of(result), row);
  return result;
}

std::string cs_host_upper_string(std::string_view s) {
  std::string result(s);
  host_upper_bytes(bytes_of(result), result.size());
  return result;
}

}  // namespace quelvar
