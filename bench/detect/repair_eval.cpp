// SPDX-License-Identifier: MIT
// Evaluation of cs_repair on the fortunes of fortunes-cs held out of
// cs_detect's model, beside Debian's enca (-L czech -e), uchardet and
// charset_normalizer on the same values in the same run.
//
// Each held-out fortune, in Windows-1250, is cut into pieces of 8 to 40
// bytes and kept whole, and each value is stored in every form a table holds
// (stored_as). A repair is right when it gives the Windows-1250 text; for a
// peer, that is the value converted by iconv from the charset it names (for
// Kamenický, which iconv lacks, through the letter table).
//
//   repair_eval FORTUNE_DIR WORK_DIR

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "detect_corpus.hpp"
#include "letters/letters.hpp"
#include "peers.hpp"
#include "repair/repair.hpp"
#include "uchardet_detector.hpp"

namespace {

using quelvar::detect::Form;
using quelvar::peers::answers_by_value;
using quelvar::peers::read_by;
using quelvar::peers::run;

// A Form's numeric value also serves as the index into the per-form tables, so forms[f] must be
// the form whose value is f; reordering one without the other would print results under the wrong
// name.
constexpr std::size_t form_count = std::size(quelvar::detect::forms);
// Shape, Letters and Repairer are unscoped so that their values index tallies directly; a new
// enumerator needs a wider dimension there.
enum Shape { piece, sentence };
enum Letters { none, one, several };
// ours must stay 0, since the peers are walked from 1 and the printed counts come from row 0;
// repairer_names keeps the same order.
enum Repairer { ours, by_enca, by_uchardet, by_charset_normalizer };
constexpr std::size_t repairer_count = 4;
constexpr const char* repairer_names[] = {"cs_repair", "enca", "uchardet", "charset_normalizer"};

struct Value {
  std::string text;  // Windows-1250
  std::string stored;
  Form form;
  Shape shape;
  // Counted on the Windows-1250 text, not on the stored bytes, so one text falls into the same
  // class in each form.
  Letters letters;
};

struct Tally {
  std::size_t right = 0;
  std::size_t total = 0;
  std::string percent() const {
    if (total == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 100.0 * double(right) / double(total));
    return text;
  }
};

Letters letters_of(const std::string& text) {
  const std::size_t n = quelvar::detect::czech_letter_count(text);
  return n == 0 ? none : n == 1 ? one : several;
}

// Turns "4a6f" into the two bytes "Jo"; the bound i + 1 < size drops an odd last digit.
std::string from_hex(const std::string& h) {
  std::string out;
  for (std::size_t i = 0; i + 1 < h.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16)));
  return out;
}

}  // namespace

