// SPDX-License-Identifier: MIT
// Evaluation of cs_detect on the fortunes of fortunes-cs held out of its
// model, beside uchardet on the encodings uchardet knows.
//
// Each held-out fortune, in Windows-1250 (iconv), is cut into values of
// several lengths and converted by cs_convert into each of the six codes. A
// value counts as right when converting it from the detected code to code 4
// gives the Windows-1250 text back; where several codes do that (a value
// without š, ť, ž reads alike in Windows-1250 and ISO 8859-2), each is right.
// A value that no code gives back (ž in code 7 reads as ľ, an ASCII '+' in
// code 1 as Č) is left out and counted.
//
//   detect_eval FORTUNE_DIR

#include <array>
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "detect/detect.hpp"
#include "detect_corpus.hpp"
#include "letters/letters.hpp"
#include "uchardet_detector.hpp"

namespace {

using quelvar::EncodingCode;

constexpr std::array<EncodingCode, 6> codes = {1, 2, 4, 5, 6, 7};

struct Bucket {
  const char* name;
  std::size_t low;
  std::size_t high;
};

constexpr std::array<Bucket, 6> buckets = {{{"0", 0, 0},
                                            {"1", 1, 1},
                                            {"2", 2, 2},
                                            {"3-5", 3, 5},
                                            {"6-20", 6, 20},
                                            {"more", 21, static_cast<std::size_t>(-1)}}};

std::size_t bucket_of(std::size_t letters) {
  std::size_t i = 0;
  while (letters > buckets[i].high) ++i;
  return i;
}

std::string convert(const std::string& s, EncodingCode source, EncodingCode target) {
  return quelvar::cs_convert_string(s, quelvar::cs_code_to_row(source), quelvar::cs_code_to_row(target));
}

std::size_t index_of(EncodingCode code) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == code) return i;
  }
  return codes.size();
}

struct Tally {
  std::size_t right = 0;
  std::size_t total = 0;
  void add(bool is_right) {
    right += is_right;
    ++total;
  }
  std::string percent() const {
    if (total == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%", 100.0 * double(right) / double(total));
    return text;
  }
};

// uchardet's names for the three codes it knows (ASCII is right where 4
// is); any other answer is wrong.
EncodingCode code_of_charset(std::string_view name) {
  if (name == "WINDOWS-1250" || name == "ASCII") return 4;
  if (name == "ISO-8859-2") return 7;
  if (name == "IBM852") return 6;
  return 0;
}

bool uchardet_knows(EncodingCode code) { return code == 4 || code == 6 || code == 7; }

struct Evaluation {
  std::size_t fortunes = 0;
  std::size_t training_fortunes = 0;
  std::array<std::size_t, codes.size()> left_out{};
  std::array<Tally, buckets.size()> detect_all{};
  std::array<Tally, buckets.size()> detect_known{};
  std::array<Tally, buckets.size()> uchardet_known{};
  std::array<std::array<std::size_t, codes.size()>, codes.size()> confusion{};
  std::array<std::size_t, codes.size()> right_by_code{};
  std::array<std::size_t, codes.size()> total_by_code{};
  std::map<std::string, std::size_t> uchardet_answers;
  Uchardet uchardet;

  void add(const std::string& text) {
    const std::size_t bucket = bucket_of(quelvar::detect::czech_letter_count(text));
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const std::string value = convert(text, 4, codes[i]);
      if (convert(value, codes[i], 4) != text) {
        ++left_out[i];
        continue;
      }
      const EncodingCode detected = quelvar::cs_detect(value);
      const bool right = convert(value, detected, 4) == text;
      detect_all[bucket].add(right);
      if (bucket != 0) {
        ++confusion[i][index_of(detected)];
        right_by_code[i] += right;
        ++total_by_code[i];
      }
      if (!uchardet_knows(codes[i])) continue;
      detect_known[bucket].add(right);
      const std::string charset = uchardet.charset(value);
      ++uchardet_answers[charset.empty() ? "(none)" : charset];
      const EncodingCode guessed = code_of_charset(charset);
      uchardet_known[bucket].add(guessed != 0 && convert(value, guessed, 4) == text);
    }
  }

  void print() const {
    std::cout << "Held-out fortunes: " << fortunes << " (the model was counted from the other "
              << training_fortunes << ")\n"
              << "Values left out because no code gives their text back, per code:";
    for (std::size_t i = 0; i < codes.size(); ++i) std::cout << ' ' << codes[i] << ": " << left_out[i];
    std::cout << "\n\nAccuracy by the number of non-ASCII letters in a value:\n\n"
              << "| non-ASCII letters | values (6 codes) | cs_detect | values (codes 4, 6, 7) | cs_detect | "
                 "uchardet |\n|---|---|---|---|---|---|\n";
    for (std::size_t b = 0; b < buckets.size(); ++b) {
      std::cout << "| " << buckets[b].name << " | " << detect_all[b].total << " | " << detect_all[b].percent()
                << " | " << detect_known[b].total << " | " << detect_known[b].percent() << " | "
                << uchardet_known[b].percent() << " |\n";
    }
    std::cout << "\nConfusion on the values with non-ASCII letters (rows: the value's code, columns: "
                 "cs_detect's answer; right also counts answers that give the same text):\n\n| code |";
    for (const auto code : codes) std::cout << ' ' << code << " |";
    std::cout << " right |\n|---|---|---|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < codes.size(); ++i) {
      std::cout << "| " << codes[i] << " |";
      for (const auto count : confusion[i]) std::cout << ' ' << count << " |";
      Tally tally{right_by_code[i], total_by_code[i]};
      std::cout << ' ' << tally.percent() << " |\n";
    }
    std::cout << "\nuchardet's answers on codes 4, 6, 7:";
    for (const auto& [name, count] : uchardet_answers) std::cout << ' ' << name << ": " << count;
    std::cout << '\n';
  }

  // The aims: 99.5 % from 3 letters on, and ahead of uchardet wherever it
  // gets any value right.
  bool aims_met() const {
    bool met = true;
    for (std::size_t b = bucket_of(3); b < buckets.size(); ++b) {
      met &= detect_all[b].total == 0 || detect_all[b].right * 1000 >= detect_all[b].total * 995;
    }
    for (std::size_t b = 1; b < buckets.size(); ++b) {
      met &=
          detect_known[b].right * uchardet_known[b].total >= uchardet_known[b].right * detect_known[b].total;
    }
    return met;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: detect_eval FORTUNE_DIR\n";
    return 2;
  }
  try {
    auto evaluation = std::make_unique<Evaluation>();
    for (const auto& fortune : quelvar::detect::read_fortunes(argv[1])) {
      if (!fortune.held_out) {
        ++evaluation->training_fortunes;
        continue;
      }
      ++evaluation->fortunes;
      for (const auto& value : quelvar::detect::cut_into_values(fortune.windows_1250)) evaluation->add(value);
    }
    evaluation->print();
    const bool met = evaluation->aims_met();
    std::cout << "\nAims (99.5 % from 3 non-ASCII letters on, ahead of uchardet in every bucket): "
              << (met ? "met" : "NOT met") << '\n';
  } catch (const std::exception& e) {
    std::cerr << "detect_eval: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
