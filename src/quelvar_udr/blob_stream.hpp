// SPDX-License-Identifier: MIT
// The functions over memo columns, apart from the engine: a value comes in
// segment by segment from a source and goes out segment by segment to a
// sink, through one buffer of fixed size, so memory does not grow with the
// value. The engine's blobs are one source and sink (blob_engine.hpp), the
// fuzzer's cuts of a value another.
#pragma once

#include <cstddef>

#include "detect/detect.hpp"
#include "functions/sql_functions.hpp"
#include "letters/letter_table.hpp"

namespace quelvar::udr {

// The bytes read and written at a time: one buffer on the stack, and
// less than the 65535 bytes a blob segment can hold.
inline constexpr std::size_t blob_buffer_bytes = 32768;
// The functions over memo columns that decide (cs_detect_blob,
// cs_repair_blob, cs_decide_blob, cs_repair_mix_blob) decide by this much
// of a memo: the twin's whole value (at most 32765 bytes) and more, in a
// fixed allocation.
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

// A value read a second time: the source from its start again, the sink
// emptied of what was written.
class Rereading {
 public:
  virtual void rewind() = 0;
  virtual void discard_written() = 0;

 protected:
  ~Rereading() = default;
};

// The twin's result for the text of source (its bytes up to the first NUL),
// written to sink as it is read; returns the bytes written.
std::size_t stream_function(const sql::Function& function, const sql::Codes& codes, SegmentSource& source,
                            SegmentSink& sink);

// cs_repair of the whole of source (NULs and all), written to sink; returns
// the bytes written. A value of up to decide_bytes is read once, whole, and
// given cs_repair's bytes (cs_repair_mix's, by the column's prior, where
// column is given). A longer one is decided by its first decide_bytes (by
// the same prior), then repaired segment by segment as it is read; where what
// follows changes the decision (a NUL, a character without a Windows-1250
// byte, UTF-8 cut short at the end, a byte code 7 reads as ľ, Ľ or Ť), it
// is read again and written anew. Memory: decide_bytes + 1 bytes, one
// buffer, and for a value read whole as many bytes again.
std::size_t stream_repair(SegmentSource& source, SegmentSink& sink, Rereading& again,
                          std::size_t decide_bytes = detect_prefix_bytes,
                          const detect::Prior* column = nullptr);

// The code stream_repair decides source as (reading at most decide_bytes + 1
// of it): repair::decide_and_repair's for a value of up to decide_bytes,
// NULs and all, by column's prior where given; for a longer one that of its
// first decide_bytes.
EncodingCode stream_decision(SegmentSource& source, const detect::Prior* column,
                             std::size_t decide_bytes = detect_prefix_bytes);

// Reads into buffer the text of source up to its first NUL or capacity
// bytes, whichever comes first; returns how many.
std::size_t read_prefix(SegmentSource& source, Byte* buffer, std::size_t capacity);

}  // namespace quelvar::udr