// Builds the list of values, lets the peers answer for them as files, then scores the repairers
// value by value and prints the tables. Unmet aims still exit with 0; 2 means wrong usage and 1 an
// exception.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: repair_eval FORTUNE_DIR WORK_DIR\n";
    return 2;
  }
  try {
    std::vector<Value> values;
    std::size_t fortunes = 0;
    std::array<std::size_t, form_count> left_out{};
    for (const auto& fortune : quelvar::detect::read_fortunes(argv[1])) {
      if (!fortune.held_out) continue;
      ++fortunes;
      std::vector<std::pair<std::string, Shape>> texts;
      for (auto& p : quelvar::detect::cut_into_pieces(fortune.windows_1250)) texts.emplace_back(p, piece);
      texts.emplace_back(fortune.windows_1250, sentence);
      for (const auto& [text, shape] : texts) {
        for (std::size_t f = 0; f < form_count; ++f) {
          const Form form = quelvar::detect::forms[f];
          auto stored = quelvar::detect::stored_as(text, form);
          if (!stored) {
            ++left_out[f];
            continue;
          }
          // A value's position in this vector becomes its file name and the key of the peers'
          // answers, so the vector must not be reordered after this.
          values.push_back({text, *stored, form, shape, letters_of(text)});
        }
      }
    }

    // The peers read files: one per value.
    const std::filesystem::path work = std::filesystem::path(argv[2]) / "values";
    // Files of an earlier, longer run would otherwise be answered too. Only the "values" directory
    // below WORK_DIR is emptied.
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    for (std::size_t i = 0; i < values.size() && std::getenv("REPAIR_EVAL_NO_PEERS") == nullptr; ++i) {
      std::ofstream(work / std::to_string(i), std::ios::binary) << values[i].stored;
    }
    // The order in which ls -f lists the files does not matter, because each answer is matched by
    // its file name; grep drops the entries "." and "..".
    const std::string list = "cd " + work.string() + " && ls -f | grep -v '^\\.' | ";
    // REPAIR_EVAL_NO_PEERS=1: cs_repair alone, in seconds.
    const bool peers = std::getenv("REPAIR_EVAL_NO_PEERS") == nullptr;
    // The trailing true makes the shell return 0, since run throws on a non-zero status and one
    // value that enca fails on would end the evaluation.
    const auto enca_answers = peers
                                  ? answers_by_value(run(list + "xargs -n 2000 enca -L czech -e; true"), ':')
                                  : std::map<std::size_t, std::string>{};
    // The script separates number and answer by a space, not a colon, and its failure does end the
    // run, as no true follows it.
    const auto normalizer_answers =
        peers
            ? answers_by_value(run(list + "/usr/bin/python3 " + std::string(QUELVAR_NORMALIZER_SCRIPT)), ' ')
            : std::map<std::size_t, std::string>{};
    Uchardet detector;

    // [repairer][form][shape][letters]
    std::array<std::array<std::array<std::array<Tally, 3>, 2>, form_count>, repairer_count> tallies{};
    Tally windows_1250_changed;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const Value& v = values[i];
      // An empty optional means that the repairer gave no usable answer, which is kept apart from
      // an empty text.
      std::array<std::optional<std::string>, repairer_count> repaired;
      repaired[ours] = quelvar::cs_repair_string(v.stored);
      const auto e = enca_answers.find(i);
      repaired[by_enca] = e == enca_answers.end() ? std::nullopt : read_by(e->second, v.stored);
      if (peers) repaired[by_uchardet] = read_by(detector.charset(v.stored), v.stored);
      const auto c = normalizer_answers.find(i);
      // The script's answer is the repaired text in hex; "=" stands for an empty text and "-"
      // leaves the optional empty.
      if (c != normalizer_answers.end() && c->second != "-")
        repaired[by_charset_normalizer] = c->second == "=" ? std::string() : from_hex(c->second);
      const auto f = static_cast<std::size_t>(v.form);
      for (std::size_t r = 0; r < repairer_count; ++r) {
        Tally& t = tallies[r][f][v.shape][v.letters];
        // No answer counts as wrong but still enters the total, so the repairers share the same
        // total in each cell.
        t.right += repaired[r] && *repaired[r] == v.text;
        ++t.total;
      }
      if (v.form == Form::windows_1250) {
        // In this tally right counts the values that cs_repair altered, so a low number is the
        // good result.
        windows_1250_changed.right += *repaired[ours] != v.stored;
        ++windows_1250_changed.total;
      }
    }

    std::cout << "Held-out fortunes: " << fortunes << "; values: " << values.size()
              << "; left out (the form cannot hold the text):";
    for (std::size_t f = 0; f < form_count; ++f)
      std::cout << ' ' << quelvar::detect::name_of(quelvar::detect::forms[f]) << ' ' << left_out[f];
    const auto table = [&](Letters letters, const char* title) {
      std::cout << "\n\n" << title << " (pieces of 8-40 bytes / whole sentences, % right):\n\n| stored as |";
      for (const auto* name : repairer_names) std::cout << ' ' << name << " |";
      std::cout << "\n|---|---|---|---|---|\n";
      for (std::size_t f = 0; f < form_count; ++f) {
        std::cout << "| " << quelvar::detect::name_of(quelvar::detect::forms[f]) << " |";
        for (std::size_t r = 0; r < repairer_count; ++r)
          std::cout << ' ' << tallies[r][f][piece][letters].percent() << " / "
                    << tallies[r][f][sentence][letters].percent() << " |";
        std::cout << " (" << tallies[0][f][piece][letters].total << " / "
                  << tallies[0][f][sentence][letters].total << ")\n";
      }
    };
    table(several, "Values with two or more letters with diacritics");
    table(one, "Values with one letter with diacritics");
    table(none, "Values with no letter with diacritics");
    std::cout << "\nWindows-1250 values cs_repair changed: " << windows_1250_changed.right << " of "
              << windows_1250_changed.total << '\n';

    // Whole numbers avoid rounding at the limit: of 5000 values, 5 changed ones pass (5000 <=
    // 5000) and 6 do not (6000 > 5000).
    bool met = windows_1250_changed.right * 1000 <= windows_1250_changed.total;
    for (std::size_t f = 0; f < form_count; ++f) {
      for (const Shape shape : {piece, sentence}) {
        const Tally& t = tallies[ours][f][shape][several];
        // Of 200 values 198 are enough (19800 >= 19800) and 197 are not; a cell without values
        // passes, as 0 >= 0.
        met &= t.right * 100 >= t.total * 99;
        for (std::size_t r = 1; r < repairer_count; ++r) {
          const Tally& p = tallies[r][f][shape][several];
          // The two shares are compared by cross-multiplying, without division, and a tie passes.
          // With the peers switched off their right counts are 0, so this test holds in each cell.
          met &= t.right * p.total >= p.right * t.total;
        }
      }
    }
    std::cout << "Aims (99 % right in every form for two or more letters, at most 0.1 % of Windows-1250 "
                 "values changed, ahead of every peer): "
              << (met ? "met" : "NOT met") << '\n';
  } catch (const std::exception& e) {
    std::cerr << "repair_eval: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
