// SPDX-License-Identifier: MIT
// Generator of the detector's model: counts, over the fortunes
// of fortunes-cs that are not held out (and the training quarter of the
// values of czech_values.hpp), how often each symbol follows each other in
// Windows-1250 text, and writes into a header, as integer constants, what
// each pair of bytes scores under each candidate code, and how plausible
// each pair is as Windows-1250 Czech.
//
//   detect_model_gen FORTUNE_DIR OUTPUT_HEADER
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <vector>

#include "czech_values.hpp"
#include "detect/detect_model_shape.hpp"
#include "detect/detect_symbols.hpp"
#include "detect_corpus.hpp"
#include "letters/letter_table.hpp"

namespace {

using namespace quelvar::detect;
using quelvar::Byte;

template <std::size_t Rows, std::size_t Columns>
using Counts = std::array<std::array<double, Columns>, Rows>;

struct PairCounts {
  Counts<symbol_count, symbol_count> pairs{};
  Counts<folded_count, folded_count> folded_pairs{};
  // A symbol's count after a symbol of each case, and the same for its
  // letter without regard to case.
  Counts<case_count, symbol_count> after_case{};
  Counts<case_count, folded_count> folded_after_case{};
  std::array<double, symbol_count> singles{};
  // The same over the plausibility symbols.
  Counts<plausibility_symbol_count, plausibility_symbol_count> exact_pairs{};
  std::array<double, plausibility_symbol_count> exact_singles{};
  std::size_t fortunes = 0;  // texts: fortunes and values
  std::size_t bytes = 0;

  double weight = 1;  // of the text being added

  void add(Symbol previous, Symbol next) {
    singles[next] += weight;
    pairs[previous][next] += weight;
    folded_pairs[folded(previous)][folded(next)] += weight;
    const auto previous_case = static_cast<std::size_t>(case_of(previous));
    after_case[previous_case][next] += weight;
    folded_after_case[previous_case][folded(next)] += weight;
  }

  void add_exact(std::size_t previous, std::size_t next) {
    exact_singles[next] += 1;
    exact_pairs[previous][next] += 1;
  }

