// SPDX-License-Identifier: MIT
#include "czech_values.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "detect_corpus.hpp"

namespace quelvar::detect {

namespace {

// Throws instead of handing back a stream that is not open, since the readers' getline loops would
// otherwise take a missing file for an empty one and quietly give no values.
std::ifstream open(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string() + " (scripts/install-deps.sh detect)");
  return file;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A space is dropped when the last character written is also a space, so "a   b" becomes "a b".
// Tabs and other white space stay as they are.
std::string single_spaced(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (const char c : s) {
    if (c != ' ' || out.empty() || out.back() != ' ') out.push_back(c);
  }
  return out;
}

std::size_t word_count(const std::string& s) {
  std::istringstream words(s);
  std::size_t count = 0;
  for (std::string w; words >> w;) ++count;
  return count;
}

bool begins_with_capital(const std::string& utf8) {
  if (utf8.empty()) return false;
  const auto c = static_cast<unsigned char>(utf8[0]);
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  // Two bytes are enough for any accented Czech letter in UTF-8. A longer character is cut short
  // here, iconv refuses it, and the answer is false.
  const auto windows_1250 = to_windows_1250(utf8.substr(0, std::min<std::size_t>(utf8.size(), 2)));
  if (!windows_1250 || windows_1250->empty()) return false;
  const auto b = static_cast<unsigned char>((*windows_1250)[0]);
  // Capitals fill 0xC0 to 0xDE except 0xD7, the multiplication sign. Š, Ť and Ž lie apart at 0x8A,
  // 0x8D and 0x8E. Č, for example, arrives as C4 8C and becomes 0xC8, which is in the range.
  return (b >= 0xC0 && b <= 0xDE && b != 0xD7) || b == 0x8A || b == 0x8D || b == 0x8E;
}

class Collector {
 public:
  explicit Collector(std::optional<Half> half) : half_(half) {}

  void add(const std::string& utf8, Kind kind) {
    const std::string text = trimmed(utf8);
    // The part is chosen from the trimmed UTF-8 text, so surrounding blanks cannot move a value.
    // Insertion comes last: texts of other parts are never remembered, and a repeated text keeps
    // the kind it was first added with.
    if (text.empty() || (half_ && half_of(text) != *half_) || !seen_.insert(text).second) return;
    if (auto windows_1250 = to_windows_1250(text)) values_.push_back({std::move(*windows_1250), kind});
  }

  // Moves the values out but leaves seen_ filled, so it belongs after the last add.
  std::vector<CzechValue> take() { return std::move(values_); }

 private:
  std::optional<Half> half_;
  std::set<std::string> seen_;
  std::vector<CzechValue> values_;
};

void read_hunspell(const std::filesystem::path& path, Collector& values) {
  auto file = open(path);
  std::string line;
  std::getline(file, line);  // the number of entries
  while (std::getline(file, line)) {
    // Without a '/', find gives npos and substr keeps the whole line; "hrad/ABC" gives "hrad".
    const std::string stem = line.substr(0, line.find('/'));
    if (stem.find_first_of("0123456789.") != std::string::npos) continue;
    values.add(stem, begins_with_capital(stem) ? Kind::name : Kind::word);
  }
}

// Lines "term|count", then lines "(part of speech)|synonym|synonym...".
void read_mythes(const std::filesystem::path& path, Collector& values) {
  auto file = open(path);
  std::string line;
  std::getline(file, line);  // the encoding
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    // Both sorts of line go through the same filter. In "starý dům|2" the first field has two
    // words and is kept, while the count is dropped for its digit, as a part of speech is for its
    // bracket.
    for (std::string field; std::getline(fields, field, '|');) {
      field = trimmed(field);
      if (field.empty() || field.front() == '(' || field.find_first_of("0123456789();") != std::string::npos)
        continue;
      const std::size_t words = word_count(field);
      if (words >= 2 && words <= 3) values.add(field, Kind::phrase);
    }
  }
}

std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  char chunk[65536];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
  pclose(pipe);
  return output;
}

// A manual page's paragraphs as groff sets them, one line each, cut into
// sentences at ". ".
void read_manual_page(const std::filesystem::path& path, Collector& values) {
  const std::string text =
      run("zcat '" + path.string() + "' | groff -K utf8 -man -Tutf8 -rLL=2000m -rHY=0 -P-cbou 2>/dev/null");
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line = trimmed(line);
    std::size_t start = 0;
    while (start < line.size()) {
      std::size_t end = line.find(". ", start);
      // Keeps the full stop and leaves the space to the next piece, where trimming removes it. The
      // end is always past start, so the loop advances.
      end = end == std::string::npos ? line.size() : end + 1;
      const std::string sentence = single_spaced(trimmed(line.substr(start, end - start)));
      // The limits count UTF-8 bytes, so an accented letter counts twice.
      if (sentence.size() >= 20 && sentence.size() <= 300) values.add(sentence, Kind::sentence);
      start = end;
    }
  }
}

void read_manual_pages(const std::filesystem::path& dir, Collector& values) {
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file() && entry.path().extension() == ".gz") pages.push_back(entry.path());
  }
  if (pages.empty()) throw std::runtime_error("no manual pages in " + dir.string());
  // Directory iteration has no fixed order; sorting keeps the order of the values the same from
  // run to run.
  std::sort(pages.begin(), pages.end());
  for (const auto& page : pages) read_manual_page(page, values);
}

}  // namespace

const char* name_of(Kind kind) {
  switch (kind) {
    case Kind::word:
      return "words";
    case Kind::name:
      return "names";
    case Kind::phrase:
      return "2-3 words";
    case Kind::sentence:
      return "sentences";
  }
  return "?";
}

Half half_of(std::string_view utf8_text) {
  const std::uint64_t hash = fnv1a(utf8_text);
  // Odd hashes are half of all, and the even ones split by the next bit: 7 goes to report, 8 to
  // training and 6 to tuning.
  if (hash % 2 == 1) return Half::report;
  return hash % 4 == 0 ? Half::training : Half::tuning;
}

std::vector<CzechValue> read_czech_values(const ValueSources& sources, std::optional<Half> half) {
  Collector values(half);
  // All three readers fill one collector, so their order decides the kind of a text found in
  // several sources: a phrase from mythes stays a phrase when a manual page repeats it.
  read_hunspell(sources.hunspell_dic, values);
  read_mythes(sources.mythes_dat, values);
  read_manual_pages(sources.man_dir, values);
  return values.take();
}

}  // namespace quelvar::detect
