// The entry-point frame: normalise the codes that are normalised, NULL in
// gives NULL out, then one block of length + 1 from ib_util_malloc. The
// result is written straight into that block, so a call holds no working
// memory of its own and has nothing to release or leak on any path.
#include "entry_points.hpp"

#include <ib_util.h>

#include <climits>
#include <cstring>

#include "letters.hpp"

namespace {

using quelvar::Byte;
using quelvar::EncodingCode;
using quelvar::Row;

// An out-of-range code is overwritten with the plain code. A NULL address
// lies outside the declaration contract: it is left alone.
void normalise(EncodingCode* code) noexcept {
  if (code != nullptr && (*code < 1 || *code > quelvar::plain_code)) *code = quelvar::plain_code;
}

Row row_of(const EncodingCode* code) noexcept {
  return code != nullptr ? quelvar::cs_code_to_row(*code) : quelvar::plain_row;
}

// Allocates the engine's block for s and lets fill write its n bytes.
template <typename Fill>
char* answer(const char* s, Fill fill) noexcept {
  const std::size_t n = std::strlen(s);
  if (n >= static_cast<unsigned long>(LONG_MAX)) return nullptr;
  auto* block = static_cast<Byte*>(ib_util_malloc(static_cast<long>(n + 1)));
  if (block == nullptr) return nullptr;
  fill(reinterpret_cast<const Byte*>(s), n, block);
  block[n] = 0;
  return reinterpret_cast<char*>(block);
}

char* converted(const char* s, Row source, Row target) noexcept {
  return answer(s, [=](const Byte* in, std::size_t n, Byte* out) {
    quelvar::convert_bytes(in, n, out, source, target);
  });
}

char* upper_cased(const char* s, Row row) noexcept {
  return answer(s, [=](const Byte* in, std::size_t n, Byte* out) { quelvar::upper_bytes(in, n, out, row); });
}

char* stripped_and_host_upper_cased(const char* s, Row source) noexcept {
  return answer(s, [=](const Byte* in, std::size_t n, Byte* out) {
    quelvar::strip_and_host_upper_bytes(in, n, out, source);
  });
}

}  // namespace

char* cs_convert(const char* s, EncodingCode* source, EncodingCode* target) noexcept {
  normalise(source);
  if (s == nullptr) return nullptr;
  return converted(s, row_of(source), row_of(target));
}

char* cs_upper_def(const char* s, EncodingCode* code) noexcept {
  normalise(code);
  if (s == nullptr) return nullptr;
  return upper_cased(s, row_of(code));
}

char* cs_out_upper_def(const char* s, EncodingCode* code) noexcept {
  normalise(code);
  if (s == nullptr) return nullptr;
  return stripped_and_host_upper_cased(s, row_of(code));
}

char* cs_out_def(const char* s, EncodingCode* code) noexcept {
  if (s == nullptr) return nullptr;
  return converted(s, row_of(code), quelvar::plain_row);
}

char* cs_upper(const char* s) noexcept {
  if (s == nullptr) return nullptr;
  return upper_cased(s, quelvar::default_row);
}

char* cs_out_upper(const char* s) noexcept {
  if (s == nullptr) return nullptr;
  return stripped_and_host_upper_cased(s, quelvar::default_row);
}

char* cs_out(const char* s) noexcept {
  if (s == nullptr) return nullptr;
  return converted(s, quelvar::default_row, quelvar::plain_row);
}
