// SPDX-License-Identifier: MIT
// cs_repair on the values a table holds: words, names, two- and three-word
// values and sentences from Debian packages other than the fortunes
// (czech_values.hpp; the model counts a quarter of them, never the report
// half), each stored in every form a table holds them. Counts,
// by kind of value and stored form: Windows-1250 values changed, and of the
// mis-encoded ones (stored bytes other than the Windows-1250 text) those
// repaired right, those changed into other wrong text and those left as
// they are. Then columns of such values mixed as a DBA meets them, repaired
// by the column's prior. And that a second repair never changes the first
// one's result.
//
//   value_eval tuning|report [COLUMN_ROWS]
// Environment: QUELVAR_MARGINS="keep,change,implausible_below,column_change,
// plausible_bonus,implausible_penalty" tries other margins (in score and
// plausibility units); QUELVAR_EVAL_SAMPLES=FORM_INDEX,
// QUELVAR_EVAL_COLUMN_SAMPLES=1 and QUELVAR_EVAL_PLAUSIBILITY=1 print what
// went wrong and how plausibility falls; REPAIR_EVAL_NO_PEERS=1 leaves the
// peers out.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "czech_values.hpp"
#include "detect/detect.hpp"
#include "detect_corpus.hpp"
#include "peers.hpp"
#include "repair/repair.hpp"
#include "uchardet_detector.hpp"

