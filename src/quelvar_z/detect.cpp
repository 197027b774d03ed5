// SPDX-License-Identifier: MIT
#include "detect.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "detect_model.hpp"
#include "detect_symbols.hpp"

namespace quelvar {

namespace {

using namespace detect;

using Totals = std::array<std::int32_t, lanes>;

// Tables to repair hold mostly Windows-1250 rows, and a wrong repair of a
// good row costs more than a missed one: code 4 starts one bit ahead, as if
// twice as likely as any other code before the bytes are read.
constexpr Totals prior = {score_scale, 0, 0, 0, 0, 0, 0, 0};

void add(LaneScores& sum, const LaneScores& entry) noexcept {
  for (std::size_t i = 0; i < lanes; ++i)
    sum.lane[i] = static_cast<std::int16_t>(sum.lane[i] + entry.lane[i]);
}

void add(Totals& totals, const LaneScores& block) noexcept {
  for (std::size_t i = 0; i < lanes; ++i) totals[i] += block.lane[i];
}

std::size_t best_candidate(const Totals& totals) noexcept {
  std::size_t best = 0;
  for (std::size_t i = 1; i < candidate_count; ++i) {
    if (totals[i] > totals[best]) best = i;
  }
  return best;
}

bool is_ascii(const Byte* s, std::size_t n) noexcept {
  Byte any = 0;
  for (std::size_t k = 0; k < n; ++k) any |= s[k];
  return any < 0x80;
}

}  // namespace

// ASCII alone gives 4 without scoring: code 1 would read '+' and '-' as Č
// and Á, but text that has no byte above 0x7F is far likelier plain text
// than Czech capitals, and 4 leaves it as it is.
//
// A value may begin or end inside a word (a column cut to its length), so
// its first byte is scored without a context and its end not at all.
EncodingCode cs_detect(const Byte* s, std::size_t n) noexcept {
  if (is_ascii(s, n)) return candidate_codes[0];
  Totals totals = prior;
  std::size_t previous = model::byte_class[s[0]];
  LaneScores block = model::first_entries[previous];
  for (std::size_t start = 1; start < n; start += entries_per_block) {
    const std::size_t end = start + std::min(n - start, entries_per_block);
    for (std::size_t k = start; k < end; ++k) {
      const std::size_t next = model::byte_class[s[k]];
      add(block, model::pair_entries[previous * model::class_count + next]);
      previous = next;
    }
    add(totals, block);
    block = LaneScores{};
  }
  add(totals, block);
  return candidate_codes[best_candidate(totals)];
}

}  // namespace quelvar
