// SPDX-License-Identifier: MIT
// The seven SQL functions, described once: what each does to its text, in
// which rows, and which of its codes it normalises. The legacy entry points
// and the UDR blocks only turn their engine's argument forms into a call of
// run(); neither knows which function does what.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "functions/quelvar_function_list.hpp"
#include "letters/letter_table.hpp"

namespace quelvar::sql {

enum class Operation { convert, upper, strip_and_host_upper };

// Where a row comes from: the code argument of that index, or a fixed row.
struct RowFrom {
  static constexpr unsigned no_code = ~0u;
  unsigned code_index = no_code;
  Row fixed = plain_row;
};

constexpr RowFrom code_argument(unsigned index) { return {index, plain_row}; }
constexpr RowFrom fixed_row(Row row) { return {RowFrom::no_code, row}; }

inline constexpr unsigned max_codes = 2;

struct Function {
  Operation operation;
  unsigned code_count;
  RowFrom source;  // the row the text is read in
  RowFrom target;  // the row it is converted to (convert only)
  // The legacy module writes the plain code back into this code argument
  // when it is out of range, before anything else (even for a NULL text).
  bool normalises_first_code;
};

inline constexpr Function cs_convert{Operation::convert, 2, code_argument(0), code_argument(1), true};
inline constexpr Function cs_upper_def{Operation::upper, 1, code_argument(0), {}, true};
inline constexpr Function cs_out_upper_def{Operation::strip_and_host_upper, 1, code_argument(0), {}, true};
inline constexpr Function cs_out_def{Operation::convert, 1, code_argument(0), fixed_row(plain_row), false};
inline constexpr Function cs_upper{Operation::upper, 0, fixed_row(default_row), {}, false};
inline constexpr Function cs_out_upper{Operation::strip_and_host_upper, 0, fixed_row(default_row), {}, false};
inline constexpr Function cs_out{Operation::convert, 0, fixed_row(default_row), fixed_row(plain_row), false};

// The list the entry points and the UDR blocks are made from names the same
// functions, with the same number of codes.
#define QUELVAR_CHECK_CODE_COUNT(name, codes) \
  static_assert(name.code_count == (codes), #name "'s number of codes differs from the list's");
QUELVAR_FOR_EACH_FUNCTION(QUELVAR_CHECK_CODE_COUNT)
#undef QUELVAR_CHECK_CODE_COUNT

// The codes of one call; nullopt where the code is SQL NULL or not given,
// which means the plain row, as an out-of-range code does.
using Codes = std::array<std::optional<EncodingCode>, max_codes>;

// The length of the text a function works on: its bytes up to the first NUL.
// A legacy CSTRING argument ends there, so a UDR argument does too, and both
// modules give the same bytes for every value a column can hold.
std::size_t text_length(const Byte* text, std::size_t size) noexcept;

// Writes the function's n result bytes for the n text bytes in to out.
void run(const Function& function, const Codes& codes, const Byte* in, std::size_t n, Byte* out) noexcept;

// The legacy write-back: an out-of-range code the function normalises
// becomes the plain code. NULL addresses are left alone.
void normalise_codes(const Function& function, const std::array<EncodingCode*, max_codes>& codes) noexcept;

}  // namespace quelvar::sql
