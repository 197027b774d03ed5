// SPDX-License-Identifier: MIT
#include "quelvar_udr/blob_stream.hpp"

#include <algorithm>
#include <array>
#include <memory>

#include "repair/repair.hpp"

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

namespace {

enum class AtNul { stop, read_on };

// Up to capacity bytes of source; with AtNul::stop, only those before its
// first NUL.
std::size_t read_up_to(SegmentSource& source, Byte* buffer, std::size_t capacity, AtNul at_nul) {
  std::size_t filled = 0;
  while (filled < capacity) {
    const std::size_t got = source.read(buffer + filled, capacity - filled);
    if (got == 0) break;
    const std::size_t n = at_nul == AtNul::stop ? sql::text_length(buffer + filled, got) : got;
    filled += n;
    if (n < got) break;
  }
  return filled;
}

}  // namespace

std::size_t stream_repair(SegmentSource& source, SegmentSink& sink, Rereading& again,
                          std::size_t decide_bytes, const detect::Prior* column) {
  // One byte more than it decides by tells whether the value goes on.
  const std::unique_ptr<Byte[]> first(new Byte[decide_bytes + 1]);
  const std::size_t n = read_up_to(source, first.get(), decide_bytes + 1, AtNul::read_on);
  if (n <= decide_bytes) {
    const std::unique_ptr<Byte[]> out(new Byte[n > 0 ? n : 1]);
    const std::size_t length = repair::decide_and_repair(first.get(), n, column, out.get()).length;
    sink.write(out.get(), length);
    return length;
  }
  const std::unique_ptr<Byte[]> scratch(new Byte[decide_bytes]);
  repair::Stream stream(first.get(), decide_bytes, scratch.get(), column);
  const repair::Route chosen = stream.route();
  std::size_t written = 0;
  auto take = [&](Byte* bytes, std::size_t got) {
    const std::size_t length = stream.feed(bytes, got);
    if (stream.route() != chosen) return false;
    sink.write(bytes, length);
    written += length;
    return true;
  };
  std::array<Byte, blob_buffer_bytes> buffer;
  bool same = take(first.get(), n);
  // Past a change it only reads on, to learn what the rest holds.
  while (const std::size_t got = source.read(buffer.data(), buffer.size()))
    same = take(buffer.data(), got) && same;
  stream.end();
  if (same && stream.route() == chosen) return written;
  again.rewind();
  again.discard_written();
  repair::Stream second = stream.again();
  written = 0;
  while (const std::size_t got = source.read(buffer.data(), buffer.size())) {
    const std::size_t length = second.feed(buffer.data(), got);
    sink.write(buffer.data(), length);
    written += length;
  }
  return written;
}

EncodingCode stream_decision(SegmentSource& source, const detect::Prior* column, std::size_t decide_bytes) {
  const std::unique_ptr<Byte[]> first(new Byte[decide_bytes + 1]);
  const std::size_t n = read_up_to(source, first.get(), decide_bytes + 1, AtNul::read_on);
  const std::unique_ptr<Byte[]> scratch(new Byte[n > 0 ? n : 1]);
  return repair::decide_and_repair(first.get(), std::min(n, decide_bytes), column, scratch.get()).code;
}

std::size_t read_prefix(SegmentSource& source, Byte* buffer, std::size_t capacity) {
  return read_up_to(source, buffer, capacity, AtNul::stop);
}

}  // namespace quelvar::udr
