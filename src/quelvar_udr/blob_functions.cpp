// SPDX-License-Identifier: MIT
// The functions over memo columns as UDRs of the module quelvar_udr, one for
// each entry of QUELVAR_UDR_BLOB_FUNCTIONS (cmake/QuelvarFunctions.cmake),
// declared by quelvar_udr.sql: (b BLOB SUB_TYPE TEXT CHARACTER SET NONE
// [, code INTEGER ...]) RETURNS the same BLOB, or INTEGER. Each block reads
// its declaration once and hands every call to the function of its name in
// blob_calls.hpp. An engine call that fails (a cancelled statement among
// them) throws through the status wrapper; the call's blobs are cancelled on
// the way out, and the interface's dispatchers hand the error back to the
// engine through its status.
#include "quelvar_udr/blob_calls.hpp"

using quelvar::udr::BlobLayout;
using quelvar::udr::BlobResult;
using quelvar::udr::Status;

#define QUELVAR_UDR_BLOB_FUNCTION(name, code_count, result)                                     \
  QUELVAR_UDR_BEGIN_FUNCTION(name)                                                              \
  static bool declaration_fits(Status* status, ::Firebird::IRoutineMetadata* metadata) {        \
    return BlobLayout(status, metadata, code_count, BlobResult::result).declared_as_expected(); \
  }                                                                                             \
  static void refuse(Status* status) noexcept {                                                 \
    BlobLayout::refuse(status, BlobResult::result, code_count);                                 \
  }                                                                                             \
  FB_UDR_CONSTRUCTOR, layout(status, metadata__, code_count, BlobResult::result) {}             \
  FB_UDR_EXECUTE_FUNCTION {                                                                     \
    quelvar::udr::run_blob_call(status, context, layout, BlobResult::result, in, out,           \
                                quelvar::udr::blob_calls::name);                                \
  }                                                                                             \
  BlobLayout layout;                                                                            \
  FB_UDR_END_FUNCTION

// The blocks, one for each function of the list:
//   cs_convert_blob
//   cs_upper_def_blob
//   cs_out_upper_def_blob
//   cs_out_def_blob
//   cs_upper_blob
//   cs_out_upper_blob
//   cs_out_blob
//   cs_detect_blob
//   cs_repair_blob
//   cs_decide_blob
//   cs_repair_mix_blob
QUELVAR_FOR_EACH_BLOB_FUNCTION(QUELVAR_UDR_BLOB_FUNCTION)
