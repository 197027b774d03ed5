// SPDX-License-Identifier: MIT
// The seven functions as UDRs of the module quelvar_udr, declared by
// quelvar_udr.sql (from sql/quelvar_udr.sql.in, with the text length the
// build sets). Each block only reads the engine's messages and hands the
// text and codes to the same description of the function that the legacy
// module calls (sql_functions.hpp), so the two give the same bytes: NULL text
// gives NULL, a NULL or out-of-range code means the plain row, the text ends
// at its first NUL byte and the result is exactly as long as that.
//
// Nothing here throws at a call: the work is table lookups over the
// engine's message buffers, and the two errors, a declaration of another
// shape and a result that would not fit, go to the engine through its
// status object. What the engine's metadata calls may throw while a
// declaration is read stops in the interface's dispatchers, which hand it
// back through the status too.
#include "functions/sql_functions.hpp"
#include "quelvar_udr/call.hpp"
#include "quelvar_udr/message_layout.hpp"

using quelvar::udr::answer;
using quelvar::udr::Layout;
using quelvar::udr::Status;
namespace sql = quelvar::sql;

// One UDR for each SQL function of that name in sql_functions.hpp.
#define QUELVAR_UDR_FUNCTION(name)                                                                     \
  QUELVAR_UDR_BEGIN_FUNCTION(name)                                                                     \
  static bool declaration_fits(Status* status, ::Firebird::IRoutineMetadata* metadata) {               \
    return Layout(status, metadata, sql::name.code_count).declared_as_expected();                      \
  }                                                                                                    \
  static void refuse(Status* status) noexcept { quelvar::udr::report_unexpected_declaration(status); } \
  FB_UDR_CONSTRUCTOR, layout(status, metadata__, sql::name.code_count) {}                              \
  FB_UDR_EXECUTE_FUNCTION { answer(status, layout, in, out, sql::name); }                              \
  Layout layout;                                                                                       \
  FB_UDR_END_FUNCTION

#define QUELVAR_UDR_FUNCTION_OF_LIST(name, codes) QUELVAR_UDR_FUNCTION(name)
// The seven of cmake/QuelvarFunctions.cmake, in its order:
//   cs_convert
//   cs_upper_def
//   cs_out_upper_def
//   cs_out_def
//   cs_upper
//   cs_out_upper
//   cs_out
QUELVAR_FOR_EACH_FUNCTION(QUELVAR_UDR_FUNCTION_OF_LIST)

// The module's one export, firebird_udr_plugin, registers the seven,
// cs_detect, cs_decide, cs_repair and cs_repair_mix (detect.cpp, decide.cpp,
// repair.cpp, repair_mix.cpp) and the memo functions (blob_functions.cpp).
FB_UDR_IMPLEMENT_ENTRY_POINT

namespace {

// The UDR headers allocate a registration node for each function when the
// module is loaded and never free them; they go when it is unloaded.
struct RegistrationNodes {
  RegistrationNodes() = default;
  RegistrationNodes(const RegistrationNodes&) = delete;
  RegistrationNodes& operator=(const RegistrationNodes&) = delete;
  ~RegistrationNodes() {
    while (auto* node = ::Firebird::Udr::regFunctions) {
      ::Firebird::Udr::regFunctions = node->next;
      delete node;
    }
  }
} registration_nodes;

}  // namespace
