// SPDX-License-Identifier: MIT
// Names of the measured subjects, shared by the benchmarks and the summary
// that sets them against their baselines.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace quelvar::bench {

// print_targets looks results up at 4096, so that size has to stay in the list.
inline constexpr std::array<std::size_t, 4> routine_sizes = {16, 256, 4096, 32768};
inline constexpr std::size_t call_length = 40;

namespace subject {
// These strings are both the printed labels and part of the lookup keys, so benchmarks and summary
// must take them from here.
inline constexpr const char* memcpy_copy = "memcpy";
inline constexpr const char* iconv_852 = "iconv 1250->852";
inline constexpr const char* column_search = "column search 1250->852";
inline constexpr const char* convert_string_852 = "cs_convert_string 1250->852";
inline constexpr const char* convert_string_plain = "cs_convert_string 1250->plain";
inline constexpr const char* upper_string = "cs_upper_string 1250";
inline constexpr const char* host_upper_string = "cs_host_upper_string";
inline constexpr const char* convert_bytes_852 = "convert_bytes 1250->852";
inline constexpr const char* convert_bytes_plain = "convert_bytes 1250->plain";
inline constexpr const char* upper_bytes = "upper_bytes 1250";

inline constexpr const char* call_baseline = "strlen+malloc+copy+free";
inline constexpr const char* call_identity = "identity UDF";
// The codes in the label repeat the source and target set in register_call_benchmarks; change them
// together.
inline constexpr const char* call_convert = "cs_convert 4->6";
inline constexpr const char* call_out_upper_def = "cs_out_upper_def 4";
}  // namespace subject

// Builds the key used for lookup, such as "routine/memcpy/256". A benchmark must be registered
// under exactly this name, or the summary silently omits it.
inline std::string routine_name(const char* subject, std::size_t size) {
  return std::string("routine/") + subject + "/" + std::to_string(size);
}

inline std::string call_name(const char* subject) { return std::string("call/") + subject; }

void register_routine_benchmarks();
// Loads the two modules before registering, and throws std::runtime_error if a module or an entry
// point is missing.
void register_call_benchmarks();

}  // namespace quelvar::bench
