// SPDX-License-Identifier: MIT
// Which encoding a value of Czech text is in: UTF-8, or the code under which
// its bytes, read through the letter table, look most like Czech. Knows
// nothing of the engine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "detect/detect_model_shape.hpp"
#include "detect/detect_symbols.hpp"
#include "letters/letter_table.hpp"

namespace quelvar {

// A value of ASCII bytes only (or '') gives 4, and so does one whose bytes
// read alike in every code. A value of well-formed UTF-8 (its last character
// may be cut short) with a character of two or more bytes that Windows-1250
// has gives 10. Any other value gives the code among 4, 7, 6, 5, 2, 1, 9
// whose reading of s scores highest under the model of Czech letter pairs,
// code 4 starting one bit ahead; where readings score the same, the earlier
// code of that list wins. So cs_convert(s, code, 4) gives the Windows-1250
// text for 1 to 7, and leaves s as it is for 9 (ISO 8859-2 itself, read
// better with its own ž, Ť, ľ or Ľ than as code 7) and 10.
// Allocates nothing.
EncodingCode cs_detect(const Byte* s, std::size_t n) noexcept;

inline EncodingCode cs_detect(std::string_view s) noexcept {
  return cs_detect(reinterpret_cast<const Byte*>(s.data()), s.size());
}

namespace detect {

// Each candidate's score for a value, in the order of candidate_codes, in
// score_scale units of log2-probability, less what every reading shares.
using Totals = std::array<std::int32_t, lanes>;
Totals reading_scores(const Byte* s, std::size_t n) noexcept;

// How plausible s is as Windows-1250 Czech on its own: the lowest score of
// its bytes (the first, and each with the one before it), in
// plausibility_scale units of log2-probability; 0 for ''.
int plausibility(const Byte* s, std::size_t n) noexcept;

// Whether Windows-1250 text of Czech tables hardly ever has byte c where a
// repair writes it: ˇ, ˘, ´, ¤, Ő, Ă, an undefined byte.
bool unheard_of(Byte c) noexcept;

// Whether no score of plausibility(s, n) falls below implausible_below;
// stops at the first that does.
bool plausible(const Byte* s, std::size_t n, int implausible_below) noexcept;

// A repair's result out of as many bytes as its value, judged: whether it
// changed a byte, whether it wrote a byte Czech tables hardly have
// (unheard_of), and, where it changed and wrote none, whether it is
// plausible.
struct RepairJudgement {
  bool changed;
  bool writes_unheard_of;
  bool plausible;
};
RepairJudgement judge_repair(const Byte* s, const Byte* out, std::size_t n, int implausible_below) noexcept;

// The answers of a decision beyond the codes: no reading is decisively the
// right one, or every reading gives the same text (ASCII, '').
inline constexpr EncodingCode cannot_tell = 0;
inline constexpr EncodingCode nothing_to_tell = plain_code;

// What each reading (lane) is given before the bytes are read.
using Prior = Totals;

// A single value: code 4 one bit ahead, as tables to repair hold mostly
// Windows-1250 rows.
inline constexpr Prior single_value_prior = {score_scale, 0, 0, 0, 0, 0, 0, 0};

// A column's mix of stored forms packed into one integer: for each of the
// codes 4, 7, 6, 5, 2, 1, 9, from the lowest four bits up, how much rarer
// the form is in the column than its commonest one, in half bits (15: not
// seen: such a form is never the answer). Nothing outside 0 to 0x0FFFFFFF.
std::optional<Prior> prior_of_mix(std::int64_t mix) noexcept;

// The mix of a column with count[i] values decided as candidate_codes[i]
// (codes 7 and 9 counted as one form).
std::int32_t mix_of_counts(const std::array<std::uint64_t, candidate_count>& count) noexcept;

// How far apart readings must be, in score units (plausibility units for
// implausible_below).
struct Margins {
  // Windows-1250's reading is the best: by this over every other text, the
  // value is decided as 4.
  int keep;
  // Another reading is the best and Windows-1250's is implausible: by this
  // over every other text, the value is decided as that code.
  int change;
  // Windows-1250's reading is implausible where a pair of its bytes scores
  // below this.
  int implausible_below;
  // With a column's prior: what the best reading must beat every other
  // text by, and what a plausible Windows-1250 reading is given besides.
  int column_change;
  int plausible_bonus;
  // ... and what an implausible one loses.
  int implausible_penalty;
  // change, for a value of more than three words: the more letters a value
  // has, the less a margin of the same bits is luck.
  int change_in_sentence;
};
extern const Margins margins;

// The code s is stored in, as its own bytes and (where given) its column's
// prior tell: one of candidate_codes or utf_8_code where it is decided,
// cannot_tell or nothing_to_tell. A value whose Windows-1250 reading is
// plausible is never decided as another code on its own.
EncodingCode decide_reading(const Byte* s, std::size_t n, const Prior* column,
                            const Margins& m = margins) noexcept;

}  // namespace detect

// Whether s reads as UTF-8 as above.
bool reads_as_utf_8(const Byte* s, std::size_t n) noexcept;

}  // namespace quelvar