  // plausible: whether the text counts towards the absolute model too.
  void add(const std::string& text, bool plausible = true) {
    Symbol previous = separator;
    std::size_t exact_previous = separator;
    for (const char c : text) {
      const auto b = static_cast<unsigned char>(c);
      const Symbol next = windows_1250_symbols[b];
      add(previous, next);
      if (plausible) add_exact(exact_previous, plausibility_symbol_of(b));
      previous = next;
      exact_previous = plausibility_symbol_of(b);
    }
    add(previous, separator);
    if (plausible) add_exact(exact_previous, separator);
    ++fortunes;
    bytes += text.size();
  }
};

// Windows-1250 text with its ASCII and Czech capitals in lower case.
std::string lowercased(std::string text) {
  for (char& c : text) {
    const auto b = static_cast<Byte>(c);
    const std::size_t column = quelvar::find_column(b, quelvar::default_row);
    if (b >= 'A' && b <= 'Z') {
      c = static_cast<char>(b - 'A' + 'a');
    } else if (column != quelvar::no_column && column >= quelvar::capital_offset) {
      c = static_cast<char>(quelvar::letter_at(quelvar::default_row, column - quelvar::capital_offset));
    }
  }
  return text;
}

template <std::size_t N>
double total(const std::array<double, N>& row) {
  double sum = 0;
  for (const double x : row) sum += x;
  return sum;
}

std::size_t case_variants(std::size_t folded_symbol) {
  return folded_symbol == 0 || folded_symbol == folded_count - 1 ? 1 : 2;
}

// P(next | previous): the pair's own count, smoothed towards the letters'
// pair without regard to case times the chance of next's case after
// previous's case.
double probability(const PairCounts& counts, Symbol previous, Symbol next) {
  constexpr double add = 0.5;
  constexpr double weight = 4;
  const auto fp = folded(previous);
  const auto fn = folded(next);
  const auto& folded_row = counts.folded_pairs[fp];
  const double folded_p = (folded_row[fn] + add) / (total(folded_row) + add * folded_count);
  const auto previous_case = static_cast<std::size_t>(case_of(previous));
  const double case_share = (counts.after_case[previous_case][next] + add) /
                            (counts.folded_after_case[previous_case][fn] + add * double(case_variants(fn)));
  const auto& row = counts.pairs[previous];
  return (row[next] + weight * folded_p * case_share) / (total(row) + weight);
}

// P(symbol) with no symbol before it: a value may start inside a word.
double probability(const PairCounts& counts, Symbol next) {
  constexpr double add = 0.5;
  return (counts.singles[next] + add) / (total(counts.singles) + add * symbol_count);
}

double exact_probability(const PairCounts& counts, std::size_t next) {
  constexpr double add = 0.5;
  return (counts.exact_singles[next] + add) / (total(counts.exact_singles) + add * plausibility_symbol_count);
}

// P(next | previous) over the plausibility symbols, for an absolute
// judgement rather than a comparison of readings: the pair's count smoothed
// towards how often next occurs at all, so that a pair of letters never
// seen together is rare but a byte that Czech text hardly has is rarer.
double exact_probability(const PairCounts& counts, std::size_t previous, std::size_t next) {
  constexpr double weight = 32;
  const auto& row = counts.exact_pairs[previous];
  return (row[next] + weight * exact_probability(counts, next)) / (total(row) + weight);
}

// round(plausibility_scale * log2 p), clamped to an int8_t.
int plausibility_score_of(double probability) {
  const long score = std::lround(plausibility_scale * std::log2(probability));
  return static_cast<int>(std::max(score, static_cast<long>(lowest_plausibility)));
}

// A value's first byte: most values begin a word (a name, a town), some
// are cut inside one, and a name begins with a capital where prose seldom
// does; so its letter after a separator without regard to case, half and
// half between the cases, and the symbol's own chance anywhere, half each.
double first_probability(const PairCounts& counts, Symbol next) {
  constexpr double add = 0.5;
  const auto& folded_row = counts.folded_pairs[folded(separator)];
  const auto fn = folded(next);
  const double after_separator = (folded_row[fn] + add) / (total(folded_row) + add * folded_count);
  return (after_separator / double(case_variants(fn)) + probability(counts, next)) / 2;
}

int score_of(double probability) {
  return static_cast<int>(std::lround(score_scale * std::log2(probability)));
}

// Bytes that every candidate reads alike make one class, so that the tables
// hold a row per class, not per byte.
struct ByteClasses {
  std::array<std::size_t, 256> of_byte{};
  std::vector<Readings> readings;

