// SPDX-License-Identifier: MIT
#include "quelvar_udr/detect_layout.hpp"

#include <cstring>

#include "detect/detect.hpp"
#include "functions/sql_functions.hpp"

namespace quelvar::udr {

DetectLayout::DetectLayout(Status* status, ::Firebird::IRoutineMetadata* metadata) {
  const MessageMetadata input(metadata->getInputMetadata(status));
  const MessageMetadata output(metadata->getOutputMetadata(status));
  if (input->getCount(status) != 1 || output->getCount(status) != 1) return;
  const auto text = string_slot(status, input.get(), 0);
  const auto result = integer_slot(status, output.get(), 0);
  if (!text || !result) return;
  text_ = *text;
  result_ = *result;
  declared_as_expected_ = true;
}

void DetectLayout::refuse(Status* status) noexcept {
  report_error(status,
               "quelvar_udr: declare cs_detect's text as VARCHAR(n) CHARACTER SET NONE and its result as "
               "INTEGER");
}

void DetectLayout::answer(Status* status, const unsigned char* in, unsigned char* out) const noexcept {
  if (!declared_as_expected_) {
    refuse(status);
    return;
  }
  const bool null = is_null(in, text_);
  set_null(out, result_, null);
  if (null) return;
  ISC_USHORT length;
  std::memcpy(&length, in + text_.offset, sizeof length);
  // The text the seven functions see, up to its first NUL: a repair by this
  // answer converts only that much, so the rest must not sway it.
  const auto* text = in + text_.offset + sizeof length;
  const ISC_LONG code = quelvar::cs_detect(text, quelvar::sql::text_length(text, length));
  std::memcpy(out + result_.offset, &code, sizeof code);
}

}  // namespace quelvar::udr
