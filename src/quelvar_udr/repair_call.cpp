// SPDX-License-Identifier: MIT
#include "quelvar_udr/repair_call.hpp"

#include "quelvar_udr/column_prior.hpp"
#include "repair/repair.hpp"

namespace quelvar::udr {

// Sizes the result twice: first at the text's full length, to get room to write, then at the
// length the repair returned. UTF-8 can shrink, so a two-byte č ends as one byte.
void repair_answer(Status* status, const Layout& layout, const unsigned char* in,
                   unsigned char* out) noexcept {
  if (!has_text_to_answer(status, layout, in, out)) return;
  const auto text = layout.text(in);
  // The result is never longer than the text, and the declaration's result
  // holds at least as much as its text.
  Byte* result = layout.result_bytes(out, text.size());
  const std::size_t length = quelvar::cs_repair(text.data(), text.size(), result);
  layout.result_bytes(out, length);
}

void report_repair_mix_declaration(Status* status) noexcept {
  report_error(status,
               "quelvar_udr: declare cs_repair_mix's text and result as VARCHAR(n) CHARACTER SET NONE (the "
               "result at least as long) and its mix as INTEGER");
}

void repair_mix_answer(Status* status, const Layout& layout, const unsigned char* in,
                       unsigned char* out) noexcept {
  // Checked here rather than through has_text_to_answer, so that the error names this function's
  // own shape, mix included.
  if (!layout.declared_as_expected()) {
    report_repair_mix_declaration(status);
    return;
  }
  // Tested before the mix is read, so a NULL text gives NULL even beside a mix out of range.
  if (layout.text_is_null(in)) {
    layout.set_result_null(out);
    return;
  }
  ColumnPrior column;
  // Must precede result_bytes, which already marks out as a string.
  if (!column.read(status, layout.code(in, 0))) return;
  const auto text = layout.text(in);
  Byte* result = layout.result_bytes(out, text.size());
  const std::size_t length = repair::decide_and_repair(text.data(), text.size(), column.get(), result).length;
  // Replaces the provisional length.
  layout.result_bytes(out, length);
}

}  // namespace quelvar::udr
