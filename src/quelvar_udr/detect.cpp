// SPDX-License-Identifier: MIT
// cs_detect as a UDR of the module quelvar_udr: the code under which a value
// most plausibly reads as Czech text. NULL gives NULL. quelvar_udr.sql
// (from sql/quelvar_udr.sql.in) declares it:
//     cs_detect (s VARCHAR(n) CHARACTER SET NONE) RETURNS INTEGER
#include "quelvar_udr/detect_layout.hpp"

using quelvar::udr::DetectLayout;
using quelvar::udr::Status;

QUELVAR_UDR_BEGIN_FUNCTION(cs_detect)
static bool declaration_fits(Status* status, ::Firebird::IRoutineMetadata* metadata) {
  return DetectLayout(status, metadata).declared_as_expected();
}
static void refuse(Status* status) noexcept { DetectLayout::refuse(status); }
FB_UDR_CONSTRUCTOR, layout(status, metadata__) {}

FB_UDR_EXECUTE_FUNCTION { layout.answer(status, in, out); }

DetectLayout layout;
FB_UDR_END_FUNCTION
