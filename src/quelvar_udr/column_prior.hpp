// SPDX-License-Identifier: MIT
// A column's mix of stored forms, as the functions that take one read it
// (cs_decide, cs_repair_mix and their memo twins): the prior their decision
// starts from.
#pragma once

#include <cstdint>
#include <optional>

#include "detect/detect.hpp"
#include "quelvar_udr/message_layout.hpp"

namespace quelvar::udr {

class ColumnPrior {
 public:
  // SQL NULL gives no prior: the value's own rule, as cs_repair decides. A
  // mix outside 0 to 0x0FFFFFFF is reported through status and gives false.
  bool read(Status* status, std::optional<std::int32_t> mix) noexcept;
  // The prior to decide by, nullptr for the value's own rule.
  const detect::Prior* get() const noexcept { return prior_ ? &*prior_ : nullptr; }

 private:
  std::optional<detect::Prior> prior_;
};

// What a mix out of range is told (a string that outlives the call).
extern const char* const mix_out_of_range;

}  // namespace quelvar::udr
