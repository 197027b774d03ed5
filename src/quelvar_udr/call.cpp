// SPDX-License-Identifier: MIT
#include "quelvar_udr/call.hpp"

#include <cstddef>

namespace quelvar::udr {

namespace {

sql::Codes codes_of(const Layout& layout, const unsigned char* in, const sql::Function& function) noexcept {
  sql::Codes codes;
  // Entries from code_count up keep their default value.
  for (unsigned i = 0; i < function.code_count; ++i) codes[i] = layout.code(in, i);
  return codes;
}

}  // namespace

void answer(Status* status, const Layout& layout, const unsigned char* in, unsigned char* out,
            const sql::Function& function) noexcept {
  if (!has_text_to_answer(status, layout, in, out)) return;
  const auto text = layout.text(in);
  const std::size_t n = sql::text_length(text.data(), text.size());
  // Each routine maps byte to byte, so n is the result's length too and can be checked before
  // anything is written. Five bytes with a NUL third give n = 2, which fits a capacity of 2.
  if (n > layout.result_capacity()) {
    report_truncation(status);
    return;
  }
  sql::run(function, codes_of(layout, in, function), text.data(), n, layout.result_bytes(out, n));
}

}  // namespace quelvar::udr