namespace {

using quelvar::Byte;
using quelvar::detect::CzechValue;
using quelvar::detect::Form;
using quelvar::detect::Kind;

// Both counts size tables that are indexed by the enum values of Form and Kind, so forms and kinds
// must list their entries in enum order. Index 0 of forms has to be Windows-1250, because the
// tables treat row 0 as the correct values.
constexpr std::size_t form_count = std::size(quelvar::detect::forms);
constexpr std::size_t kind_count = std::size(quelvar::detect::kinds);

// The pointer refers to the string's own buffer and is good only while that string lives
// unmodified.
const Byte* bytes(const std::string& s) { return reinterpret_cast<const Byte*>(s.data()); }

// Each value lands in exactly one of right, wrong and left, so the three add up to values.
// Windows-1250 values are stored as their own text and can only be left or wrong; that is why the
// tables print values - left as the number changed.
struct Outcome {
  std::size_t values = 0;  // with stored bytes other than the text (all, for Windows-1250)
  std::size_t right = 0;
  std::size_t wrong = 0;  // changed, into other text than the right one
  std::size_t left = 0;   // left as they are
  void add(const std::string& text, const std::string& stored, const std::string& repaired) {
    ++values;
    // Unchanged bytes are tested first, so a value whose stored bytes already equal its text
    // counts as left, not as right. Callers drop such values for the other forms before they get
    // here.
    if (repaired == stored) {
      ++left;
    } else if (repaired == text) {
      ++right;
    } else {
      ++wrong;
    }
  }
  void add(const Outcome& o) {
    values += o.values;
    right += o.right;
    wrong += o.wrong;
    left += o.left;
  }
};

// digits is the number of decimals: percent(1, 8, 1) gives "12.5". An empty group gives "-"
// instead of a division by zero.
std::string percent(std::size_t part, std::size_t whole, int digits = 2) {
  if (whole == 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, 100.0 * double(part) / double(whole));
  return text;
}

// Starts from the built-in margins and overwrites them in the order of the list. A list that ends
// early leaves the remaining margins at their defaults, so a six-number list keeps the built-in
// change_in_sentence, which is read as a seventh number.
quelvar::detect::Margins margins_from_environment() {
  quelvar::detect::Margins m = quelvar::detect::margins;
  if (const char* given = std::getenv("QUELVAR_MARGINS")) {
    std::istringstream in(given);
    char comma;
    in >> m.keep >> comma >> m.change >> comma >> m.implausible_below >> comma >> m.column_change >> comma >>
        m.plausible_bonus >> comma >> m.implausible_penalty >> comma >> m.change_in_sentence;
  }
  return m;
}

// value points into the vector that main reads, so that vector must outlive each Stored and must
// not grow or move its elements. Copying a Stored copies the bytes but shares the value.
struct Stored {
  const CzechValue* value;
  Form form;
  std::string bytes;
};

// Read once, before main runs, so that decisions, repairs and diagnostics in one run use the same
// margins.
const quelvar::detect::Margins margins = margins_from_environment();

// Repairs one value, on its own when column is null and otherwise with the column's prior. The
// buffer is as long as the input, so this relies on a repair never being longer than the value;
// resize then cuts it to the length reported, as when two UTF-8 bytes become one Windows-1250
// byte.
std::string repaired(const std::string& s, const quelvar::detect::Prior* column) {
  std::string out(s.size(), '\0');
  const auto d = quelvar::repair::decide_and_repair(bytes(s), s.size(), column,
                                                    reinterpret_cast<Byte*>(out.data()), margins);
  out.resize(d.length);
  return out;
}

quelvar::EncodingCode decided(const std::string& s, const quelvar::detect::Prior* column) {
  // The repaired bytes are written here only because the call needs room for them; the decided
  // code is what is kept.
  std::string out(s.size(), '\0');
  return quelvar::repair::decide_and_repair(bytes(s), s.size(), column, reinterpret_cast<Byte*>(out.data()),
                                            margins)
      .code;
}

// Gives the code's position among the candidates, which is also its index in counts, scores and
// prior. An unknown code gives candidate_codes.size(), which callers must check before indexing.
std::size_t lane_of(quelvar::EncodingCode code) {
  const auto& codes = quelvar::detect::candidate_codes;
  return static_cast<std::size_t>(std::find(codes.begin(), codes.end(), code) - codes.begin());
}

// QUELVAR_EVAL_COLUMN_WHY=1: why mis-encoded values of a column are left.
std::map<std::string, std::size_t> left_because;
void why_left(const Stored& v, const quelvar::detect::Prior& prior) {
  if (std::getenv("QUELVAR_EVAL_COLUMN_WHY") == nullptr) return;
  const Byte* s = bytes(v.bytes);
  const std::size_t n = v.bytes.size();
  // The value is decided twice, without and with the prior, so that the key shows whether the
  // column altered the decision or the value would have been left on its own too.
  const auto alone = quelvar::detect::decide_reading(s, n, nullptr, margins);
  const auto in_column = quelvar::detect::decide_reading(s, n, &prior, margins);
  const bool plausible = quelvar::detect::plausibility(s, n) >= margins.implausible_below;
  std::string key = std::string(quelvar::detect::name_of(v.form)) +
                    (plausible ? " plausible" : " implausible") + " alone " + std::to_string(alone) +
                    " column " + std::to_string(in_column);
  auto totals = quelvar::detect::reading_scores(s, n);
  // Adding the prior lane by lane makes the printed numbers include the column's influence, not
  // just the value's own scores.
  for (std::size_t i = 0; i < totals.size(); ++i) totals[i] += prior[i];
  // The count goes up before the other test, so each left value is counted even when samples are
  // off; with "2" the first three of each key are printed as well.
  if (++left_because[key] <= 3 && std::getenv("QUELVAR_EVAL_COLUMN_WHY")[0] == '2') {
    std::cout << "  " << key << ": "
              << *quelvar::detect::iconv_convert("UTF-8", "WINDOWS-1250", v.value->windows_1250)
              << " totals+prior";
    for (auto t : totals) std::cout << ' ' << t;
    std::cout << '\n';
  }
}

void print_left_because() {
  std::vector<std::pair<std::size_t, std::string>> sorted;
  // The count goes first in the pair, so the reversed sort lists the most frequent reason at the
  // top.
  for (const auto& [k, c] : left_because) sorted.push_back({c, k});
  std::sort(sorted.rbegin(), sorted.rend());
  for (const auto& [c, k] : sorted) std::cout << c << '\t' << k << '\n';
  // The map is shared by the single values and the column mixes; without this the next list would
  // include the previous one's counts.
  left_because.clear();
}

// One column: pass 1 counts the decided values by code, pass 2 repairs each
// value with that mix as its prior.
void repair_column(const std::vector<Stored>& column, Outcome& correct, Outcome& misencoded) {
  // One counter for each candidate code, filled from what cs_repair decides and not from the known
  // forms, as a real column carries no such labels.
  std::array<std::uint64_t, quelvar::detect::candidate_count> counts{};
  for (const auto& v : column) {
    // No prior exists yet, so each value is decided alone.
    const std::size_t lane = lane_of(decided(v.bytes, nullptr));
    // A value decided as something other than a candidate code has no counter and does not shape
    // the mix.
    if (lane < counts.size()) ++counts[lane];
  }
  // Built once, after the whole column has been counted, so the order of the values has no effect
  // on the repairs.
  const auto prior = quelvar::detect::prior_of_mix(quelvar::detect::mix_of_counts(counts));
  for (const auto& v : column) {
    const std::string r = repaired(v.bytes, &*prior);
    if (v.form == Form::windows_1250) {
      if (r != v.bytes && std::getenv("QUELVAR_EVAL_COLUMN_SAMPLES") != nullptr)
        std::cout << "changed in a column: "
                  << *quelvar::detect::iconv_convert("UTF-8", "WINDOWS-1250", v.bytes) << " -> "
                  << quelvar::detect::iconv_convert("UTF-8", "WINDOWS-1250", r).value_or("?")
                  << " plausibility " << quelvar::detect::plausibility(bytes(v.bytes), v.bytes.size())
                  << '\n';
      correct.add(v.value->windows_1250, v.bytes, r);
    } else if (v.bytes != v.value->windows_1250) {
      // Prints just the values turned into other wrong text; those left as they were go to
      // why_left below.
      if (r != v.bytes && r != v.value->windows_1250 && std::getenv("QUELVAR_EVAL_COLUMN_SAMPLES") != nullptr)
        std::cout << "wrong in a column: "
                  << *quelvar::detect::iconv_convert("UTF-8", "WINDOWS-1250", v.value->windows_1250) << " -> "
                  << quelvar::detect::iconv_convert("UTF-8", "WINDOWS-1250", r).value_or("?") << " stored as "
                  << quelvar::detect::name_of(v.form) << " decided " << decided(v.bytes, &*prior) << '\n';
      // A value whose stored bytes equal its Windows-1250 text, such as a plain ASCII word in
      // CP852, has nothing to repair. It is in neither outcome, though it did count towards the
      // mix in the first pass.
      misencoded.add(v.value->windows_1250, v.bytes, r);
      if (r == v.bytes) why_left(v, *prior);
    }
  }
}

// QUELVAR_EVAL_SAMPLES=FORM_INDEX: some values of that form that were not
// repaired right, with their scores, to see why.
void print_samples(const std::vector<Stored>& stored) {
  const char* wanted = std::getenv("QUELVAR_EVAL_SAMPLES");
  if (wanted == nullptr) return;
  // The variable is an index into forms, 0 being Windows-1250; text that is no number makes stoul
  // throw, which ends the run through main's handler.
  const auto form = quelvar::detect::forms[std::stoul(wanted)];
  std::size_t shown = 0;
  for (const auto& v : stored) {
    if (v.form != form || shown >= 60) continue;
    const std::string r = repaired(v.bytes, nullptr);
    // Skips the values repaired right and those that their form stores with the same bytes as
    // Windows-1250.
    if (r == v.value->windows_1250 || (form != Form::windows_1250 && v.bytes == v.value->windows_1250))
      continue;
    if (form == Form::windows_1250 && r == v.bytes) continue;
    // Wrong repairs are all eligible, but of the values merely left about one in seven is shown,
    // so that they do not use up the 60 places. Nothing here seeds random, so repeated runs pick
    // the same samples.
    if (r == v.bytes && random() % 7 != 0) continue;
    ++shown;
    const auto totals = quelvar::detect::reading_scores(bytes(v.bytes), v.bytes.size());
    std::cout << (r == v.bytes ? "left  " : "WRONG ")
              << *quelvar::detect::iconv_convert("UTF-8", "WINDOWS-1250", v.value->windows_1250) << " -> "
              << quelvar::detect::iconv_convert("UTF-8", "WINDOWS-1250", r).value_or("?") << "  plaus "
              << quelvar::detect::plausibility(bytes(v.bytes), v.bytes.size()) << " scores";
    for (const auto t : totals) std::cout << ' ' << t;
    std::cout << '\n';
  }
}

// QUELVAR_EVAL_PLAUSIBILITY=1: how many correct and how many mis-encoded
// values fall below each threshold of plausibility.
void print_plausibility(const std::vector<Stored>& stored) {
  if (std::getenv("QUELVAR_EVAL_PLAUSIBILITY") == nullptr) return;
  // The first index is 0 for correct and 1 for mis-encoded values, the second is the threshold
  // with its sign dropped, from 0 to 128.
  std::array<std::array<std::size_t, 129>, 2> below{};
  std::array<std::size_t, 2> total{};
  for (const auto& v : stored) {
    const bool correct = v.form == Form::windows_1250;
    if (!correct && v.bytes == v.value->windows_1250) continue;
    const int p = quelvar::detect::plausibility(bytes(v.bytes), v.bytes.size());
    ++total[!correct];
    // Strictly below, to match the test for implausible_below, where a value at the threshold
    // still counts as plausible. With p = -20 the columns 0 to 19 go up and 20 does not, so the
    // printed rows -8, -12 and -16 include the value.
    for (int t = 0; t <= 128; ++t) below[!correct][t] += p < -t;
  }
  for (int t = 8; t <= 128; t += 4)
    std::cout << "below " << -t << ": correct " << percent(below[0][t], total[0], 3) << " mis-encoded "
              << percent(below[1][t], total[1], 1) << '\n';
}

// QUELVAR_EVAL_SENTENCES_WHY=1 (2: with samples): why mis-encoded
// sentences are left.
void why_left_alone(const Stored& v) {
  const char* why = std::getenv("QUELVAR_EVAL_SENTENCES_WHY");
  if (why == nullptr) return;
  const Byte* s = bytes(v.bytes);
  const std::size_t n = v.bytes.size();
  // There is no column here, so a single decision is enough; the rest works as in why_left, with
  // up to four samples for each key.
  const auto alone = quelvar::detect::decide_reading(s, n, nullptr, margins);
  const bool plausible = quelvar::detect::plausibility(s, n) >= margins.implausible_below;
  const std::string key = std::string(quelvar::detect::name_of(v.form)) +
                          (plausible ? " plausible" : " implausible") + " decided " + std::to_string(alone);
  if (++left_because[key] <= 4 && why[0] == '2') {
    const auto totals = quelvar::detect::reading_scores(s, n);
    std::cout << "  " << key << ": "
              << *quelvar::detect::iconv_convert("UTF-8", "WINDOWS-1250", v.value->windows_1250) << " scores";
    for (auto t : totals) std::cout << ' ' << t;
    std::cout << '\n';
  }
}

// Repairs each value without a prior and sorts the result by kind and form. The optional
// diagnostics come first, and the reasons collected on the way are printed last, which also clears
// them before the columns are run.
void print_single_values(const std::vector<Stored>& stored) {
  print_plausibility(stored);
  print_samples(stored);
  std::array<std::array<Outcome, form_count>, kind_count> outcomes{};
  std::size_t twice = 0;
  for (const auto& v : stored) {
    const std::string r = repaired(v.bytes, nullptr);
    // Feeds the result back in and expects it unchanged. This stands before the next line's skip
    // so that it covers each stored value, including those that look the same in Windows-1250, and
    // so fits the total stored.size() printed below.
    if (repaired(r, nullptr) != r) ++twice;
    // Keeps values without damage out of the shares; they would count as left and hide how many
    // damaged ones were missed.
    if (v.form != Form::windows_1250 && v.bytes == v.value->windows_1250) continue;
    if (v.form != Form::windows_1250 && r == v.bytes && v.value->kind == Kind::sentence) why_left_alone(v);
    outcomes[static_cast<std::size_t>(v.value->kind)][static_cast<std::size_t>(v.form)].add(
        v.value->windows_1250, v.bytes, r);
  }
  std::cout << "\nSingle values, cs_repair: Windows-1250 values changed; mis-encoded values right / "
               "changed wrong / left as they are (%), and how many\n\n"
               "| stored as | words | names | 2-3 words | sentences |\n|---|---|---|---|---|\n";
  for (std::size_t f = 0; f < form_count; ++f) {
    std::cout << "| " << quelvar::detect::name_of(quelvar::detect::forms[f]) << " |";
    for (std::size_t k = 0; k < kind_count; ++k) {
      const Outcome& o = outcomes[k][f];
      // Row 0 holds correct values, where any change is a loss, so it shows one share with three
      // decimals instead of right, wrong and left.
      if (f == 0) {
        std::cout << " changed " << percent(o.values - o.left, o.values, 3) << " of " << o.values << " |";
      } else {
        std::cout << ' ' << percent(o.right, o.values, 1) << " / " << percent(o.wrong, o.values) << " / "
                  << percent(o.left, o.values, 1) << " of " << o.values << " |";
      }
    }
    std::cout << '\n';
  }
  std::cout << "\nValues a second cs_repair changes again: " << twice << " of " << stored.size() << '\n';
  print_left_because();
}

// The same values beside enca and uchardet: up to sample values of each
// kind and form (every so many), each repaired by each, in one run.
void print_peers(const std::vector<Stored>& stored, std::size_t sample) {
  // A first pass counts each kind and form, because the sampling step depends on how many there
  // are.
  std::array<std::array<std::size_t, form_count>, kind_count> cell{};
  for (const auto& v : stored)
    ++cell[static_cast<std::size_t>(v.value->kind)][static_cast<std::size_t>(v.form)];
  std::vector<const Stored*> chosen;
  std::array<std::array<std::size_t, form_count>, kind_count> seen{};
  for (const auto& v : stored) {
    const auto k = static_cast<std::size_t>(v.value->kind);
    const auto f = static_cast<std::size_t>(v.form);
    // Spreads the sample over the whole list instead of taking its start: 9000 values with a
    // sample of 3000 give step 3, so numbers 0, 3, 6 and so on are taken. A cell smaller than the
    // sample gives 0, raised to 1 so that the modulo is defined and each value is taken.
    const std::size_t step = std::max<std::size_t>(1, cell[k][f] / sample);
    // The counter stands first in the condition, so it advances for each value, also for those
    // then dropped because their bytes need no repair.
    if (seen[k][f]++ % step == 0 && (v.form == Form::windows_1250 || v.bytes != v.value->windows_1250))
      chosen.push_back(&v);
  }
  // Kept in the order of chosen, since enca's answers come back keyed by position in this list.
  std::vector<std::string> files;
  for (const auto* v : chosen) files.push_back(v->bytes);
  // The directory is emptied before the files are written, so two runs at the same time would
  // disturb each other.
  const auto enca =
      quelvar::peers::enca_answers(files, std::filesystem::temp_directory_path() / "quelvar-value-eval");
  Uchardet uchardet;
  constexpr std::size_t repairers = 3;
  std::array<std::array<std::array<Outcome, form_count>, kind_count>, repairers> outcomes{};
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const Stored& v = *chosen[i];
    const auto e = enca.find(i);
    // The order is that of the table's title: cs_repair, enca, uchardet. A value for which enca
    // gave no line gets an empty result, which the loop below replaces by the stored bytes.
    const std::array<std::optional<std::string>, repairers> results = {
        repaired(v.bytes, nullptr),
        e == enca.end() ? std::nullopt : quelvar::peers::read_by(e->second, v.bytes),
        quelvar::peers::read_by(uchardet.charset(v.bytes), v.bytes)};
    for (std::size_t r = 0; r < repairers; ++r)
      outcomes[r][static_cast<std::size_t>(v.value->kind)][static_cast<std::size_t>(v.form)].add(
          v.value->windows_1250, v.bytes, results[r].value_or(v.bytes));
  }
  std::cout
      << "\nBeside enca and uchardet, on up to " << sample
      << " values of each kind and form (a peer's answer that names no charset iconv reads the value in "
         "counts as leaving it): Windows-1250 changed, others right (%), cs_repair / enca / uchardet\n\n"
         "| stored as | words | names | 2-3 words | sentences |\n|---|---|---|---|---|\n";
  for (std::size_t f = 0; f < form_count; ++f) {
    std::cout << "| " << quelvar::detect::name_of(quelvar::detect::forms[f]) << " |";
    for (std::size_t k = 0; k < kind_count; ++k) {
      for (std::size_t r = 0; r < repairers; ++r) {
        const Outcome& o = outcomes[r][k][f];
        std::cout << (r == 0 ? " " : " / ")
                  << (f == 0 ? percent(o.values - o.left, o.values, 2) : percent(o.right, o.values, 1));
      }
      // Each repairer is given the same values, so the first one's count serves for the three.
      std::cout << " (" << outcomes[0][k][f].values << ") |";
    }
    std::cout << '\n';
  }
}

