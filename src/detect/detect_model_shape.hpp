// SPDX-License-Identifier: MIT
// The form of the generated model: what its integers are and how the
// detector reads them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "detect/detect_symbols.hpp"

namespace quelvar::detect {

// Scores are log2-probabilities times this, rounded.
inline constexpr int score_scale = 16;

// Each candidate's score in one lane, in the order of candidate_codes, one
// lane spare, so that a row of scores is one 16-byte load and one vector add.
inline constexpr std::size_t lanes = 8;
static_assert(candidate_count <= lanes);
struct alignas(16) LaneScores {
  std::int16_t lane[lanes];
};

// Only the differences between the candidates decide, so an entry holds each
// candidate's score less the best candidate's: a pair of bytes that every
// candidate reads alike adds nothing, and a block of entries_per_block
// entries and the first byte's, each clamped at a chance of 2^-62, add up
// within 16 bits.
inline constexpr int lowest_entry = -62 * score_scale;
inline constexpr std::size_t entries_per_block = 32;
static_assert(lowest_entry * static_cast<int>(entries_per_block + 1) >= INT16_MIN);

// The absolute model of the Windows-1250 reading: log2-probabilities times
// this, rounded, down to lowest_plausibility, in 8 bits.
inline constexpr int plausibility_scale = 4;
inline constexpr int lowest_plausibility = -127;

// What each candidate reads a byte as.
using Readings = std::array<Symbol, candidate_count>;

constexpr Readings readings_of(Byte c) {
  Readings readings{};
  for (std::size_t i = 0; i < candidate_count; ++i) {
    readings[i] = reading_of(c, candidate_codes[i]);
  }
  return readings;
}

}  // namespace quelvar::detect
