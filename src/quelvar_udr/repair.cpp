// SPDX-License-Identifier: MIT
// cs_repair as a UDR of the module quelvar_udr: the Windows-1250 text of a
// value, whatever it was stored in. NULL gives NULL. quelvar_udr.sql (from
// sql/quelvar_udr.sql.in) declares it:
//     cs_repair (s VARCHAR(n) CHARACTER SET NONE)
//       RETURNS VARCHAR(n) CHARACTER SET NONE
#include "quelvar_udr/message_layout.hpp"
#include "quelvar_udr/repair_call.hpp"

using quelvar::udr::Layout;
using quelvar::udr::Status;

QUELVAR_UDR_BEGIN_FUNCTION(cs_repair)
static bool declaration_fits(Status* status, ::Firebird::IRoutineMetadata* metadata) {
  return Layout(status, metadata, 0).declared_as_expected();
}
static void refuse(Status* status) noexcept { quelvar::udr::report_unexpected_declaration(status); }
FB_UDR_CONSTRUCTOR, layout(status, metadata__, 0) {}

FB_UDR_EXECUTE_FUNCTION { quelvar::udr::repair_answer(status, layout, in, out); }

Layout layout;
FB_UDR_END_FUNCTION