// Columns of short values (words, names, 2-3 words): 90 % Windows-1250 with
// 10 % of one other form, and five forms in equal parts.
void print_columns(const std::vector<Stored>& stored, std::size_t rows) {
  // Holds pointers into stored, grouped by form, so that a draw picks evenly among the short
  // values of that form.
  std::vector<std::vector<const Stored*>> by_form(form_count);
  for (const auto& v : stored) {
    if (v.value->kind != Kind::sentence) by_form[static_cast<std::size_t>(v.form)].push_back(&v);
  }
  // The fixed seed gives the same columns on each run over the same values. The mixes share one
  // generator, so adding or reordering a mix alters the draws of those after it.
  std::mt19937_64 random(20270104);
  // Draws with replacement and returns a copy, so a value can occur more than once in a column.
  const auto draw = [&](Form form) {
    return *by_form[static_cast<std::size_t>(form)]
                   [random() % by_form[static_cast<std::size_t>(form)].size()];
  };
  // Sums ten columns of one mix into one table row. Each column is repaired with its own prior;
  // only the outcomes are added up.
  const auto run = [&](const char* title, const std::vector<std::pair<Form, std::size_t>>& shares) {
    Outcome correct;
    Outcome misencoded;
    for (int column = 0; column < 10; ++column) {
      std::vector<Stored> values;
      for (const auto& [form, share] : shares) {
        // Whole-number arithmetic: 10000 rows with a share of 10 give 1000 values, while 25 rows
        // give 2, so small columns can come out shorter than rows.
        for (std::size_t i = 0; i < rows * share / 100; ++i) values.push_back(draw(form));
      }
      repair_column(values, correct, misencoded);
    }
    std::cout << "| " << title << " | " << percent(correct.values - correct.left, correct.values, 3) << " of "
              << correct.values << " | " << percent(misencoded.right, misencoded.values) << " | "
              << percent(misencoded.wrong, misencoded.values) << " | "
              << percent(misencoded.left, misencoded.values) << " | " << misencoded.values << " |\n";
    print_left_because();
  };
  std::cout << "\nColumns of " << rows
            << " short values (ten of each mix), repaired by the column's prior:\n\n"
               "| column | Windows-1250 changed | mis-encoded right | wrong | left | mis-encoded |\n"
               "|---|---|---|---|---|---|\n";
  // Starts at 1 because form 0 is Windows-1250 itself, the other 90 % of each of these mixes.
  for (std::size_t f = 1; f < form_count; ++f) {
    const std::string title =
        std::string("90 % Windows-1250, 10 % ") + quelvar::detect::name_of(quelvar::detect::forms[f]);
    run(title.c_str(), {{Form::windows_1250, 90}, {quelvar::detect::forms[f], 10}});
  }
  run("five forms, 20 % each", {{Form::windows_1250, 20},
                                {Form::cp852, 20},
                                {Form::iso_8859_2, 20},
                                {Form::utf_8, 20},
                                {Form::kamenicky, 20}});
}

}  // namespace

