// SPDX-License-Identifier: MIT
// Czech values of the kinds a table holds, from Debian packages the model of
// cs_detect is not counted from: words and names (hunspell-cs), two- and
// three-word values (mythes-cs) and sentences (manpages-cs), in
// Windows-1250. Each value falls into one part by a hash of its text: a
// quarter the model is counted from besides the fortunes, a quarter the
// margins of cs_repair are chosen on, and a half its figures are reported
// on, which nothing is chosen on. Build, test and benchmark code only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quelvar::detect {

enum class Kind { word, name, phrase, sentence };
inline constexpr Kind kinds[] = {Kind::word, Kind::name, Kind::phrase, Kind::sentence};
const char* name_of(Kind kind);

enum class Half { training, tuning, report };

struct CzechValue {
  std::string windows_1250;
  Kind kind;
};

struct ValueSources {
  std::filesystem::path hunspell_dic = "/usr/share/hunspell/cs_CZ.dic";
  std::filesystem::path mythes_dat = "/usr/share/mythes/th_cs_CZ_v2.dat";
  std::filesystem::path man_dir = "/usr/share/man/cs";
};

// Which part a value (its UTF-8 text) is in.
Half half_of(std::string_view utf8_text);

// Every value of that part (of all where none is given), each once, in
// the order read. Words and names
// are hunspell's stems (a name begins with a capital); a phrase is an entry
// or synonym of mythes with two or three words; a sentence is a sentence of
// 20 to 300 bytes of a manual page (groff's text of it). A value that
// Windows-1250 cannot spell is left out. Throws where a source is missing.
std::vector<CzechValue> read_czech_values(const ValueSources& sources, std::optional<Half> half);

}  // namespace quelvar::detect
