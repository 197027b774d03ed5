// SPDX-License-Identifier: MIT
// Calls of the seven entry points with the bytes they must give, shared by
// every test program that loads the module (Linux and Windows alike).
// Bytes are written as hex pairs; codes not used by a function are ignored.
#pragma once

#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>

#include "functions/quelvar_function_list.hpp"

namespace quelvar::cases {

// The functions of cmake/QuelvarFunctions.cmake, in its order (the export
// order): each one's case, SQL name and number of code arguments.
#define QUELVAR_CASE(short_name, name, codes) short_name,
enum class Function { QUELVAR_FOR_EACH_FUNCTION_CASE(QUELVAR_CASE) };
#undef QUELVAR_CASE

#define QUELVAR_CASE(short_name, name, codes) #name,
inline constexpr const char* function_names[] = {QUELVAR_FOR_EACH_FUNCTION_CASE(QUELVAR_CASE)};
#undef QUELVAR_CASE

#define QUELVAR_CASE(short_name, name, codes) Function::short_name,
inline constexpr Function all_functions[] = {QUELVAR_FOR_EACH_FUNCTION_CASE(QUELVAR_CASE)};
#undef QUELVAR_CASE

// How many code arguments each function takes, in export order.
#define QUELVAR_CASE(short_name, name, codes) codes,
inline constexpr int code_arity[] = {QUELVAR_FOR_EACH_FUNCTION_CASE(QUELVAR_CASE)};
#undef QUELVAR_CASE

struct Call {
  Function function;
  const char* input;     // hex pairs
  std::int32_t code1;    // first code argument (source code of cs_convert)
  std::int32_t code2;    // target code of cs_convert
  const char* expected;  // hex pairs
  std::int32_t code1_after;
  std::int32_t code2_after;
};

inline constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

// žluťoučký and ŽLUŤOUČKÝ in Windows-1250, and the same word elsewhere.
#define QUELVAR_ZLUTOUCKY "9E 6C 75 9D 6F 75 E8 6B FD"
#define QUELVAR_ZLUTOUCKY_UPPER "8E 4C 55 8D 4F 55 C8 4B DD"
#define QUELVAR_ZLUTOUCKY_CP852 "A7 6C 75 9C 6F 75 9F 6B EC"
#define QUELVAR_ZLUTOUCKY_PLAIN "7A 6C 75 74 6F 75 63 6B 79"
#define QUELVAR_ZLUTOUCKY_PLAIN_UPPER "5A 4C 55 54 4F 55 43 4B 59"

using F = Function;

// clang-format off
inline constexpr Call calls[] = {
    // The worked word through every function.
    {F::out, QUELVAR_ZLUTOUCKY, 0, 0, QUELVAR_ZLUTOUCKY_PLAIN, 0, 0},
    {F::out_def, QUELVAR_ZLUTOUCKY, 4, 0, QUELVAR_ZLUTOUCKY_PLAIN, 4, 0},
    {F::convert, QUELVAR_ZLUTOUCKY, 4, 8, QUELVAR_ZLUTOUCKY_PLAIN, 4, 8},
    {F::convert, QUELVAR_ZLUTOUCKY, 4, 6, QUELVAR_ZLUTOUCKY_CP852, 4, 6},
    {F::convert, QUELVAR_ZLUTOUCKY_CP852, 6, 4, QUELVAR_ZLUTOUCKY, 6, 4},
    {F::upper, QUELVAR_ZLUTOUCKY, 0, 0, QUELVAR_ZLUTOUCKY_UPPER, 0, 0},
    {F::upper_def, QUELVAR_ZLUTOUCKY, 4, 0, QUELVAR_ZLUTOUCKY_UPPER, 4, 0},
    {F::upper_def, QUELVAR_ZLUTOUCKY, 3, 0, QUELVAR_ZLUTOUCKY_UPPER, 3, 0},
    {F::out_upper, QUELVAR_ZLUTOUCKY, 0, 0, QUELVAR_ZLUTOUCKY_PLAIN_UPPER, 0, 0},
    {F::out_upper, QUELVAR_ZLUTOUCKY_UPPER, 0, 0, QUELVAR_ZLUTOUCKY_PLAIN_UPPER, 0, 0},
    {F::out_upper_def, QUELVAR_ZLUTOUCKY, 4, 0, QUELVAR_ZLUTOUCKY_PLAIN_UPPER, 4, 0},
    {F::out_upper_def, QUELVAR_ZLUTOUCKY_CP852, 6, 0, QUELVAR_ZLUTOUCKY_PLAIN_UPPER, 6, 0},

    // Letters outside the table keep their case by the table, not by the host.
    {F::upper, "E4 E1", 0, 0, "E4 C1", 0, 0},
    {F::out_upper, "E4 E1", 0, 0, "C4 41", 0, 0},
    // The host route reads every byte as Windows-1250, whatever the code says.
    {F::out_upper_def, "F5", 6, 0, "D5", 6, 0},

    // Out-of-range codes: written back as 8 where normalised, plain row either way.
    {F::upper_def, "E1 61", 0, 0, "E1 41", 8, 0},
    {F::upper_def, "E1 61", -1, 0, "E1 41", 8, 0},
    {F::upper_def, "E1 61", 9, 0, "E1 41", 8, 0},
    {F::upper_def, "E1 61", int_min, 0, "E1 41", 8, 0},
    {F::upper_def, "E1 61", 8, 0, "E1 41", 8, 0},
    {F::out_upper_def, "E1 61", 8, 0, "C1 41", 8, 0},
    {F::out_upper_def, "E1 61", int_max, 0, "C1 41", 8, 0},
    {F::out_upper_def, "E1 61", 0, 0, "C1 41", 8, 0},
    {F::out_def, QUELVAR_ZLUTOUCKY, 0, 0, QUELVAR_ZLUTOUCKY, 0, 0},
    {F::out_def, QUELVAR_ZLUTOUCKY, 8, 0, QUELVAR_ZLUTOUCKY, 8, 0},
    {F::out_def, QUELVAR_ZLUTOUCKY, 9, 0, QUELVAR_ZLUTOUCKY, 9, 0},
    {F::out_def, QUELVAR_ZLUTOUCKY, -1, 0, QUELVAR_ZLUTOUCKY, -1, 0},
    {F::convert, QUELVAR_ZLUTOUCKY, 0, 6, QUELVAR_ZLUTOUCKY, 8, 6},
    {F::convert, QUELVAR_ZLUTOUCKY, 9, 6, QUELVAR_ZLUTOUCKY, 8, 6},
    {F::convert, QUELVAR_ZLUTOUCKY, -5, 6, QUELVAR_ZLUTOUCKY, 8, 6},
    {F::convert, QUELVAR_ZLUTOUCKY, 8, 4, QUELVAR_ZLUTOUCKY, 8, 4},
    {F::convert, QUELVAR_ZLUTOUCKY, 4, 0, QUELVAR_ZLUTOUCKY_PLAIN, 4, 0},
    {F::convert, QUELVAR_ZLUTOUCKY, 4, 9, QUELVAR_ZLUTOUCKY_PLAIN, 4, 9},
    {F::convert, QUELVAR_ZLUTOUCKY, 4, -1, QUELVAR_ZLUTOUCKY_PLAIN, 4, -1},
    {F::convert, QUELVAR_ZLUTOUCKY, 4, 4, QUELVAR_ZLUTOUCKY, 4, 4},
    {F::convert, QUELVAR_ZLUTOUCKY, 3, 4, QUELVAR_ZLUTOUCKY, 3, 4},

    // Code 1: '-' and '+' are taken for Á and Č, the broken bar for Ě, the middle dot for ú.
    {F::convert, "2D 2B A6 B7", 1, 4, "C1 C8 CC FA", 1, 4},
    {F::convert, "2D 2B A6 B7", 1, 8, "41 43 45 75", 1, 8},
    {F::convert, "C1 CD C8 C9 BC DA D9 CC FA", 4, 1, "2D 2D 2B 2B 2B 2B 2B A6 B7", 4, 1},
    {F::upper_def, "DF DD C0 DA BF B7 A8 2B 2D", 1, 0, "2D 2D 2B 2B 2B 2B 2B 2B 2D", 1, 0},
    // Code 7: ž (0xBE) is taken for ľ; Ť is 0xCB; ISO's own Ť, ľ, Ľ pass.
    {F::convert, "BE AE CB AB B5 A5", 7, 4, "BE 8E 8D AB B5 A5", 7, 4},
    {F::convert, "BE", 7, 1, "BF", 7, 1},
    {F::convert, "BE", 7, 2, "EE", 7, 2},
    {F::convert, "BE", 7, 8, "6C", 7, 8},
    {F::convert, "9E BE 8D", 4, 7, "BE BE CB", 4, 7},
    {F::upper_def, "BE AE", 7, 0, "BC AE", 7, 0},
    // A byte the source row lacks passes even where the target page reads it.
    {F::convert, "8C", 5, 4, "8C", 5, 4},
    {F::convert, "A0", 4, 5, "A0", 4, 5},
    // The plain row as target merges é/ě and ú/ů.
    {F::out, "E9 EC FA F9 C9 CC DA D9", 0, 0, "65 65 75 75 45 45 55 55", 0, 0},
    // Bytes that are no letter pass every function but the ASCII rule.
    {F::convert, "20 31 2C 0A 7F 80 FF", 4, 6, "20 31 2C 0A 7F 80 FF", 4, 6},
    {F::upper, "61 7A 41 5A 7B 60 FF", 0, 0, "41 5A 41 5A 7B 60 FF", 0, 0},
    // The empty string gives a block holding only the NUL.
    {F::convert, "", 4, 6, "", 4, 6},
    {F::convert, "", 0, 6, "", 8, 6},
    {F::upper_def, "", 0, 0, "", 8, 0},
    {F::out_upper_def, "", 5, 0, "", 5, 0},
    {F::out_def, "", 0, 0, "", 0, 0},
    {F::upper, "", 0, 0, "", 0, 0},
    {F::out_upper, "", 0, 0, "", 0, 0},
    {F::out, "", 0, 0, "", 0, 0},
};

// A NULL string gives NULL; only the normalised codes are written.
struct NullCall {
  Function function;
  std::int32_t code1;
  std::int32_t code2;
  std::int32_t code1_after;
  std::int32_t code2_after;
};

inline constexpr NullCall null_calls[] = {
    {F::convert, 0, 0, 8, 0},
    {F::convert, 9, 77, 8, 77},
    {F::convert, -3, 6, 8, 6},
    {F::convert, 3, 0, 3, 0},
    {F::convert, 8, -1, 8, -1},
    {F::upper_def, 0, 0, 8, 0},
    {F::upper_def, 5, 0, 5, 0},
    {F::out_upper_def, 0, 0, 8, 0},
    {F::out_upper_def, 5, 0, 5, 0},
    {F::out_def, 0, 0, 0, 0},
    {F::out_def, 99, 0, 99, 0},
    {F::upper, 0, 0, 0, 0},
    {F::out_upper, 0, 0, 0, 0},
    {F::out, 0, 0, 0, 0},
};
// clang-format on

#undef QUELVAR_ZLUTOUCKY
#undef QUELVAR_ZLUTOUCKY_UPPER
#undef QUELVAR_ZLUTOUCKY_CP852
#undef QUELVAR_ZLUTOUCKY_PLAIN
#undef QUELVAR_ZLUTOUCKY_PLAIN_UPPER

}  // namespace quelvar::cases
