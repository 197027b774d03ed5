// SPDX-License-Identifier: MIT
#include "detect/detect.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "detect/model/detect_model.hpp"
#include "letters/code_pages.hpp"
#include "letters/utf8.hpp"
#include "letters/windows_1250_maps.hpp"

namespace quelvar {

namespace {

using namespace detect;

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

// A value may begin or end inside a word (a column cut to its length), so
// its first byte is scored without a context and its end not at all.
Totals detect::reading_scores(const Byte* s, std::size_t n) noexcept {
  Totals totals{};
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
  return totals;
}

namespace {

// What no Czech, Slovak, German or Polish text writes where a letter
// stands, and what wrong readings of Czech letters give: the spacing
// diacritics, a few symbols, the letters of Hungarian and Romanian that
// Windows-1250 has, and the bytes it leaves undefined.
constexpr char32_t unheard_of_characters[] = {
    0x02C7, 0x02D8, 0x02D9, 0x02DB, 0x02DD, 0x00B4, 0x00A8, 0x00B8, 0x00A4, 0x00A6, 0x00AC, 0x00AD, 0x00B1,
    0x00B5, 0x00B6, 0x0150, 0x0151, 0x0170, 0x0171, 0x0102, 0x0103, 0x0162, 0x0163, 0x0110, 0x0111};

constexpr auto unheard_of_bytes = [] {
  std::array<bool, 256> unheard{};
  for (std::size_t b = 0x80; b < unheard.size(); ++b) {
    const auto cp = code_pages::windows_1250[b];
    unheard[b] = cp == code_pages::none;
    for (const char32_t c : unheard_of_characters) unheard[b] = unheard[b] || cp == c;
  }
  return unheard;
}();

}  // namespace

bool detect::unheard_of(Byte c) noexcept { return unheard_of_bytes[c]; }

namespace {

constexpr auto windows_1250_letters = [] {
  std::array<bool, 256> letter{};
  for (std::size_t c = 0; c < letter.size(); ++c)
    letter[c] = windows_1250_symbols[c] != separator && windows_1250_symbols[c] != foreign;
  return letter;
}();

constexpr Byte no_break_space = 0xA0;

// The high bytes that are no letter of any alphabet in Windows-1250: ©, °,
// §, „, –, the spacing diacritics.
constexpr auto windows_1250_marks = [] {
  std::array<bool, 256> mark{};
  for (std::size_t c = 0x80; c < mark.size(); ++c) {
    const auto cp = code_pages::windows_1250[c];
    mark[c] = cp != code_pages::none && !(cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7);
  }
  return mark;
}();

bool separates(Byte c) noexcept { return c < 0x80 && windows_1250_symbols[c] == separator; }

// Whether the byte at k stands between a letter and two letters before it:
// inside a word of more than one letter.
bool inside_a_word(const Byte* s, std::size_t n, std::size_t k) noexcept {
  return k >= 2 && k + 1 < n && windows_1250_letters[s[k + 1]] && windows_1250_letters[s[k - 1]] &&
         windows_1250_letters[s[k - 2]];
}

// A mark between separators (Copyright © 2022) is a sign of its own, as
// Windows-1250 text writes it; no wrong reading of a Czech word gives one,
// Czech having no word of one letter with a diacritic.
bool stands_alone(const Byte* s, std::size_t n, std::size_t k) noexcept {
  return windows_1250_marks[s[k]] && (k == 0 || separates(s[k - 1])) && (k + 1 == n || separates(s[k + 1]));
}

// The lowest score of the pairs of s with a byte above 0x7F (and of its
// first byte, if above): every reading reads ASCII alike, so a rare pair of
// ASCII letters (a foreign name) says nothing of them. A no-break space
// inside a word scores lowest: Czech text has one after a word of one
// letter (v Praze), never between letters of a longer word, where CP852
// and Kamenický have á; a mark that stands alone scores nothing. Stops at
// the first score below stop_below: a judgement needs no more.
// each(k) sees every position from 0, and may end the walk by returning
// false.
template <typename EachByte>
int lowest_pair_score(const Byte* s, std::size_t n, int stop_below, EachByte each) noexcept {
  if (n == 0 || !each(std::size_t{0})) return 0;
  std::size_t previous = model::plausibility_class[s[0]];
  int lowest = s[0] >= 0x80 && !stands_alone(s, n, 0) ? model::plausibility_first[previous] : 0;
  for (std::size_t k = 1; k < n && lowest >= stop_below && each(k); ++k) {
    const std::size_t next = model::plausibility_class[s[k]];
    if ((s[k] | s[k - 1]) >= 0x80) {
      if (!stands_alone(s, n, k - 1) && !stands_alone(s, n, k))
        lowest = std::min<int>(lowest,
                               model::plausibility_pairs[previous * model::plausibility_class_count + next]);
      if (s[k - 1] == no_break_space && inside_a_word(s, n, k - 1)) lowest = lowest_plausibility;
    }
    previous = next;
  }
  return lowest;
}

constexpr auto every_byte = [](std::size_t) { return true; };

}  // namespace

int detect::plausibility(const Byte* s, std::size_t n) noexcept {
  return lowest_pair_score(s, n, INT_MIN, every_byte);
}

bool detect::plausible(const Byte* s, std::size_t n, int implausible_below) noexcept {
  return lowest_pair_score(s, n, implausible_below, every_byte) >= implausible_below;
}

// One pass: a byte Czech tables hardly have ends it, as the result is
// refused whatever its plausibility.
detect::RepairJudgement detect::judge_repair(const Byte* s, const Byte* out, std::size_t n,
                                             int implausible_below) noexcept {
  bool changed = false;
  bool writes_unheard = false;
  const int lowest = lowest_pair_score(out, n, INT_MIN, [&](std::size_t k) {
    const bool rewritten = out[k] != s[k];
    changed |= rewritten;
    writes_unheard |= rewritten && unheard_of_bytes[out[k]];
    return !writes_unheard;
  });
  // The walk ends early only at such a byte, which refuses the result
  // whatever else it holds.
  return {changed, writes_unheard, !writes_unheard && changed && lowest >= implausible_below};
}

namespace {

void add_prior(Totals& totals, const Prior& prior) noexcept {
  for (std::size_t i = 0; i < lanes; ++i) totals[i] += prior[i];
}

}  // namespace

// A Windows-1250 value is well-formed UTF-8 only where a byte of 0xC2 to
// 0xF4 is followed by the right number of bytes of 0x80 to 0xBF; that the
// character they make is one Windows-1250 has (Czech capitals before š, ť,
// ž make characters such as U+034A) rules out what is left, so no model is
// needed.
bool reads_as_utf_8(const Byte* s, std::size_t n) noexcept {
  bool has_windows_1250_character = false;
  for (std::size_t k = 0; k < n;) {
    const utf8::Decoded decoded = utf8::decode(s + k, n - k);
    if (decoded.status == utf8::Status::cut_short) break;
    if (decoded.status == utf8::Status::invalid) return false;
    if (decoded.length > 1 && repair::windows_1250_byte(decoded.code_point) != repair::no_byte)
      has_windows_1250_character = true;
    k += decoded.length;
  }
  return has_windows_1250_character;
}

// ASCII alone gives 4 without scoring: code 1 would read '+' and '-' as Č
// and Á, but text that has no byte above 0x7F is far likelier plain text
// than Czech capitals, and 4 leaves it as it is.
EncodingCode cs_detect(const Byte* s, std::size_t n) noexcept {
  if (is_ascii(s, n)) return candidate_codes[0];
  if (reads_as_utf_8(s, n)) return utf_8_code;
  Totals totals = reading_scores(s, n);
  add_prior(totals, single_value_prior);
  return candidate_codes[best_candidate(totals)];
}

namespace detect {

// Chosen on the tuning quarter of the values of czech_values.hpp, never on
// the half the figures of docs/cs_detect.md are reported on.
const Margins margins = {
    .keep = score_scale,
    .change = 8 * score_scale,
    .implausible_below = -20 * plausibility_scale,
    .column_change = 2 * score_scale,
    .plausible_bonus = 4 * score_scale,
    .implausible_penalty = 4 * score_scale,
    .change_in_sentence = 4 * score_scale,
};

namespace {

constexpr int mix_bits = 4;
constexpr std::int32_t not_seen = 15;
// The prior of a form a column does not hold (not_seen): out of the running.
constexpr std::int32_t not_held = INT32_MIN / 8;

// How far the best reading is ahead of every reading that gives another
// text (readings that score the same read the value's letters alike).
std::int32_t lead_of(const Totals& totals, std::size_t best) noexcept {
  std::int32_t lead = INT32_MAX;
  for (std::size_t i = 0; i < candidate_count; ++i) {
    if (totals[i] != totals[best]) lead = std::min(lead, totals[best] - totals[i]);
  }
  return lead;
}

bool all_alike(const Totals& totals) noexcept {
  for (std::size_t i = 1; i < candidate_count; ++i) {
    if (totals[i] != totals[0]) return false;
  }
  return true;
}

bool plausible(const Byte* s, std::size_t n, const Margins& m) noexcept {
  return detect::plausible(s, n, m.implausible_below);
}

// The bytes that read as a Czech letter in ISO 8859-2 but as no Czech
// letter in Windows-1250 (Š, Ť, Ž, š, ť at ©, «, ®, ą, »). Windows-1250's
// ľ and Ľ (ž and ź in ISO 8859-2) are Czech table letters: a Slovak name
// with them is no evidence of ISO 8859-2.
constexpr auto iso_8859_2_evidence = [] {
  std::array<bool, 256> evidence{};
  for (std::size_t c = 0x80; c < evidence.size(); ++c) {
    const repair::MaybeByte own = repair::iso_8859_2_to_windows_1250[c];
    evidence[c] =
        own != repair::no_byte && windows_1250_symbols[static_cast<std::size_t>(own)] >= first_czech &&
        windows_1250_symbols[static_cast<std::size_t>(own)] < foreign && windows_1250_symbols[c] == foreign;
  }
  return evidence;
}();

// Whether s holds a byte only ISO 8859-2 reads as a Czech letter, or is
// more than a short value with one ľ or Ľ of Windows-1250: a Slovak name
// has one, and ISO 8859-2's ž comes in every other Czech sentence.
constexpr std::size_t short_value_spaces = 2;  // three words

bool more_than_a_short_value(const Byte* s, std::size_t n) noexcept {
  std::size_t spaces = 0;
  for (std::size_t k = 0; k < n && spaces <= short_value_spaces; ++k) spaces += s[k] == ' ';
  return spaces > short_value_spaces;
}

bool holds_iso_8859_2_evidence(const Byte* s, std::size_t n) noexcept {
  std::size_t slovak_letters = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (iso_8859_2_evidence[s[k]]) return true;
    slovak_letters += s[k] == 0xBE || s[k] == 0xBC;
  }
  return slovak_letters > 1 || more_than_a_short_value(s, n);
}

// Codes 7 and 9 change a value's ľ or Ľ only with such evidence, unless its
// column holds more ISO 8859-2 than Windows-1250.
bool lacks_iso_8859_2_evidence(std::size_t best, const Byte* s, std::size_t n, const Prior& prior) noexcept {
  if (candidate_codes[best] != 7 && candidate_codes[best] != iso_8859_2_code) return false;
  return prior[0] >= prior[best] && !holds_iso_8859_2_evidence(s, n);
}

// Which high bytes each reading takes for no Czech letter: a column's prior
// may tip a value between two readings of Czech letters, never to one that
// writes a ç, ĺ or ś where another reading has Č, Ž or ý.
constexpr auto foreign_in_reading = [] {
  std::array<std::array<bool, 256>, candidate_count> foreign_in{};
  for (std::size_t lane = 0; lane < candidate_count; ++lane) {
    for (std::size_t c = 0x80; c < 256; ++c)
      foreign_in[lane][c] = reading_of(static_cast<Byte>(c), candidate_codes[lane]) == foreign;
  }
  return foreign_in;
}();

bool reads_a_foreign_letter(std::size_t lane, const Byte* s, std::size_t n) noexcept {
  const auto& foreign_in = foreign_in_reading[lane];
  for (std::size_t k = 0; k < n; ++k) {
    if (foreign_in[s[k]]) return true;
  }
  return false;
}

EncodingCode decided_if(bool decided, std::size_t lane) noexcept {
  return decided ? candidate_codes[lane] : cannot_tell;
}

}  // namespace

std::optional<Prior> prior_of_mix(std::int64_t mix) noexcept {
  if (mix < 0 || mix >= (std::int64_t{1} << (mix_bits * candidate_count))) return std::nullopt;
  Prior prior{};
  for (std::size_t i = 0; i < candidate_count; ++i) {
    const auto half_bits = static_cast<std::int32_t>((mix >> (mix_bits * i)) & not_seen);
    prior[i] = half_bits == not_seen ? not_held : -half_bits * score_scale / 2;
  }
  return prior;
}

// Codes 7 and 9 are the one form ISO 8859-2, told apart only by ž, Ť, ľ
// and Ľ: the column's share of it goes to both.
std::int32_t mix_of_counts(const std::array<std::uint64_t, candidate_count>& counted) noexcept {
  std::array<std::uint64_t, candidate_count> count = counted;
  count[1] = count[6] = counted[1] + counted[6];
  const std::uint64_t commonest = *std::max_element(count.begin(), count.end());
  std::int32_t mix = 0;
  for (std::size_t i = 0; i < candidate_count; ++i) {
    const double rarer = std::log2((double(commonest) + 0.5) / (double(count[i]) + 0.5));
    const auto half_bits = static_cast<std::int32_t>(std::min<double>(not_seen, std::round(2 * rarer)));
    mix |= half_bits << (mix_bits * i);
  }
  return mix;
}

namespace {

struct Leader {
  std::size_t lane;
  std::int32_t lead;
};

// The best reading and how far it leads every reading of other text. Codes
// 7 and 9 are one form, ISO 8859-2: where one leads, the other is no rival,
// and the answer is 9 (the code page's own ž and Ť) unless 7 reads the
// value better by margin. Then 7's ľ at 0xBE, where ISO 8859-2 and code 7
// itself also write ž, is a guess: the value cannot be told.
Leader leader_of(const Totals& totals, std::size_t best, std::int32_t margin, const Byte* s,
                 std::size_t n) noexcept {
  constexpr std::size_t code_7 = 1;
  constexpr std::size_t code_9 = 6;
  if (best != code_7 && best != code_9) return {best, lead_of(totals, best)};
  Totals as_one = totals;
  as_one[best == code_7 ? code_9 : code_7] = totals[best];
  const bool code_7_clearly = best == code_7 && totals[code_7] - totals[code_9] >= margin;
  if (code_7_clearly && n > 0 && std::memchr(s, 0xBE, n) != nullptr) return {code_7, 0};
  return {code_7_clearly ? code_7 : code_9, lead_of(as_one, best)};
}

// The single value's rule, on its reading scores.
EncodingCode decide_alone(Totals totals, const Byte* s, std::size_t n, const Margins& m) noexcept {
  add_prior(totals, single_value_prior);
  const std::size_t best = best_candidate(totals);
  if (best == 0) return decided_if(lead_of(totals, 0) >= m.keep, 0);
  if (plausible(s, n, m) || lacks_iso_8859_2_evidence(best, s, n, single_value_prior)) return cannot_tell;
  const Leader leader = leader_of(totals, best, m.change, s, n);
  return decided_if(leader.lead >= (more_than_a_short_value(s, n) ? m.change_in_sentence : m.change),
                    leader.lane);
}

// Within a column, a plausible Windows-1250 reading is kept unless the
// column says otherwise, an implausible one falls behind, and a form the
// column does not hold, or one that reads a high byte as no Czech letter,
// is never the answer.
EncodingCode decide_in_column(Totals totals, const Byte* s, std::size_t n, const Prior& prior,
                              const Margins& m) noexcept {
  add_prior(totals, prior);
  // Where Windows-1250 is kept even as implausible, its plausibility need
  // not be judged: most rows of a column to repair are such.
  totals[0] -= m.implausible_penalty;
  if (best_candidate(totals) == 0 && lead_of(totals, 0) >= m.keep) return candidate_codes[0];
  if (plausible(s, n, m)) totals[0] += m.implausible_penalty + m.plausible_bonus;
  const std::size_t best = best_candidate(totals);
  if (best == 0) return decided_if(lead_of(totals, 0) >= m.keep, 0);
  if (prior[best] <= not_held || lacks_iso_8859_2_evidence(best, s, n, prior)) return cannot_tell;
  const Leader leader = leader_of(totals, best, m.change, s, n);
  return decided_if(leader.lead >= m.column_change && !reads_a_foreign_letter(leader.lane, s, n),
                    leader.lane);
}

}  // namespace

// What a value decides alone, its column does not overrule: the column
// decides only what the value leaves open or keeps as Windows-1250.
EncodingCode decide_reading(const Byte* s, std::size_t n, const Prior* column, const Margins& m) noexcept {
  if (is_ascii(s, n)) return nothing_to_tell;
  if (reads_as_utf_8(s, n)) return plausible(s, n, m) ? cannot_tell : utf_8_code;
  const Totals totals = reading_scores(s, n);
  if (all_alike(totals)) return nothing_to_tell;
  const EncodingCode alone = decide_alone(totals, s, n, m);
  if (column == nullptr || (alone != cannot_tell && alone != candidate_codes[0])) return alone;
  return decide_in_column(totals, s, n, *column, m);
}

}  // namespace detect

}  // namespace quelvar
