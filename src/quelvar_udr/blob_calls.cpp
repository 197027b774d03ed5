// SPDX-License-Identifier: MIT
#include "quelvar_udr/blob_calls.hpp"

#include <memory>

#include "detect/detect.hpp"

namespace quelvar::udr::blob_calls {

void cs_detect_blob(BlobCall& call) {
  // Its 65536 bytes sit on the heap, not the stack, and are freed too when a read throws out of
  // the call.
  const std::unique_ptr<Byte[]> prefix(new Byte[detect_prefix_bytes]);
  const std::size_t n = read_prefix(call, prefix.get(), detect_prefix_bytes);
  call.give_integer(quelvar::cs_detect(prefix.get(), n));
}

}  // namespace quelvar::udr::blob_calls
