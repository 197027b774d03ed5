// SPDX-License-Identifier: MIT
// Running a 256-byte map over a buffer: the inner loop of every routine.
// A portable loop everywhere, and on x86-64 with AVX2 a vector loop that
// gives the same bytes; the choice is made per call from the CPU's flags.
// QUELVAR_PORTABLE_BYTE_LOOP builds the portable loop alone, so that it is
// tested on machines whose CPU would take the vector loop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "letters/letter_table.hpp"

namespace quelvar {

using ByteMap = std::array<Byte, 256>;

// The sixteenths of a map (bytes 0xh0..0xhF) that hold a byte not mapped to
// itself, as the vector loop uses them: for each, h << 4 in all 16 bytes and,
// by low nibble, the XOR that takes the byte to its image. Derived from the
// map alone.
struct SplitMap {
  std::size_t count = 0;
  std::array<std::array<Byte, 16>, 16> key{};
  std::array<std::array<Byte, 16>, 16> delta{};
};

constexpr SplitMap split_map(const ByteMap& map) {
  SplitMap split{};
  for (std::size_t h = 0; h < 16; ++h) {
    std::array<Byte, 16> delta{};
    bool changed = false;
    for (std::size_t low = 0; low < 16; ++low) {
      const std::size_t c = h << 4 | low;
      delta[low] = static_cast<Byte>(map[c] ^ c);
      changed = changed || delta[low] != 0;
    }
    if (!changed) continue;
    split.key[split.count].fill(static_cast<Byte>(h << 4));
    split.delta[split.count] = delta;
    ++split.count;
  }
  return split;
}

// A map together with its vector form, made from the map in one step so the
// two cannot disagree.
struct PreparedMap {
  ByteMap bytes;
  SplitMap split;

  constexpr explicit PreparedMap(const ByteMap& map) : bytes(map), split(split_map(map)) {}
};

// N prepared maps, the i-th made from map_of(i), at compile time.
template <std::size_t N, typename MapOf>
constexpr std::array<PreparedMap, N> prepare_maps(MapOf map_of) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<PreparedMap, N>{PreparedMap(map_of(I))...};
  }
  (std::make_index_sequence<N>());
}

// Writes map.bytes[in[i]] to out[i] for i < n; out may be in itself.
void map_bytes(const Byte* in, std::size_t n, Byte* out, const PreparedMap& map) noexcept;

// The two loops by name, so that tests can hold each to the map.
namespace byte_map_loops {
void portable(const Byte* in, std::size_t n, Byte* out, const ByteMap& map) noexcept;
bool avx2_available() noexcept;
void avx2(const Byte* in, std::size_t n, Byte* out, const PreparedMap& map) noexcept;
}  // namespace byte_map_loops

}  // namespace quelvar
