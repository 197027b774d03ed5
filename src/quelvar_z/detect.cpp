#include "detect.hpp"

#include <array>
#include <cstdint>

#include "detect_model.hpp"
#include "detect_symbols.hpp"

namespace quelvar {

namespace {

using namespace detect;

// Per candidate and byte: where the byte's row of pair scores starts when it
// comes first, and its column when it comes second.
struct CandidateReading {
  std::array<std::uint16_t, 256> as_previous{};
  std::array<Symbol, 256> as_next{};
};

constexpr CandidateReading reading_of(EncodingCode code) {
  const SymbolMap symbols = make_symbol_map(cs_code_to_row(code));
  CandidateReading reading;
  for (std::size_t c = 0; c < 256; ++c) {
    reading.as_previous[c] = static_cast<std::uint16_t>(symbols[c] * symbol_count);
    reading.as_next[c] = symbols[c];
  }
  return reading;
}

constexpr auto readings = [] {
  std::array<CandidateReading, candidate_count> all{};
  for (std::size_t i = 0; i < candidate_count; ++i) all[i] = reading_of(candidate_codes[i]);
  return all;
}();

// Bytes that some candidate reads as another symbol than the first does. A
// pair of bytes that every candidate reads alike scores the same for all of
// them, so only pairs with such a byte are scored.
constexpr auto telling = [] {
  std::array<bool, 256> is_telling{};
  for (std::size_t c = 0; c < 256; ++c) {
    for (const auto& reading : readings) is_telling[c] |= reading.as_next[c] != readings[0].as_next[c];
  }
  return is_telling;
}();

using Scores = std::array<std::int32_t, candidate_count>;

// Tables to repair hold mostly Windows-1250 rows, and a wrong repair of a
// good row costs more than a missed one: code 4 starts one bit ahead, as if
// twice as likely as any other code before the bytes are read.
constexpr Scores prior = {score_scale, 0, 0, 0, 0, 0};

void add_pair(Scores& scores, Byte previous, Byte next) noexcept {
  for (std::size_t i = 0; i < candidate_count; ++i) {
    scores[i] += model::pair_scores[readings[i].as_previous[previous] + readings[i].as_next[next]];
  }
}

void add_first(Scores& scores, Byte first) noexcept {
  for (std::size_t i = 0; i < candidate_count; ++i) {
    scores[i] += model::first_scores[readings[i].as_next[first]];
  }
}

std::size_t best_candidate(const Scores& scores) noexcept {
  std::size_t best = 0;
  for (std::size_t i = 1; i < candidate_count; ++i) {
    if (scores[i] > scores[best]) best = i;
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
  Scores scores = prior;
  Byte previous = s[0];
  bool previous_telling = telling[previous];
  if (previous_telling) add_first(scores, previous);
  for (std::size_t k = 1; k < n; ++k) {
    const Byte next = s[k];
    const bool next_telling = telling[next];
    if (next_telling || previous_telling) add_pair(scores, previous, next);
    previous = next;
    previous_telling = next_telling;
  }
  return candidate_codes[best_candidate(scores)];
}

}  // namespace quelvar
