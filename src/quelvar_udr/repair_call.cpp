// SPDX-License-Identifier: MIT
#include "quelvar_udr/repair_call.hpp"

#include "repair/repair.hpp"

namespace quelvar::udr {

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

}  // namespace quelvar::udr
