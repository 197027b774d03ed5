// SPDX-License-Identifier: MIT
// Czech sentences from Debian's fortunes-cs, in Windows-1250: the text the
// detector's model is counted from at build time, and the text it is
// evaluated and tested on. A fortune goes to one side or the other by a hash
// of its text, so the two never share a sentence. Build and test code only:
// the module reads no file.
#pragma once

#include <cstdint>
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

// The 64-bit FNV-1a hash of text, which splits texts into their parts.
std::uint64_t fnv1a(std::string_view text);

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

// Column-sized values: consecutive pieces whose lengths run through 8 to
// 40 bytes in turn (a shorter rest left out).
std::vector<std::string> cut_into_pieces(const std::string& text);

// The ways a table holds Czech text: the three code pages (iconv), UTF-8
// bytes (written through a UTF-8 client into a single-byte column), and
// Kamenický and codes 1 and 2 as the letter table has them.
enum class Form { windows_1250, cp852, iso_8859_2, kamenicky, utf_8, code_1, code_2 };
inline constexpr Form forms[] = {Form::windows_1250, Form::cp852,  Form::iso_8859_2, Form::kamenicky,
                                 Form::utf_8,        Form::code_1, Form::code_2};
const char* name_of(Form form);

// Windows-1250 text as the form stores it; nothing where the form cannot
// hold it (CP852 has no „, code 1 writes Á as '-'). One thread at a time.
std::optional<std::string> stored_as(const std::string& windows_1250, Form form);

// s converted by iconv from charset from to charset to; nothing where iconv
// refuses any of it. One thread at a time.
std::optional<std::string> iconv_convert(const char* to, const char* from, const std::string& s);

// Bytes of text that are Czech letters with diacritics in Windows-1250.
std::size_t czech_letter_count(std::string_view text);

}  // namespace quelvar::detect
