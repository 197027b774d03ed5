// SPDX-License-Identifier: MIT
// The messages of the functions over memo columns, read once from the
// declaration: (b BLOB SUB_TYPE TEXT CHARACTER SET NONE [, code INTEGER
// ...]) RETURNS BLOB SUB_TYPE TEXT CHARACTER SET NONE, or RETURNS INTEGER.
#pragma once

#include <optional>

#include "quelvar_udr/message_layout.hpp"

namespace quelvar::udr {

enum class BlobResult { text, integer };

class BlobLayout {
 public:
  BlobLayout() = default;
  BlobLayout(Status* status, ::Firebird::IRoutineMetadata* metadata, unsigned code_count, BlobResult result);

  // Any other shape is refused when it is created and at each call, the
  // message naming the shape of its code_count (an INTEGER result's one
  // INTEGER argument is cs_decide_blob's mix).
  bool declared_as_expected() const noexcept { return declared_as_expected_; }
  static void refuse(Status* status, BlobResult result, unsigned code_count) noexcept;

  bool text_is_null(const unsigned char* in) const noexcept { return is_null(in, text_); }
  ISC_QUAD text_id(const unsigned char* in) const noexcept;
  // As declared to the layout, whether the declaration fits or not.
  unsigned code_count() const noexcept { return code_count_; }
  sql::Codes codes(const unsigned char* in) const noexcept;

  void set_result_null(unsigned char* out) const noexcept { set_null(out, result_, true); }
  void set_result_blob(unsigned char* out, const ISC_QUAD& id) const noexcept;
  void set_result_integer(unsigned char* out, ISC_LONG value) const noexcept;

 private:
  Slot text_;
  std::array<Slot, max_codes> codes_{};
  unsigned code_count_ = 0;
  Slot result_;
  bool declared_as_expected_ = false;
};

}  // namespace quelvar::udr
