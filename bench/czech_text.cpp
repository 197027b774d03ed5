// SPDX-License-Identifier: MIT
#include "czech_text.hpp"

#include <iconv.h>

#include <array>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace quelvar::bench {

namespace {

// Every one of the 32 letters, both cases, among plain words and punctuation.
constexpr std::array<std::string_view, 48> words_utf8 = {
    "Příliš", "žluťoučký", "kůň",     "úpěl", "ďábelské", "ódy",      "Čechy",  "řeka",
    "Šumava", "Ťapka",     "Ďáblice", "Éra",  "Ústí",     "Ľubomír",  "ľad",    "Ňadra",
    "Óda",    "ÍČO",       "TÝDEN",   "DŮM",  "NĚCO",     "Žatec",    "Říjen",  "a",
    "v",      "se",        "na",      "je",   "to",       "že",       "s",      "z",
    "do",     "by",        "pro",     "jako", "text",     "data",     "2024,",  "obec.",
    "město,", "nábřeží",   "měšťan",  "dítě", "kyvadlo",  "hospoda.", "úterý,", "(pozn.)",
};

std::string utf8_to_windows_1250(std::string_view utf8) {
  iconv_t cd = iconv_open("WINDOWS-1250", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: no WINDOWS-1250");
  // Windows-1250 takes one byte per character and UTF-8 at least one, so the input's size is
  // enough room for the output.
  std::string out(utf8.size(), '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* dst = out.data();
  std::size_t out_left = out.size();
  const std::size_t done = iconv(cd, &in, &in_left, &dst, &out_left);
  // Closed before the result is checked, so the throw below does not leak the descriptor.
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || in_left != 0) throw std::runtime_error("iconv failed");
  // Drops the unused tail: "kůň" is 5 bytes in UTF-8, 2 stay unused, and 3 remain.
  out.resize(out.size() - out_left);
  return out;
}

// Converts the list on the first call and keeps it, so iconv does not run again for each word
// drawn.
const std::vector<std::string>& words() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> converted;
    for (std::string_view word : words_utf8) converted.push_back(utf8_to_windows_1250(word));
    return converted;
  }();
  return list;
}

// splitmix64: small, fast and the same everywhere.
std::uint64_t next_random(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::string running_text(std::size_t size, std::uint64_t& state) {
  std::string text;
  // The last word may run past size by at most 9 bytes (a space and a 9-byte word from size - 1),
  // so 16 spare bytes prevent a reallocation.
  text.reserve(size + 16);
  while (text.size() < size) {
    if (!text.empty()) text += ' ';
    text += words()[next_random(state) % words().size()];
  }
  // Cuts the last word to fit. With one byte per character, the cut cannot split a letter.
  text.resize(size);
  return text;
}

}  // namespace

std::string czech_text(std::size_t size, std::uint64_t seed) {
  std::uint64_t state = seed;
  return running_text(size, state);
}

// span_ counts the possible lengths: 10 to 20 gives 11, so offsets run from 0 to 10. max_length
// must not be below min_length, and min_length must be at least 1, because next() reads the row's
// last byte.
CzechRows::CzechRows(std::size_t min_length, std::size_t max_length, std::uint64_t seed)
    : min_length_(min_length), span_(max_length - min_length + 1), state_(seed) {}

// One draw sets the length and the following ones pick the words, all from state_, so a row
// depends on how many were drawn before it.
std::string CzechRows::next() {
  const std::size_t length = min_length_ + next_random(state_) % span_;
  std::string row = running_text(length, state_);
  // A row never ends in a space: trailing blanks would be trimmed by no one,
  // but they make the data look padded.
  if (row.back() == ' ') row.back() = '.';
  return row;
}

}  // namespace quelvar::bench
