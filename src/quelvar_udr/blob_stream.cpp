// SPDX-License-Identifier: MIT
#include "blob_stream.hpp"

#include <array>

namespace quelvar::udr {

std::size_t stream_function(const sql::Function& function, const sql::Codes& codes, SegmentSource& source,
                            SegmentSink& sink) {
  std::array<Byte, blob_buffer_bytes> buffer;
  std::size_t written = 0;
  // Every routine maps byte to byte, so a segment converts alone, in place.
  while (const std::size_t got = source.read(buffer.data(), buffer.size())) {
    const std::size_t n = sql::text_length(buffer.data(), got);
    sql::run(function, codes, buffer.data(), n, buffer.data());
    sink.write(buffer.data(), n);
    written += n;
    if (n < got) break;  // the text ends at its NUL; the rest is never read
  }
  return written;
}

std::size_t read_prefix(SegmentSource& source, Byte* buffer, std::size_t capacity) {
  std::size_t filled = 0;
  while (filled < capacity) {
    const std::size_t got = source.read(buffer + filled, capacity - filled);
    if (got == 0) break;
    const std::size_t n = sql::text_length(buffer + filled, got);
    filled += n;
    if (n < got) break;
  }
  return filled;
}

}  // namespace quelvar::udr
