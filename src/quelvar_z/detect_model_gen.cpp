// Build-time generator of the detector's model: counts, over the fortunes
// of fortunes-cs that are not held out, how often each symbol follows each
// other in Windows-1250 text, and writes the log-probabilities as integer
// constants into a header.
//
//   detect_model_gen FORTUNE_DIR OUTPUT_HEADER
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>

#include "detect_corpus.hpp"
#include "detect_model_shape.hpp"
#include "detect_symbols.hpp"

namespace {

using namespace quelvar::detect;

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
  std::size_t fortunes = 0;
  std::size_t bytes = 0;

  void add(Symbol previous, Symbol next) {
    singles[next] += 1;
    pairs[previous][next] += 1;
    folded_pairs[folded(previous)][folded(next)] += 1;
    const auto previous_case = static_cast<std::size_t>(case_of(previous));
    after_case[previous_case][next] += 1;
    folded_after_case[previous_case][folded(next)] += 1;
  }

  void add(const std::string& text) {
    Symbol previous = separator;
    for (const char c : text) {
      const Symbol next = windows_1250_symbols[static_cast<unsigned char>(c)];
      add(previous, next);
      previous = next;
    }
    add(previous, separator);
    ++fortunes;
    bytes += text.size();
  }
};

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

PairScore score_of(double probability) {
  return static_cast<PairScore>(std::lround(score_scale * std::log2(probability)));
}

void write_header(const PairCounts& counts, std::ostream& out) {
  out << "// Generated at build time by detect_model_gen from fortunes-cs: do not edit.\n"
         "#pragma once\n\n#include <array>\n#include <cstddef>\n#include <cstdint>\n\n"
         "#include \"detect_model_shape.hpp\"\n\n"
         "namespace quelvar::detect::model {\n\n"
      << "inline constexpr std::size_t training_fortunes = " << counts.fortunes << ";\n"
      << "inline constexpr std::size_t training_bytes = " << counts.bytes << ";\n\n"
      << "// round(" << score_scale << " * log2 P(first symbol)).\n"
      << "inline constexpr std::array<PairScore, symbol_count> first_scores = {\n   ";
  for (Symbol next = 0; next < symbol_count; ++next) out << ' ' << score_of(probability(counts, next)) << ',';
  out << "\n};\n\n"
      << "// round(" << score_scale << " * log2 P(next | previous)), previous * symbol_count + next.\n"
      << "inline constexpr std::array<PairScore, symbol_count * symbol_count> pair_scores = {\n";
  for (Symbol previous = 0; previous < symbol_count; ++previous) {
    out << "   ";
    for (Symbol next = 0; next < symbol_count; ++next) {
      out << ' ' << score_of(probability(counts, previous, next)) << ',';
    }
    out << '\n';
  }
  out << "};\n\n}  // namespace quelvar::detect::model\n";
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
