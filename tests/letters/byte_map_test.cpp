// SPDX-License-Identifier: MIT
// The two loops that run a byte map, each held to the map itself on every
// length up to a few blocks, at every misalignment, in place and not, and
// never writing outside the n bytes. The vector loop works in blocks with an
// overlapping last block, so its faults would sit at block edges and tails.
#include "letters/byte_map.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "letters/cp1250_upper.hpp"
#include "letters/letter_maps.hpp"
#include "letters/letters.hpp"

namespace quelvar {
namespace {

constexpr Byte guard = 0xA5;
constexpr std::size_t guard_size = 32;

// Every byte value in every position of a block, over the longest length.
std::vector<Byte> test_input(std::size_t n) {
  std::vector<Byte> input(n);
  for (std::size_t i = 0; i < n; ++i) input[i] = static_cast<Byte>(i * 7 + i / 256);
  return input;
}

std::vector<std::size_t> lengths() {
  std::vector<std::size_t> list;
  for (std::size_t n = 0; n <= 100; ++n) list.push_back(n);
  for (std::size_t n : {127u, 128u, 129u, 255u, 256u, 257u, 1000u, 4099u}) list.push_back(n);
  return list;
}

struct NamedMap {
  std::string name;
  PreparedMap map;
};

std::vector<NamedMap> every_map() {
  std::vector<NamedMap> maps;
  for (Row s = 0; s < row_count; ++s) {
    for (Row t = 0; t < row_count; ++t) {
      maps.push_back(
          {"convert " + std::to_string(s) + "->" + std::to_string(t), PreparedMap(convert_map(s, t))});
    }
    maps.push_back({"upper " + std::to_string(s), PreparedMap(upper_map(s))});
  }
  maps.push_back({"cp1250 upper", PreparedMap(cp1250_upper_map)});
  return maps;
}

using Loop = void (*)(const Byte*, std::size_t, Byte*, const PreparedMap&);

void portable_loop(const Byte* in, std::size_t n, Byte* out, const PreparedMap& map) {
  byte_map_loops::portable(in, n, out, map.bytes);
}

// Runs the loop at every length and offset, out of place and in place, and
// returns the first fault found, or "".
std::string first_fault(Loop loop, const NamedMap& m) {
  const std::vector<std::size_t> all_lengths = lengths();
  const std::vector<Byte> input = test_input(all_lengths.back());
  for (std::size_t n : all_lengths) {
    for (std::size_t offset = 0; offset < 4; ++offset) {
      for (bool in_place : {false, true}) {
        std::vector<Byte> buffer(guard_size + offset + n + guard_size, guard);
        Byte* out = buffer.data() + guard_size + offset;
        std::copy(input.begin(), input.begin() + static_cast<long>(n), out);
        const Byte* in = in_place ? out : input.data();
        loop(in, n, out, m.map);
        const std::string where = m.name + ", n " + std::to_string(n) + ", offset " + std::to_string(offset) +
                                  (in_place ? ", in place" : "");
        for (std::size_t i = 0; i < n; ++i) {
          if (out[i] != m.map.bytes[input[i]]) return where + ": wrong byte at " + std::to_string(i);
        }
        for (std::size_t i = 0; i < guard_size + offset; ++i) {
          if (buffer[i] != guard) return where + ": wrote before the buffer";
        }
        for (std::size_t i = guard_size + offset + n; i < buffer.size(); ++i) {
          if (buffer[i] != guard) return where + ": wrote past the buffer";
        }
      }
    }
  }
  return "";
}

TEST(ByteMapLoops, PortableLoopGivesTheMapsBytes) {
  for (const NamedMap& m : every_map()) ASSERT_EQ(first_fault(portable_loop, m), "");
}

TEST(ByteMapLoops, Avx2LoopGivesTheMapsBytes) {
  if (!byte_map_loops::avx2_available()) GTEST_SKIP() << "no AVX2 loop on this CPU or in this build";
  for (const NamedMap& m : every_map()) ASSERT_EQ(first_fault(byte_map_loops::avx2, m), "");
}

#if defined(QUELVAR_PORTABLE_BYTE_LOOP)
TEST(ByteMapLoops, PortableBuildHasNoVectorLoop) { EXPECT_FALSE(byte_map_loops::avx2_available()); }
#endif

// The loop the routines call, whichever this CPU and this build choose.
TEST(ByteMapLoops, ChosenLoopGivesTheMapsBytes) {
  for (const NamedMap& m : every_map()) ASSERT_EQ(first_fault(map_bytes, m), "");
}

TEST(SplitMap, HoldsExactlyTheSixteenthsThatChange) {
  for (const NamedMap& m : every_map()) {
    std::size_t changed = 0;
    for (std::size_t h = 0; h < 16; ++h) {
      bool any = false;
      for (std::size_t low = 0; low < 16; ++low) any = any || m.map.bytes[h << 4 | low] != (h << 4 | low);
      changed += any ? 1 : 0;
    }
    EXPECT_EQ(m.map.split.count, changed) << m.name;
  }
}

// The entry points strip and upper-case in one pass; it must equal the two
// steps one after the other, for every byte, source row and a short length.
TEST(StripAndHostUpper, EqualsStrippingThenTheHostRoute) {
  std::string input;
  for (int c = 0; c < 256; ++c) input.push_back(static_cast<char>(c));
  for (Row source = 0; source < row_count; ++source) {
    const std::string want = cs_host_upper_string(cs_convert_string(input, source, plain_row));
    for (std::size_t n : {std::size_t{0}, std::size_t{5}, std::size_t{40}, input.size()}) {
      std::string got(n, '\0');
      strip_and_host_upper_bytes(reinterpret_cast<const Byte*>(input.data()), n,
                                 reinterpret_cast<Byte*>(got.data()), source);
      EXPECT_EQ(got, want.substr(0, n)) << "row " << int{source} << ", n " << n;
    }
  }
}

}  // namespace
}  // namespace quelvar
