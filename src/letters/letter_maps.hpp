// SPDX-License-Identifier: MIT
// 256-byte lookup maps computed at compile time from the letter table, so a
// byte costs one load instead of a 32-column search.
#pragma once

#include <array>

#include "letters/byte_map.hpp"
#include "letters/letter_table.hpp"

namespace quelvar {

constexpr ByteMap make_convert_map(Row source, Row target) {
  ByteMap map{};
  for (std::size_t c = 0; c < map.size(); ++c) {
    map[c] = search_convert_char(static_cast<Byte>(c), source, target);
  }
  return map;
}

constexpr ByteMap make_upper_map(Row row) {
  ByteMap map{};
  for (std::size_t c = 0; c < map.size(); ++c) {
    map[c] = search_upper_char(static_cast<Byte>(c), row);
  }
  return map;
}

inline constexpr auto convert_maps = [] {
  std::array<ByteMap, row_count * row_count> maps{};
  for (Row source = 0; source < row_count; ++source) {
    for (Row target = 0; target < row_count; ++target) {
      maps[source * row_count + target] = make_convert_map(source, target);
    }
  }
  return maps;
}();

inline constexpr auto upper_maps = [] {
  std::array<ByteMap, row_count> maps{};
  for (Row row = 0; row < row_count; ++row) maps[row] = make_upper_map(row);
  return maps;
}();

constexpr const ByteMap& convert_map(Row source, Row target) {
  return convert_maps[source * row_count + target];
}

constexpr const ByteMap& upper_map(Row row) { return upper_maps[row]; }

}  // namespace quelvar
