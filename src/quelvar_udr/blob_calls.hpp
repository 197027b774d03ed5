// SPDX-License-Identifier: MIT
// What each function over memo columns does with its call, under the name
// cmake/QuelvarFunctions.cmake gives it (QUELVAR_UDR_BLOB_FUNCTIONS): the
// UDR block of each entry of that list calls the function of its name here.
#pragma once

#include "functions/sql_functions.hpp"
#include "quelvar_udr/blob_call.hpp"
#include "quelvar_udr/blob_stream.hpp"

namespace quelvar::udr::blob_calls {

// The seven: the twin's bytes, a segment at a time.
#define QUELVAR_BLOB_TWIN_CALL(name, code_count) \
  inline void name##_blob(BlobCall& call) { stream_function(sql::name, call.codes(), call, call); }
// One for each of them:
//   cs_convert_blob
//   cs_upper_def_blob
//   cs_out_upper_def_blob
//   cs_out_def_blob
//   cs_upper_blob
//   cs_out_upper_blob
//   cs_out_blob
QUELVAR_FOR_EACH_FUNCTION(QUELVAR_BLOB_TWIN_CALL)
#undef QUELVAR_BLOB_TWIN_CALL

// cs_detect of the memo's first detect_prefix_bytes (up to its first NUL):
// the twin's answer for every value the twin takes.
void cs_detect_blob(BlobCall& call);

// cs_repair of the whole memo: of a memo of up to detect_prefix_bytes, the
// twin's bytes; a longer one decided by its first detect_prefix_bytes and
// read twice where what follows changes the decision (stream_repair).
inline void cs_repair_blob(BlobCall& call) { stream_repair(call, call, call); }

// cs_decide of the whole memo (NULs and all) by the column's mix, for a memo
// of up to detect_prefix_bytes: the twin's answer. A longer one is decided
// by its first detect_prefix_bytes alone, as cs_repair_mix_blob repairs it.
void cs_decide_blob(BlobCall& call);

// cs_repair_mix of the whole memo: of a memo of up to detect_prefix_bytes,
// the twin's bytes; a longer one as cs_repair_blob repairs it.
void cs_repair_mix_blob(BlobCall& call);

}  // namespace quelvar::udr::blob_calls
