// SPDX-License-Identifier: MIT
// cs_repair_mix as a UDR of the module quelvar_udr: the Windows-1250 text of
// a value as cs_decide decides it, by its own bytes and its column's mix;
// cs_repair's with a NULL mix. NULL gives NULL. quelvar_udr.sql (from
// sql/quelvar_udr.sql.in) declares it:
//     cs_repair_mix (s VARCHAR(n) CHARACTER SET NONE, mix INTEGER)
//       RETURNS VARCHAR(n) CHARACTER SET NONE
#include "quelvar_udr/message_layout.hpp"
#include "quelvar_udr/repair_call.hpp"

using quelvar::udr::Layout;
using quelvar::udr::Status;

QUELVAR_UDR_BEGIN_FUNCTION(cs_repair_mix)
static bool declaration_fits(Status* status, ::Firebird::IRoutineMetadata* metadata) {
  return Layout(status, metadata, 1).declared_as_expected();
}
static void refuse(Status* status) noexcept { quelvar::udr::report_repair_mix_declaration(status); }
FB_UDR_CONSTRUCTOR, layout(status, metadata__, 1) {}

FB_UDR_EXECUTE_FUNCTION { quelvar::udr::repair_mix_answer(status, layout, in, out); }

Layout layout;
FB_UDR_END_FUNCTION
