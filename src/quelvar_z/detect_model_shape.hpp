// The form of the generated model: what its integers are.
#pragma once

#include <cstdint>

#include "detect_symbols.hpp"

namespace quelvar::detect {

using PairScore = std::int16_t;

// Scores are log2-probabilities times this, rounded.
inline constexpr int score_scale = 16;

}  // namespace quelvar::detect