  ByteClasses() {
    for (std::size_t c = 0; c < 256; ++c) {
      const Readings byte_readings = readings_of(static_cast<Byte>(c));
      const auto found = std::find(readings.begin(), readings.end(), byte_readings);
      of_byte[c] = static_cast<std::size_t>(found - readings.begin());
      if (found == readings.end()) readings.push_back(byte_readings);
    }
  }
};

template <typename ScoreOf>
LaneScores relative_to_best(ScoreOf score_of_candidate) {
  std::array<int, candidate_count> scores{};
  for (std::size_t i = 0; i < candidate_count; ++i) scores[i] = score_of_candidate(i);
  const int best = *std::max_element(scores.begin(), scores.end());
  LaneScores entry{};
  for (std::size_t i = 0; i < candidate_count; ++i) {
    entry.lane[i] = static_cast<std::int16_t>(std::max(scores[i] - best, lowest_entry));
  }
  return entry;
}

void write_entry(const LaneScores& entry, std::ostream& out) {
  out << "{{";
  for (const auto score : entry.lane) out << score << ',';
  out << "}},";
}

// The absolute model of Windows-1250 Czech, by classes of bytes that read as
// one plausibility symbol.
void write_plausibility(const PairCounts& counts, std::ostream& out) {
  std::array<std::size_t, 256> class_of{};
  std::vector<std::size_t> symbol_of_class;
  for (std::size_t c = 0; c < 256; ++c) {
    const std::size_t symbol = plausibility_symbol_of(static_cast<Byte>(c));
    const auto found = std::find(symbol_of_class.begin(), symbol_of_class.end(), symbol);
    class_of[c] = static_cast<std::size_t>(found - symbol_of_class.begin());
    if (found == symbol_of_class.end()) symbol_of_class.push_back(symbol);
  }
  const std::size_t classes = symbol_of_class.size();
  out << "inline constexpr std::size_t plausibility_class_count = " << classes << ";\n"
      << "inline constexpr std::array<std::uint8_t, 256> plausibility_class = {";
  for (const auto k : class_of) out << k << ',';
  out << "};\n\n"
      << "// The first byte of a value read as Windows-1250, by its class: round(" << plausibility_scale
      << " * log2 P(symbol)).\n"
      << "inline constexpr std::int8_t plausibility_first[plausibility_class_count] = {";
  for (std::size_t k = 0; k < classes; ++k)
    out << plausibility_score_of(exact_probability(counts, symbol_of_class[k])) << ',';
  out << "};\n\n"
      << "// A pair of bytes read as Windows-1250, at previous class * plausibility_class_count + next "
         "class:\n"
      << "// round(" << plausibility_scale << " * log2 P(next | previous)).\n"
      << "inline constexpr std::int8_t plausibility_pairs[plausibility_class_count * "
         "plausibility_class_count] = {\n";
  for (std::size_t p = 0; p < classes; ++p) {
    for (std::size_t n = 0; n < classes; ++n)
      out << plausibility_score_of(exact_probability(counts, symbol_of_class[p], symbol_of_class[n])) << ',';
    out << '\n';
  }
  out << "};\n\n";
}

void write_header(const PairCounts& counts, std::ostream& out) {
  const ByteClasses classes;
  const std::size_t class_count = classes.readings.size();
  out << "// SPDX-License-Identifier: MIT\n"
         "// Generated by detect_model_gen from Debian's fortunes-cs (README.md beside it): do not edit.\n"
         "#pragma once\n\n#include <array>\n#include <cstddef>\n#include <cstdint>\n\n"
         "#include \"detect/detect_model_shape.hpp\"\n\n"
         "namespace quelvar::detect::model {\n\n"
      << "inline constexpr std::size_t training_texts = " << counts.fortunes << ";\n"
      << "inline constexpr std::size_t training_bytes = " << counts.bytes << ";\n\n"
      << "inline constexpr std::size_t class_count = " << class_count << ";\n"
      << "inline constexpr std::array<std::uint8_t, 256> byte_class = {";
  for (const auto k : classes.of_byte) out << k << ',';
  out << "};\n\n"
      << "// The first byte of a value, by its class: round(" << score_scale
      << " * log2 P(symbol)), P half after a separator, half anywhere, for each candidate, less the best.\n"
      << "inline constexpr LaneScores first_entries[class_count] = {\n";
  for (std::size_t k = 0; k < class_count; ++k) {
    write_entry(relative_to_best([&](std::size_t i) {
                  return score_of(first_probability(counts, classes.readings[k][i]));
                }),
                out);
    out << '\n';
  }
  out << "};\n\n"
      << "// A pair of bytes, at previous class * class_count + next class: round(" << score_scale
      << " * log2 P(next | previous)) for each candidate, less the best.\n"
      << "inline constexpr LaneScores pair_entries[class_count * class_count] = {\n";
  for (std::size_t p = 0; p < class_count; ++p) {
    for (std::size_t n = 0; n < class_count; ++n) {
      write_entry(relative_to_best([&](std::size_t i) {
                    return score_of(probability(counts, classes.readings[p][i], classes.readings[n][i]));
                  }),
                  out);
    }
    out << '\n';
  }
  out << "};\n\n";
  write_plausibility(counts, out);
  out << "}  // namespace quelvar::detect::model\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: detect_model_gen FORTUNE_DIR OUTPUT_HEADER\n";
    return 2;
  }
  try {
    PairCounts counts;
    for (const auto& fortune : read_fortunes(argv[1])) {
      if (!fortune.held_out) counts.add(fortune.windows_1250);
    }
    // The training quarter of the words, names and short values, at a tenth
    // of the fortunes' weight and for the comparison of readings only: the
    // dictionary's foreign names would make the absolute model lenient.
    // In lower case: the values are mostly names, whose capitals would
    // teach the model that a capital is seldom followed by another, and
    // all-capital text would then read better as anything with small
    // letters in it.
    counts.weight = 0.1;
    for (const auto& v : read_czech_values({}, Half::training)) counts.add(lowercased(v.windows_1250), false);
    std::ofstream out(argv[2]);
    write_header(counts, out);
    out.close();
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "detect_model_gen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
