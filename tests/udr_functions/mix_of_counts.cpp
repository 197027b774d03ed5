// SPDX-License-Identifier: MIT
// Reads lines of seven counts (of the values decided as 4, 7, 6, 5, 2, 1
// and 9) and prints each line with detect::mix_of_counts of them, for the
// check of quelvar_repair.sql's mix against it.
#include <array>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "detect/detect.hpp"

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    std::array<std::uint64_t, quelvar::detect::candidate_count> counts{};
    for (auto& count : counts) fields >> count;
    if (!fields) {
      std::cerr << "mix_of_counts: not seven counts: " << line << '\n';
      return 2;
    }
    std::cout << line << ' ' << quelvar::detect::mix_of_counts(counts) << '\n';
  }
  return 0;
}
