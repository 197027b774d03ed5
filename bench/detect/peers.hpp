// SPDX-License-Identifier: MIT
// The detectors cs_repair is measured beside: enca (-L czech -e, on files,
// in batches) and uchardet (in process), each answer read as the repair
// it implies: the value converted by iconv from the charset it names.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "detect_corpus.hpp"
#include "letters/letters.hpp"

namespace quelvar::peers {

inline std::string run(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
    if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
  }
  return output;
}

// A peer's answer as Windows-1250 text, or nothing. enca's own names (-e,
// which unlike -i names Kamenický) may carry a surface after a '/'.
inline std::optional<std::string> read_by(std::string charset, const std::string& value) {
  charset = charset.substr(0, charset.find('/'));
  if (charset == "KEYBCS2" || charset == "KAMENICKY")
    return cs_convert_string(value, cs_code_to_row(5), default_row);
  if (charset.empty() || charset == "???" || charset == "unknown") return std::nullopt;
  return detect::iconv_convert("WINDOWS-1250", charset.c_str(), value);
}

// Lines "NAME: ANSWER" or "NAME ANSWER" by the value's number.
inline std::map<std::size_t, std::string> answers_by_value(const std::string& output, char separator) {
  std::map<std::size_t, std::string> answers;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    const auto at = line.find(separator);
    if (at == std::string::npos) continue;
    const auto name = line.substr(0, at);
    auto answer = line.substr(at + 1);
    while (!answer.empty() && answer.front() == ' ') answer.erase(0, 1);
    answers[std::stoul(std::filesystem::path(name).filename().string())] = answer;
  }
  return answers;
}

// enca's answer for each value, by its index: each value a file of dir.
inline std::map<std::size_t, std::string> enca_answers(const std::vector<std::string>& values,
                                                       const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (std::size_t i = 0; i < values.size(); ++i)
    std::ofstream(dir / std::to_string(i), std::ios::binary) << values[i];
  return answers_by_value(
      run("cd " + dir.string() + " && ls -f | grep -v '^\\.' | xargs -n 2000 enca -L czech -e; true"), ':');
}

}  // namespace quelvar::peers
