// SPDX-License-Identifier: MIT
#include "functions/sql_functions.hpp"

#include <cstring>

#include "letters/letters.hpp"

namespace quelvar::sql {

namespace {

Row row_of(RowFrom from, const Codes& codes) noexcept {
  // A fixed row is taken without looking at codes; otherwise code_index must be below max_codes,
  // as the array lookup is unchecked.
  if (from.code_index == RowFrom::no_code) return from.fixed;
  const std::optional<EncodingCode>& code = codes[from.code_index];
  return code ? cs_code_to_row(*code) : plain_row;
}

}  // namespace

std::size_t text_length(const Byte* text, std::size_t size) noexcept {
  // memchr needs a valid pointer even for a size of zero, so an empty text, whose pointer may be
  // null, returns before the call.
  if (size == 0) return 0;
  const void* nul = std::memchr(text, 0, size);
  return nul != nullptr ? static_cast<std::size_t>(static_cast<const Byte*>(nul) - text) : size;
}

void run(const Function& function, const Codes& codes, const Byte* in, std::size_t n, Byte* out) noexcept {
  const Row source = row_of(function.source, codes);
  switch (function.operation) {
    case Operation::convert:
      convert_bytes(in, n, out, source, row_of(function.target, codes));
      return;
    case Operation::upper:
      upper_bytes(in, n, out, source);
      return;
    case Operation::strip_and_host_upper:
      strip_and_host_upper_bytes(in, n, out, source);
      return;
  }
}

void normalise_codes(const Function& function, const std::array<EncodingCode*, max_codes>& codes) noexcept {
  EncodingCode* first = codes[0];
  // Only the first code is written back: an out-of-range second code of cs_convert keeps its
  // value. The null test must come before the dereference.
  if (function.normalises_first_code && first != nullptr && !names_a_row(*first)) *first = plain_code;
}

}  // namespace quelvar::sql
