// SPDX-License-Identifier: MIT
// The messages of the functions that answer a text with an INTEGER, read
// once from the declaration: cs_detect (text VARCHAR(n) CHARACTER SET NONE)
// and cs_decide (text VARCHAR(n) CHARACTER SET NONE, mix INTEGER), each
// RETURNS INTEGER. Apart from their UDR blocks in detect.cpp and decide.cpp,
// so that the fuzzer runs them too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "quelvar_udr/message_layout.hpp"

namespace quelvar::udr {

// (text VARCHAR(n) CHARACTER SET NONE [, INTEGER ...]) RETURNS INTEGER, the
// text in NONE or OCTETS.
class IntegerResultLayout {
 public:
  IntegerResultLayout() = default;
  IntegerResultLayout(Status* status, ::Firebird::IRoutineMetadata* metadata, unsigned integer_count);

  bool declared_as_expected() const noexcept { return declared_as_expected_; }

  bool text_is_null(const unsigned char* in) const noexcept { return is_null(in, text_); }
  // The whole text, NULs and all.
  std::span<const Byte> text(const unsigned char* in) const noexcept;
  // The INTEGER argument after the text of that index, nullopt for SQL NULL.
  std::optional<std::int32_t> integer(const unsigned char* in, unsigned index) const noexcept;
  // The result: nullopt for SQL NULL.
  void set_result(unsigned char* out, std::optional<std::int32_t> value) const noexcept;

 private:
  Slot text_;
  std::array<Slot, max_codes> integers_{};
  unsigned integer_count_ = 0;
  Slot result_;
  bool declared_as_expected_ = false;
};

// cs_detect's: any other shape is refused when it is created, and at each
// call.
class DetectLayout {
 public:
  DetectLayout() = default;
  DetectLayout(Status* status, ::Firebird::IRoutineMetadata* metadata) : layout_(status, metadata, 0) {}

  bool declared_as_expected() const noexcept { return layout_.declared_as_expected(); }

  static void refuse(Status* status) noexcept;

  // NULL gives NULL; otherwise cs_detect of the text up to its first NUL.
  void answer(Status* status, const unsigned char* in, unsigned char* out) const noexcept;

 private:
  IntegerResultLayout layout_;
};

// cs_decide's, the same way.
class DecideLayout {
 public:
  DecideLayout() = default;
  DecideLayout(Status* status, ::Firebird::IRoutineMetadata* metadata) : layout_(status, metadata, 1) {}

  bool declared_as_expected() const noexcept { return layout_.declared_as_expected(); }

  static void refuse(Status* status) noexcept;

  // NULL text gives NULL; a mix out of range is an error; otherwise the
  // code repair::decide_and_repair decides the whole text as, by the mix's
  // prior (none for a NULL mix): what cs_repair_mix repairs it by.
  void answer(Status* status, const unsigned char* in, unsigned char* out) const noexcept;

 private:
  IntegerResultLayout layout_;
};

}  // namespace quelvar::udr
