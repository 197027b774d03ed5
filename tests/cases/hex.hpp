// SPDX-License-Identifier: MIT
// Byte strings written as hex pairs ("9E 6C 75"), for readable case tables.
#pragma once

#include <cstdio>
#include <string>

namespace quelvar::cases {

inline std::string from_hex(const char* hex) {
  std::string bytes;
  unsigned value = 0;
  int offset = 0;
  while (std::sscanf(hex, " %2x%n", &value, &offset) == 1) {
    bytes.push_back(static_cast<char>(value));
    hex += offset;
  }
  return bytes;
}

inline std::string to_hex(const std::string& bytes) {
  std::string hex;
  char pair[4];
  for (unsigned char c : bytes) {
    std::snprintf(pair, sizeof pair, hex.empty() ? "%02X" : " %02X", c);
    hex += pair;
  }
  return hex;
}

}  // namespace quelvar::cases