int main(int argc, char** argv) {
  // Only the two exact words are accepted; a mistyped half ends with 2 instead of quietly running
  // the other one.
  if (argc < 2 || (std::string(argv[1]) != "tuning" && std::string(argv[1]) != "report")) {
    std::cerr << "usage: value_eval tuning|report [COLUMN_ROWS]\n";
    return 2;
  }
  try {
    const auto half =
        std::string(argv[1]) == "tuning" ? quelvar::detect::Half::tuning : quelvar::detect::Half::report;
    const std::size_t rows = argc > 2 ? std::stoul(argv[2]) : 10000;
    // Must stay alive and unchanged until the last table is printed, as each Stored points into
    // it.
    const auto values = quelvar::detect::read_czech_values({}, half);
    std::vector<Stored> stored;
    for (const auto& v : values) {
      for (const Form form : quelvar::detect::forms) {
        // A form that cannot hold the text gives nothing and is skipped, so the forms can have
        // different numbers of values.
        if (auto s = quelvar::detect::stored_as(v.windows_1250, form))
          stored.push_back({&v, form, std::move(*s)});
      }
    }
    std::cout << "Values (" << argv[1] << " half): " << values.size() << "; stored forms: " << stored.size()
              << '\n';
    print_single_values(stored);
    print_columns(stored, rows);
    // REPAIR_EVAL_NO_PEERS=1, as for repair_eval: cs_repair alone.
    if (half == quelvar::detect::Half::report && std::getenv("REPAIR_EVAL_NO_PEERS") == nullptr)
      print_peers(stored, 3000);
  } catch (const std::exception& e) {
    std::cerr << "value_eval: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
