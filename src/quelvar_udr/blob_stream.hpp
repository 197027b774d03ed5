// SPDX-License-Identifier: MIT
// The functions over memo columns, apart from the engine: a value comes in
// segment by segment from a source and goes out segment by segment to a
// sink, through one buffer of fixed size, so memory does not grow with the
// value. The engine's blobs are one source and sink (blob_engine.hpp), the
// fuzzer's cuts of a value another.
#pragma once

#include <cstddef>

#include "letter_table.hpp"
#include "sql_functions.hpp"

namespace quelvar::udr {

// The bytes read and written at a time: one buffer on the stack, and
// less than the 65535 bytes a blob segment can hold.
inline constexpr std::size_t blob_buffer_bytes = 32768;
// cs_detect_blob decides by this much of a memo: the twin's whole value
// (at most 32765 bytes) and more, in a fixed allocation.
inline constexpr std::size_t detect_prefix_bytes = 65536;

class SegmentSource {
 public:
  // Fills buffer with up to capacity (at least 1) of the next bytes;
  // returns how many, 0 only at the end of the value.
  virtual std::size_t read(Byte* buffer, std::size_t capacity) = 0;

 protected:
  ~SegmentSource() = default;
};

class SegmentSink {
 public:
  virtual void write(const Byte* bytes, std::size_t n) = 0;

 protected:
  ~SegmentSink() = default;
};

// The twin's result for the text of source (its bytes up to the first NUL),
// written to sink as it is read; returns the bytes written.
std::size_t stream_function(const sql::Function& function, const sql::Codes& codes, SegmentSource& source,
                            SegmentSink& sink);

// Reads into buffer the text of source up to its first NUL or capacity
// bytes, whichever comes first; returns how many.
std::size_t read_prefix(SegmentSource& source, Byte* buffer, std::size_t capacity);

}  // namespace quelvar::udr
