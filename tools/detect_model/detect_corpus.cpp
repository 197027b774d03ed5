// SPDX-License-Identifier: MIT
#include "detect_corpus.hpp"

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "letters/letter_table.hpp"

namespace quelvar::detect {

namespace {

// Owns one iconv descriptor for its whole life. Copying is deleted because two owners would close
// the same descriptor, and calls must not overlap because the descriptor carries conversion state.
class ToWindows1250 {
 public:
  ToWindows1250() : cd_(iconv_open("WINDOWS-1250", "UTF-8")) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no WINDOWS-1250");
  }
  ~ToWindows1250() { iconv_close(cd_); }
  ToWindows1250(const ToWindows1250&) = delete;
  ToWindows1250& operator=(const ToWindows1250&) = delete;

  // Nothing where the text has a character Windows-1250 lacks.
  std::optional<std::string> operator()(const std::string& utf8) const {
    // The input's size is enough: each Windows-1250 character is one byte and takes at least one
    // byte in UTF-8.
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size();
    char* to = out.data();
    std::size_t out_left = out.size();
    // Puts the shared descriptor back in its initial state, so an earlier conversion that stopped
    // midway cannot affect this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &in, &in_left, &to, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
    // Cuts off the unused tail: "Č" is two bytes in and one out, so out_left is 1 and one byte
    // remains.
    out.resize(out.size() - out_left);
    return out;
  }

 private:
  iconv_t cd_;
};

// The result is a view into the caller's line, valid only until that line is changed or read over.
std::string_view trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

bool is_attribution(std::string_view line) { return line.starts_with("--"); }

// A fortune file: texts separated by lines of one '%'.
std::vector<std::string> fortune_texts(std::istream& file) {
  std::vector<std::string> texts;
  std::string text;
  std::string line;
  const auto finish = [&] {
    // Empty texts are dropped, so a leading '%' or two in a row make no fortune.
    if (!text.empty()) texts.push_back(text);
    text.clear();
  };
  while (std::getline(file, line)) {
    const auto content = trimmed(line);
    if (content == "%") {
      finish();
    } else if (!content.empty() && !is_attribution(content)) {
      if (!text.empty()) text += ' ';
      text += content;
    }
  }
  // The last text needs no '%' after it; the end of the file closes it too.
  finish();
  return texts;
}

bool is_czech_fortune_file(const std::filesystem::directory_entry& entry) {
  // is_regular_file follows links, so a link to a file needs its own test. Files with an
  // extension, such as the .dat indexes of strfile, are refused below.
  if (!entry.is_regular_file() || entry.is_symlink()) return false;
  const auto name = entry.path().filename().string();
  return entry.path().extension().empty() && name != "klasik-sk";
}

}  // namespace

std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : text) {
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed. Any change
    // to the hash would move texts between the parts, and the multiplication is meant to wrap at
    // 64 bits.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  return hash;
}

std::optional<std::string> to_windows_1250(const std::string& utf8) {
  // Opened on the first call and shared by every later one, which is why callers must keep to one
  // thread at a time.
  static const ToWindows1250 convert;
  return convert(utf8);
}

bool is_held_out(std::string_view utf8_text) { return fnv1a(utf8_text) % 4 == 0; }

std::vector<Fortune> read_fortunes(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (is_czech_fortune_file(entry)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) throw std::runtime_error("no fortune files in " + dir.string());

  std::vector<Fortune> fortunes;
  for (const auto& path : files) {
    std::ifstream file(path, std::ios::binary);
    for (const auto& text : fortune_texts(file)) {
      // The side is chosen by the hash of the UTF-8 text, not of the converted bytes.
      if (auto converted = to_windows_1250(text))
        fortunes.push_back({std::move(*converted), is_held_out(text)});
    }
  }
  return fortunes;
}

std::vector<std::string> cut_into_values(const std::string& text) {
  std::vector<std::string> values;
  // Each length cuts the text afresh from its start. A text of 20 bytes gives two pieces of 8, one
  // of 16 and then the whole, four values in all. One byte is one character in Windows-1250, so no
  // cut splits a letter.
  for (const std::size_t length : {8, 16, 32, 64, 128}) {
    for (std::size_t start = 0; start + length <= text.size(); start += length) {
      values.push_back(text.substr(start, length));
    }
  }
  values.push_back(text);
  return values;
}

std::vector<std::string> cut_into_pieces(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t length = 8;
  for (std::size_t start = 0; start + length <= text.size(); start += length) {
    pieces.push_back(text.substr(start, length));
    length = length == 40 ? 8 : length + 1;
  }
  return pieces;
}

const char* name_of(Form form) {
  switch (form) {
    case Form::windows_1250:
      return "Windows-1250";
    case Form::cp852:
      return "CP852";
    case Form::iso_8859_2:
      return "ISO 8859-2";
    case Form::kamenicky:
      return "Kamenický";
    case Form::utf_8:
      return "UTF-8";
    case Form::code_1:
      return "code 1";
    case Form::code_2:
      return "code 2";
  }
  return "?";
}

std::optional<std::string> iconv_convert(const char* to, const char* from, const std::string& s) {
  const iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Room for four bytes per input byte; a Windows-1250 character takes at most three in UTF-8.
  std::string out(4 * s.size() + 4, '\0');
  char* in = const_cast<char*>(s.data());
  std::size_t in_left = s.size();
  char* at = out.data();
  std::size_t out_left = out.size();
  const bool done = iconv(cd, &in, &in_left, &at, &out_left) != static_cast<std::size_t>(-1);
  // Closed before the result is looked at, so a refused conversion releases the descriptor as
  // well.
  iconv_close(cd);
  if (!done) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}

namespace {

// Maps each byte from the default row to the code's row, then maps the result back and compares.
// If a single byte does not return to itself, the whole value is refused: with code 1, Á is
// written as '-', which does not come back as Á.
std::optional<std::string> through_letter_table(const std::string& text, EncodingCode code) {
  std::string value = text;
  for (auto& c : value)
    c = static_cast<char>(search_convert_char(static_cast<Byte>(c), default_row, cs_code_to_row(code)));
  std::string back = value;
  for (auto& c : back)
    c = static_cast<char>(search_convert_char(static_cast<Byte>(c), cs_code_to_row(code), default_row));
  if (back != text) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> stored_as(const std::string& windows_1250, Form form) {
  switch (form) {
    case Form::windows_1250:
      return windows_1250;
    case Form::cp852:
      return iconv_convert("CP852", "WINDOWS-1250", windows_1250);
    case Form::iso_8859_2:
      return iconv_convert("ISO-8859-2", "WINDOWS-1250", windows_1250);
    case Form::utf_8:
      return iconv_convert("UTF-8", "WINDOWS-1250", windows_1250);
    case Form::kamenicky:
      return through_letter_table(windows_1250, 5);
    case Form::code_1:
      return through_letter_table(windows_1250, 1);
    case Form::code_2:
      return through_letter_table(windows_1250, 2);
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return std::nullopt;
}

std::size_t czech_letter_count(std::string_view text) {
  std::size_t count = 0;
  // The comparison adds 1 for a byte that has a column in the default row and 0 for the others.
  for (const char c : text) count += find_column(static_cast<Byte>(c), default_row) != no_column;
  return count;
}

}  // namespace quelvar::detect
