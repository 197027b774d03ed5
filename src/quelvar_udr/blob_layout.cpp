// SPDX-License-Identifier: MIT
#include "quelvar_udr/blob_layout.hpp"

#include <cstring>

namespace quelvar::udr {

using ::Firebird::IMessageMetadata;

namespace {

constexpr unsigned charset_none = 0;
constexpr unsigned charset_octets = 1;

// A text blob in NONE or OCTETS: any other set would have the engine
// transliterate the bytes on their way in or out.
std::optional<Slot> text_blob_slot(Status* status, IMessageMetadata* message, unsigned index) {
  const unsigned charset = message->getCharSet(status, index);
  // Firebird keeps nullability in the lowest bit of a type, so with it cleared a nullable blob
  // (521) matches SQL_BLOB (520) as a NOT NULL one does.
  if ((message->getType(status, index) & ~1u) != SQL_BLOB ||
      message->getSubType(status, index) != isc_blob_text ||
      (charset != charset_none && charset != charset_octets)) {
    return std::nullopt;
  }
  return Slot{message->getOffset(status, index), message->getNullOffset(status, index), 0};
}

}  // namespace

// Every early return leaves declared_as_expected_ false, and text_ and result_ are set only once
// every slot has passed. codes_ may by then be partly filled, so the slots mean something only
// when declared_as_expected() is true.
BlobLayout::BlobLayout(Status* status, ::Firebird::IRoutineMetadata* metadata, unsigned code_count,
                       BlobResult result)
    : code_count_(code_count) {
  const MessageMetadata input(metadata->getInputMetadata(status));
  const MessageMetadata output(metadata->getOutputMetadata(status));
  // The limit on code_count keeps the loop below inside codes_. Input field 0 is the text, so a
  // function with one code needs exactly two input fields, its code in field 1.
  if (code_count > max_codes || input->getCount(status) != 1 + code_count || output->getCount(status) != 1) {
    return;
  }
  const auto text = text_blob_slot(status, input.get(), 0);
  const auto answer = result == BlobResult::text ? text_blob_slot(status, output.get(), 0)
                                                 : integer_slot(status, output.get(), 0);
  if (!text || !answer) return;
  for (unsigned i = 0; i < code_count; ++i) {
    const auto code = integer_slot(status, input.get(), 1 + i);
    if (!code) return;
    codes_[i] = *code;
  }
  text_ = *text;
  result_ = *answer;
  declared_as_expected_ = true;
}

// Static, so a declaration can be refused without a layout; the wording follows from the expected
// shape alone.
void BlobLayout::refuse(Status* status, BlobResult result, unsigned code_count) noexcept {
  if (result == BlobResult::text) {
    report_error(status,
                 "quelvar_udr: declare the text and the result as BLOB SUB_TYPE TEXT CHARACTER SET NONE and "
                 "each code as INTEGER");
  } else if (code_count == 0) {
    report_error(status,
                 "quelvar_udr: declare the text as BLOB SUB_TYPE TEXT CHARACTER SET NONE and the result as "
                 "INTEGER");
  } else {
    report_error(status,
                 "quelvar_udr: declare the text as BLOB SUB_TYPE TEXT CHARACTER SET NONE, the mix as INTEGER "
                 "and the result as INTEGER");
  }
}

ISC_QUAD BlobLayout::text_id(const unsigned char* in) const noexcept {
  ISC_QUAD id;
  // Copied bytewise, so the read does not depend on how the message buffer is aligned.
  std::memcpy(&id, in + text_.offset, sizeof id);
  return id;
}

sql::Codes BlobLayout::codes(const unsigned char* in) const noexcept {
  sql::Codes codes;
  // Bounded by the array too: GCC 14 cannot tell code_count_ never exceeds it.
  for (std::size_t i = 0; i < code_count_ && i < codes.size(); ++i) {
    const Slot& slot = codes_[i];
    // A NULL code leaves its entry as constructed and shifts no other: with the first NULL and the
    // second 7, codes[1] is still 7.
    if (is_null(in, slot)) continue;
    ISC_LONG code;
    std::memcpy(&code, in + slot.offset, sizeof code);
    codes[i] = code;
  }
  return codes;
}

void BlobLayout::set_result_blob(unsigned char* out, const ISC_QUAD& id) const noexcept {
  std::memcpy(out + result_.offset, &id, sizeof id);
  // The null flag is a field apart from the value, so writing the id alone would not mark the
  // result as present.
  set_null(out, result_, false);
}

void BlobLayout::set_result_integer(unsigned char* out, ISC_LONG value) const noexcept {
  std::memcpy(out + result_.offset, &value, sizeof value);
  set_null(out, result_, false);
}

}  // namespace quelvar::udr
