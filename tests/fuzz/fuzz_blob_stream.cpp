// SPDX-License-Identifier: MIT
// libFuzzer target: the streaming of the functions over memo columns, over
// any cuts of a value into segments. The input picks the function, its
// codes, the value's length (up to past two buffers), its bytes (the rest
// of the input, repeated) and the segment lengths the source hands out.
// Every way of cutting must give the twin's bytes for the whole value (the
// text up to its first NUL), read nothing past that NUL's segment, and the
// prefix read cs_detect_blob decides by must be the text's first bytes.
// cs_repair_blob's streaming, deciding by as many bytes as that prefix,
// must give cs_repair's bytes for a value no longer, and for a longer one
// cs_repair's of the whole value as read by cs_detect of its first part,
// read again at most once.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "detect/detect.hpp"
#include "quelvar_udr/blob_stream.hpp"
#include "repair/repair.hpp"

namespace {

using quelvar::Byte;
namespace sql = quelvar::sql;
namespace udr = quelvar::udr;

#define QUELVAR_FUNCTION_ADDRESS(name, codes) &sql::name,
const sql::Function* const functions[] = {QUELVAR_FOR_EACH_FUNCTION(QUELVAR_FUNCTION_ADDRESS)};
#undef QUELVAR_FUNCTION_ADDRESS

[[noreturn]] void fail(const char* what, std::size_t n) {
  std::fprintf(stderr, "blob stream: %s (value of %zu bytes)\n", what, n);
  std::abort();
}

// Hands out the value in the segment lengths of cuts, in turn, never more
// than the reader asks for.
class CutSource final : public udr::SegmentSource, public udr::Rereading {
 public:
  CutSource(const std::vector<Byte>& value, const std::vector<std::size_t>& cuts)
      : value_(value), cuts_(cuts) {}

  std::size_t read(Byte* buffer, std::size_t capacity) override {
    if (capacity == 0) fail("asked for 0 bytes", value_.size());
    const std::size_t cut = cuts_[next_++ % cuts_.size()];
    const std::size_t n = std::min({cut, capacity, value_.size() - at_});
    if (n == 0) return 0;  // an empty value has no data() to copy from
    std::memcpy(buffer, value_.data() + at_, n);
    at_ += n;
    return n;
  }
  std::size_t handed_out() const { return at_; }
  // Read again with the cuts going on where they were.
  void rewind() override {
    at_ = 0;
    ++rewinds;
  }
  void discard_written() override {
    if (sink != nullptr) sink->clear();
  }
  std::vector<Byte>* sink = nullptr;
  int rewinds = 0;

 private:
  const std::vector<Byte>& value_;
  const std::vector<std::size_t>& cuts_;
  std::size_t at_ = 0;
  std::size_t next_ = 0;
};

class Collect final : public udr::SegmentSink {
 public:
  void write(const Byte* bytes, std::size_t n) override { out.insert(out.end(), bytes, bytes + n); }
  std::vector<Byte> out;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const sql::Function& function = *functions[data[0] % 7];
  sql::Codes codes;
  codes[0] = static_cast<std::int8_t>(data[1]);
  codes[1] = static_cast<std::int8_t>(data[2]);
  const std::size_t length = (static_cast<std::size_t>(data[3]) << 8 | data[4]) * 3 % 70000;
  const std::size_t cut_count = 1 + data[5] % 8;
  const std::size_t prefix_capacity = 1 + (static_cast<std::size_t>(data[6]) << 8 | data[7]) * 2;
  data += 8;
  size -= 8;
  if (size < cut_count + 1) return 0;
  // Segment lengths from 1 up to past a buffer.
  std::vector<std::size_t> cuts;
  for (std::size_t i = 0; i < cut_count; ++i) cuts.push_back(1 + static_cast<std::size_t>(data[i]) * 151);
  data += cut_count;
  size -= cut_count;
  std::vector<Byte> value(length);
  for (std::size_t i = 0; i < length; ++i) value[i] = data[i % size];

  const std::size_t n = sql::text_length(value.data(), value.size());
  std::vector<Byte> twin(n);
  sql::run(function, codes, value.data(), n, twin.data());

  CutSource source(value, cuts);
  Collect sink;
  const std::size_t written = udr::stream_function(function, codes, source, sink);
  if (written != n || sink.out != twin) fail("bytes other than the twin's", length);
  // Reading stops in the segment that holds the NUL.
  if (n < length && source.handed_out() > n + udr::blob_buffer_bytes) fail("read past the NUL", length);

  CutSource again(value, cuts);
  std::vector<Byte> prefix(prefix_capacity);
  const std::size_t got = udr::read_prefix(again, prefix.data(), prefix.size());
  if (got != std::min(n, prefix_capacity) || (got > 0 && std::memcmp(prefix.data(), value.data(), got) != 0))
    fail("a prefix other than the text's first bytes", length);

  std::vector<Byte> repaired(length > 0 ? length : 1);
  const std::size_t decided_by = std::min(length, prefix_capacity);
  const bool nul = length > 0 && std::memchr(value.data(), 0, length) != nullptr;
  std::size_t repaired_length = 0;
  if (length <= prefix_capacity) {
    repaired_length = quelvar::cs_repair(value.data(), length, repaired.data());
  } else if (nul) {
    repaired.assign(value.begin(), value.end());
    repaired_length = length;
  } else {
    std::vector<Byte> scratch(decided_by);
    const quelvar::EncodingCode code =
        quelvar::repair::decide_and_repair(value.data(), decided_by, nullptr, scratch.data()).code;
    repaired_length = quelvar::repair::repair_by(code, value.data(), length, repaired.data());
  }
  repaired.resize(repaired_length);
  CutSource third(value, cuts);
  Collect streamed;
  third.sink = &streamed.out;
  const std::size_t streamed_length = udr::stream_repair(third, streamed, third, prefix_capacity);
  if (streamed_length != repaired_length || streamed.out != repaired)
    fail("bytes other than cs_repair's", length);
  if (third.rewinds > 1) fail("read more than twice", length);
  return 0;
}
