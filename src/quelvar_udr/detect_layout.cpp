// SPDX-License-Identifier: MIT
#include "quelvar_udr/detect_layout.hpp"

#include <array>
#include <cstring>

#include "detect/detect.hpp"
#include "functions/sql_functions.hpp"
#include "quelvar_udr/column_prior.hpp"
#include "repair/repair.hpp"

namespace quelvar::udr {

IntegerResultLayout::IntegerResultLayout(Status* status, ::Firebird::IRoutineMetadata* metadata,
                                         unsigned integer_count) {
  const MessageMetadata input(metadata->getInputMetadata(status));
  const MessageMetadata output(metadata->getOutputMetadata(status));
  if (integer_count > max_codes || input->getCount(status) != 1 + integer_count ||
      output->getCount(status) != 1) {
    return;
  }
  const auto text = string_slot(status, input.get(), 0);
  const auto result = integer_slot(status, output.get(), 0);
  if (!text || !result) return;
  for (unsigned i = 0; i < integer_count; ++i) {
    const auto integer = integer_slot(status, input.get(), 1 + i);
    if (!integer) return;
    integers_[i] = *integer;
  }
  text_ = *text;
  result_ = *result;
  integer_count_ = integer_count;
  declared_as_expected_ = true;
}

std::span<const Byte> IntegerResultLayout::text(const unsigned char* in) const noexcept {
  ISC_USHORT length;
  std::memcpy(&length, in + text_.offset, sizeof length);
  return {in + text_.offset + sizeof length, length};
}

std::optional<std::int32_t> IntegerResultLayout::integer(const unsigned char* in,
                                                         unsigned index) const noexcept {
  if (index >= integer_count_ || index >= max_codes) return std::nullopt;  // nothing there to read
  const Slot& slot = integers_[index];
  if (is_null(in, slot)) return std::nullopt;
  ISC_LONG value;
  std::memcpy(&value, in + slot.offset, sizeof value);
  return value;
}

void IntegerResultLayout::set_result(unsigned char* out, std::optional<std::int32_t> value) const noexcept {
  set_null(out, result_, !value);
  if (!value) return;
  const ISC_LONG result = *value;
  std::memcpy(out + result_.offset, &result, sizeof result);
}

void DetectLayout::refuse(Status* status) noexcept {
  report_error(status,
               "quelvar_udr: declare cs_detect's text as VARCHAR(n) CHARACTER SET NONE and its result as "
               "INTEGER");
}

void DetectLayout::answer(Status* status, const unsigned char* in, unsigned char* out) const noexcept {
  if (!declared_as_expected()) {
    refuse(status);
    return;
  }
  if (layout_.text_is_null(in)) {
    layout_.set_result(out, std::nullopt);
    return;
  }
  // The text the seven functions see, up to its first NUL: a repair by this
  // answer converts only that much, so the rest must not sway it.
  const auto text = layout_.text(in);
  layout_.set_result(out,
                     quelvar::cs_detect(text.data(), quelvar::sql::text_length(text.data(), text.size())));
}

void DecideLayout::refuse(Status* status) noexcept {
  report_error(status,
               "quelvar_udr: declare cs_decide's text as VARCHAR(n) CHARACTER SET NONE, its mix as INTEGER "
               "and its result as INTEGER");
}

// The whole text, as cs_repair_mix repairs it: a value with a NUL is one it
// leaves as it is, and decided as cannot_tell.
void DecideLayout::answer(Status* status, const unsigned char* in, unsigned char* out) const noexcept {
  if (!declared_as_expected()) {
    refuse(status);
    return;
  }
  if (layout_.text_is_null(in)) {
    layout_.set_result(out, std::nullopt);
    return;
  }
  ColumnPrior column;
  if (!column.read(status, layout_.integer(in, 0))) return;
  const auto text = layout_.text(in);
  // The repaired text is not wanted, only room for it, as much as the
  // longest VARCHAR holds.
  std::array<Byte, 32767> scratch;
  if (text.size() > scratch.size()) {
    report_truncation(status);
    return;
  }
  layout_.set_result(out,
                     repair::decide_and_repair(text.data(), text.size(), column.get(), scratch.data()).code);
}

}  // namespace quelvar::udr
