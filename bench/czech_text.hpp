// SPDX-License-Identifier: MIT
// Deterministic Czech text in Windows-1250 for the benchmarks: words from a
// fixed list picked by a fixed-seed generator, so every run measures the same
// bytes on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quelvar::bench {

// Exactly size bytes of running text.
std::string czech_text(std::size_t size, std::uint64_t seed = 1);

// Draws rows of running text whose lengths are spread evenly over
// [min_length, max_length].
class CzechRows {
 public:
  CzechRows(std::size_t min_length, std::size_t max_length, std::uint64_t seed = 1);
  std::string next();

 private:
  std::size_t min_length_;
  std::size_t span_;
  std::uint64_t state_;
};

}  // namespace quelvar::bench
