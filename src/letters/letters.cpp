// SPDX-License-Identifier: MIT
#include "letters/letters.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "letters/byte_map.hpp"
#include "letters/host_upper.hpp"

namespace quelvar {

namespace {

// Each map with its vector form, built at compile time.
constexpr auto prepared_convert_maps =
    prepare_maps<row_count * row_count>([](std::size_t i) { return convert_maps[i]; });

constexpr auto prepared_upper_maps = prepare_maps<row_count>([](std::size_t i) { return upper_maps[i]; });

#if defined(QUELVAR_HOST_UPPER_MAP)
// Stripping by each source row, then the host's casing, as one map each.
constexpr auto strip_and_host_upper_maps = prepare_maps<row_count>([](std::size_t source) {
  ByteMap map{};
  // The conversion is the inner lookup, so the casing sees the stripped byte. For the plain source
  // row the inner map is the identity and only the casing remains.
  for (std::size_t c = 0; c < 256; ++c)
    map[c] = QUELVAR_HOST_UPPER_MAP[convert_map(static_cast<Row>(source), plain_row)[c]];
  return map;
});
#endif

Byte* bytes_of(std::string& s) { return reinterpret_cast<Byte*>(s.data()); }

const Byte* bytes_of(std::string_view s) { return reinterpret_cast<const Byte*>(s.data()); }

}  // namespace

void convert_bytes(const Byte* in, std::size_t n, Byte* out, Row source, Row target) noexcept {
  // These rows change no byte, so the text is only copied. In place even that is skipped, as
  // std::copy's output may not start inside its input range.
  if (source == plain_row || source == target) {
    if (in != out && n != 0) std::copy(in, in + n, out);
    return;
  }
  map_bytes(in, n, out, prepared_convert_maps[source * row_count + target]);
}

void upper_bytes(const Byte* in, std::size_t n, Byte* out, Row row) noexcept {
  map_bytes(in, n, out, prepared_upper_maps[row]);
}

// The platform call takes a 32-bit count; longer buffers go in slices.
void host_upper_bytes(Byte* buffer, std::size_t n) noexcept {
  constexpr std::size_t max_slice = std::numeric_limits<std::uint32_t>::max();
  // An n of 0 makes no call, so host_upper_buffer never gets an empty buffer. Each byte is cased
  // by itself, so a cut changes nothing: 4294967300 bytes go as 4294967295 and then 5.
  while (n > 0) {
    const std::size_t slice = n < max_slice ? n : max_slice;
    host_upper_buffer(buffer, static_cast<std::uint32_t>(slice));
    buffer += slice;
    n -= slice;
  }
}

void strip_and_host_upper_bytes(const Byte* in, std::size_t n, Byte* out, Row source) noexcept {
#if defined(QUELVAR_HOST_UPPER_MAP)
  map_bytes(in, n, out, strip_and_host_upper_maps[source]);
#else
  // Converting comes first because the host's casing reads bytes by its own code page, not by the
  // source row.
  convert_bytes(in, n, out, source, plain_row);
  host_upper_bytes(out, n);
#endif
}

std::string cs_convert_string(std::string_view s, Row source, Row target) {
  std::string result(s);
  // The copy gives result its size; each byte is then written again from s.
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
