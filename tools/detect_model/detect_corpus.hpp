// SPDX-License-Identifier: MIT
// Czech sentences from Debian's fortunes-cs, in Windows-1250: the text the
// detector's model is counted from at build time, and the text it is
// evaluated and tested on. A fortune goes to one side or the other by a hash
// of its text, so the two never share a sentence. Build and test code only:
// the module reads no file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvar::detect {

struct Fortune {
  std::string windows_1250;  // lines joined by single spaces, attributions left out
  bool held_out = false;
};

// UTF-8 text in Windows-1250 (glibc iconv); nothing where a character has
// no Windows-1250 byte. One thread at a time.
std::optional<std::string> to_windows_1250(const std::string& utf8);

// One in four fortunes is held out of the model.
bool is_held_out(std::string_view utf8_text);

// Every fortune of the Czech files of DIR (Debian: /usr/share/games/fortunes/cs),
// in file name order. The Slovak file is left out, and so is a fortune that
// Windows-1250 cannot spell.
std::vector<Fortune> read_fortunes(const std::filesystem::path& dir);

// The values a fortune is cut into for the evaluation and the tests:
// consecutive pieces of 8, 16, 32, 64 and 128 bytes (a shorter rest left
// out), and the whole fortune.
std::vector<std::string> cut_into_values(const std::string& text);

// Bytes of text that are Czech letters with diacritics in Windows-1250.
std::size_t czech_letter_count(std::string_view text);

}  // namespace quelvar::detect
