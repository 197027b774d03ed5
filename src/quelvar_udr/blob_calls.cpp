// SPDX-License-Identifier: MIT
#include "quelvar_udr/blob_calls.hpp"

#include <memory>

#include "detect/detect.hpp"
#include "quelvar_udr/column_prior.hpp"

namespace quelvar::udr::blob_calls {

void cs_detect_blob(BlobCall& call) {
  // Its 65536 bytes sit on the heap, not the stack, and are freed too when a read throws out of
  // the call.
  const std::unique_ptr<Byte[]> prefix(new Byte[detect_prefix_bytes]);
  const std::size_t n = read_prefix(call, prefix.get(), detect_prefix_bytes);
  call.give_integer(quelvar::cs_detect(prefix.get(), n));
}

namespace {

// The prior of the call's mix; a mix out of range ends the call with its
// error, before any blob is opened.
ColumnPrior column_prior(BlobCall& call) {
  ColumnPrior column;
  if (!column.read(call.status(), call.codes()[0])) Status::checkException(call.status());
  return column;
}

}  // namespace

void cs_decide_blob(BlobCall& call) {
  const ColumnPrior column = column_prior(call);
  call.give_integer(stream_decision(call, column.get()));
}

void cs_repair_mix_blob(BlobCall& call) {
  const ColumnPrior column = column_prior(call);
  stream_repair(call, call, call, detect_prefix_bytes, column.get());
}

}  // namespace quelvar::udr::blob_calls
