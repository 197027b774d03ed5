// SPDX-License-Identifier: MIT
// cs_detect's messages: (text VARCHAR(n) CHARACTER SET NONE) RETURNS
// INTEGER, read once from its declaration. Apart from the UDR block in
// detect.cpp, so that the fuzzer runs it too.
#pragma once

#include "quelvar_udr/message_layout.hpp"

namespace quelvar::udr {

// The declaration's layout, read once; any other shape is refused when it
// is created, and at each call.
class DetectLayout {
 public:
  DetectLayout() = default;
  DetectLayout(Status* status, ::Firebird::IRoutineMetadata* metadata);

  bool declared_as_expected() const noexcept { return declared_as_expected_; }

  static void refuse(Status* status) noexcept;

  // NULL gives NULL; otherwise cs_detect of the text up to its first NUL.
  void answer(Status* status, const unsigned char* in, unsigned char* out) const noexcept;

 private:
  Slot text_;
  Slot result_;
  bool declared_as_expected_ = false;
};

}  // namespace quelvar::udr
