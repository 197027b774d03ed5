// SPDX-License-Identifier: MIT
#include "quelvar_udr/message_layout.hpp"

#include <cstring>
#include <memory>
#include <optional>

namespace quelvar::udr {

using ::Firebird::IMessageMetadata;

namespace {

// These are the character set numbers the engine reports in message metadata; string_slot accepts
// no others.
constexpr unsigned charset_none = 0;
constexpr unsigned charset_octets = 1;

// Clearing the low bit lets one comparison serve nullable and NOT NULL parameters: a nullable
// VARCHAR reports 449, which becomes 448, SQL_VARYING.
unsigned type_of(Status* status, IMessageMetadata* message, unsigned index) {
  return message->getType(status, index) & ~1u;  // the low bit only says nullable
}

Slot slot_of(Status* status, IMessageMetadata* message, unsigned index) {
  return {message->getOffset(status, index), message->getNullOffset(status, index),
          message->getLength(status, index)};
}

}  // namespace

std::optional<Slot> string_slot(Status* status, IMessageMetadata* message, unsigned index) {
  const unsigned charset = message->getCharSet(status, index);
  if (type_of(status, message, index) != SQL_VARYING ||
      (charset != charset_none && charset != charset_octets)) {
    return std::nullopt;
  }
  return slot_of(status, message, index);
}

std::optional<Slot> integer_slot(Status* status, IMessageMetadata* message, unsigned index) {
  // A scaled number such as NUMERIC(9,2) can also be stored as SQL_LONG, where 1.50 is held as
  // 150, so a nonzero scale is refused.
  if (type_of(status, message, index) != SQL_LONG || message->getScale(status, index) != 0)
    return std::nullopt;
  return slot_of(status, message, index);
}

bool is_null(const unsigned char* message, const Slot& slot) noexcept {
  ISC_SHORT flag;
  // The message is a plain byte buffer, so values are copied in and out with memcpy rather than
  // read through a cast pointer, which would assume alignment and type.
  std::memcpy(&flag, message + slot.null_offset, sizeof flag);
  return flag != 0;
}

void set_null(unsigned char* message, const Slot& slot, bool null) noexcept {
  const ISC_SHORT flag = null ? FB_TRUE : FB_FALSE;
  std::memcpy(message + slot.null_offset, &flag, sizeof flag);
}

// Each early return leaves declared_as_expected_ false, with text_ and result_ still at their zero
// defaults.
Layout::Layout(Status* status, ::Firebird::IRoutineMetadata* metadata, unsigned code_count) {
  const MessageMetadata input(metadata->getInputMetadata(status));
  const MessageMetadata output(metadata->getOutputMetadata(status));
  // The bound on code_count comes first because it also keeps the loop below inside codes_. With
  // two codes the input must have exactly three parameters.
  if (code_count > max_codes || input->getCount(status) != 1 + code_count || output->getCount(status) != 1) {
    return;
  }
  const auto text = string_slot(status, input.get(), 0);
  const auto result = string_slot(status, output.get(), 0);
  if (!text || !result || result->capacity < text->capacity) return;
  // Parameter 0 is the text, so code i is parameter 1 + i.
  for (unsigned i = 0; i < code_count; ++i) {
    const auto code = integer_slot(status, input.get(), 1 + i);
    if (!code) return;
    codes_[i] = *code;
  }
  text_ = *text;
  result_ = *result;
  // Set last, once every slot is filled, since the other methods rely on it.
  declared_as_expected_ = true;
}

bool Layout::text_is_null(const unsigned char* in) const noexcept { return is_null(in, text_); }

// A VARCHAR is a two-byte length followed by its bytes: at offset 0 with length 5, the text is
// bytes 2 to 6. The span points into the message and copies nothing, so it lasts only as long as
// that buffer.
std::span<const Byte> Layout::text(const unsigned char* in) const noexcept {
  ISC_USHORT length;
  std::memcpy(&length, in + text_.offset, sizeof length);
  return {in + text_.offset + sizeof length, length};
}

std::optional<EncodingCode> Layout::code(const unsigned char* in, unsigned index) const noexcept {
  if (!declared_as_expected_ || index >= max_codes) return std::nullopt;  // nothing there to read
  const Slot& slot = codes_[index];
  if (is_null(in, slot)) return std::nullopt;
  ISC_LONG code;
  std::memcpy(&code, in + slot.offset, sizeof code);
  return code;
}

void Layout::set_result_null(unsigned char* out) const noexcept { set_null(out, result_, true); }

// The caller must keep n within result_capacity(). A second call may shorten the result, as
// repair_answer does once it knows the final length.
Byte* Layout::result_bytes(unsigned char* out, std::size_t n) const noexcept {
  const auto length = static_cast<ISC_USHORT>(n);
  std::memcpy(out + result_.offset, &length, sizeof length);
  set_null(out, result_, false);
  return out + result_.offset + sizeof length;
}

void report_error(Status* status, const char* message) noexcept {
  const ISC_STATUS errors[] = {isc_arg_gds, isc_random, isc_arg_string, reinterpret_cast<ISC_STATUS>(message),
                               isc_arg_end};
  status->setErrors(errors);
}

void report_unexpected_declaration(Status* status) noexcept {
  report_error(status,
               "quelvar_udr: declare the text and the result as VARCHAR(n) CHARACTER SET NONE (the result at "
               "least as long) and each code as INTEGER");
}

void report_truncation(Status* status) noexcept {
  const ISC_STATUS errors[] = {isc_arg_gds, isc_arith_except, isc_arg_gds, isc_string_truncation,
                               isc_arg_end};
  status->setErrors(errors);
}

bool has_text_to_answer(Status* status, const Layout& layout, const unsigned char* in,
                        unsigned char* out) noexcept {
  // This must precede the NULL test: a refused layout has no real offsets, so text_is_null would
  // read the wrong bytes.
  if (!layout.declared_as_expected()) {
    report_unexpected_declaration(status);
    return false;
  }
  if (layout.text_is_null(in)) {
    layout.set_result_null(out);
    return false;
  }
  return true;
}

}  // namespace quelvar::udr
