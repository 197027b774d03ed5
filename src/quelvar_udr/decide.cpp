// SPDX-License-Identifier: MIT
// cs_decide as a UDR of the module quelvar_udr: the code a value is decided
// as stored in, by its own bytes and its column's mix, as cs_repair_mix
// repairs it. NULL gives NULL. quelvar_udr.sql (from sql/quelvar_udr.sql.in)
// declares it:
//     cs_decide (s VARCHAR(n) CHARACTER SET NONE, mix INTEGER) RETURNS INTEGER
#include "quelvar_udr/detect_layout.hpp"

using quelvar::udr::DecideLayout;
using quelvar::udr::Status;

QUELVAR_UDR_BEGIN_FUNCTION(cs_decide)
static bool declaration_fits(Status* status, ::Firebird::IRoutineMetadata* metadata) {
  return DecideLayout(status, metadata).declared_as_expected();
}
static void refuse(Status* status) noexcept { DecideLayout::refuse(status); }
FB_UDR_CONSTRUCTOR, layout(status, metadata__) {}

FB_UDR_EXECUTE_FUNCTION { layout.answer(status, in, out); }

DecideLayout layout;
FB_UDR_END_FUNCTION
