// SPDX-License-Identifier: MIT
#include "letters/byte_map.hpp"

#include <cstring>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32) && !defined(QUELVAR_PORTABLE_BYTE_LOOP)
// Not on Windows: its GCC does not align 32-byte vectors on the stack.
#define QUELVAR_HAVE_AVX2 1
#include <immintrin.h>
#endif

namespace quelvar::byte_map_loops {

namespace {

using Word = std::uint64_t;
constexpr std::size_t word_size = sizeof(Word);

// Byte k of the word is mapped in place; this holds for either byte order.
Word map_word(Word word, const ByteMap& map) noexcept {
  Word mapped = 0;
  for (std::size_t k = 0; k < word_size; ++k) mapped |= Word{map[(word >> (8 * k)) & 0xFF]} << (8 * k);
  return mapped;
}

Word load_word(const Byte* p) noexcept {
  Word word;
  std::memcpy(&word, p, word_size);
  return word;
}

void store_word(Byte* p, Word word) noexcept { std::memcpy(p, &word, word_size); }

}  // namespace

// Words rather than bytes: a byte store could, as far as the CPU knows,
// alias the next byte load and hold it up. The last word overlaps the one
// before it; it is read before anything is written, so in place works too.
void portable(const Byte* in, std::size_t n, Byte* out, const ByteMap& map) noexcept {
  if (n < word_size) {
    for (std::size_t i = 0; i < n; ++i) out[i] = map[in[i]];
    return;
  }
  const Word last = load_word(in + n - word_size);
  for (std::size_t i = 0; i + word_size <= n; i += word_size) {
    store_word(out + i, map_word(load_word(in + i), map));
  }
  store_word(out + n - word_size, map_word(last, map));
}

#if QUELVAR_HAVE_AVX2

namespace {

#define QUELVAR_AVX2 __attribute__((target("avx2")))

QUELVAR_AVX2 __m128i load16(const Byte* p) noexcept {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// For each changed sixteenth: x ^ (h << 4) has a zero high nibble exactly
// where x lies in it, and adding 0x70 with saturation sets bit 7 everywhere
// else, so the shuffle gives the delta there and 0 elsewhere. Count is a
// template argument so that the loop unrolls; key and delta are read from
// the constant data where they are used, which costs less than holding them.
template <std::size_t Count>
QUELVAR_AVX2 __m256i map_vector(__m256i x, const SplitMap& split) noexcept {
  const __m256i bias = _mm256_set1_epi8(0x70);
  __m256i result = x;
#pragma GCC unroll 16
  for (std::size_t i = 0; i < Count; ++i) {
    const __m256i key = _mm256_broadcastsi128_si256(load16(split.key[i].data()));
    const __m256i delta = _mm256_broadcastsi128_si256(load16(split.delta[i].data()));
    const __m256i index = _mm256_adds_epu8(_mm256_xor_si256(x, key), bias);
    result = _mm256_xor_si256(result, _mm256_shuffle_epi8(delta, index));
  }
  return result;
}

template <std::size_t Count>
QUELVAR_AVX2 __m128i map_half(__m128i x, const SplitMap& split) noexcept {
  const __m128i bias = _mm_set1_epi8(0x70);
  __m128i result = x;
#pragma GCC unroll 16
  for (std::size_t i = 0; i < Count; ++i) {
    const __m128i index = _mm_adds_epu8(_mm_xor_si128(x, load16(split.key[i].data())), bias);
    result = _mm_xor_si128(result, _mm_shuffle_epi8(load16(split.delta[i].data()), index));
  }
  return result;
}

QUELVAR_AVX2 __m256i load32(const Byte* p) noexcept {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

QUELVAR_AVX2 void store32(Byte* p, __m256i x) noexcept {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x);
}

QUELVAR_AVX2 void store16(Byte* p, __m128i x) noexcept { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x); }

// At least 16 bytes: blocks of 32, then one of 16 if that many are left,
// then a last 16 that overlaps what came before. The last 16 are read before
// anything is written, so in place works too.
template <std::size_t Count>
QUELVAR_AVX2 void map_blocks(const Byte* in, std::size_t n, Byte* out, const SplitMap& split) noexcept {
  const __m128i last = load16(in + n - 16);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) store32(out + i, map_vector<Count>(load32(in + i), split));
  if (i + 16 <= n) {
    store16(out + i, map_half<Count>(load16(in + i), split));
    i += 16;
  }
  if (i < n) store16(out + n - 16, map_half<Count>(last, split));
}

using BlockLoop = void (*)(const Byte*, std::size_t, Byte*, const SplitMap&) noexcept;

template <std::size_t... Counts>
constexpr std::array<BlockLoop, sizeof...(Counts)> block_loops(std::index_sequence<Counts...>) {
  return {&map_blocks<Counts>...};
}

// One loop for each possible number of changed sixteenths, 0 to 16.
constexpr auto block_loop_by_count = block_loops(std::make_index_sequence<17>());

// At least 16 bytes, on a CPU with AVX2: the loop for the map's count.
void avx2_blocks(const Byte* in, std::size_t n, Byte* out, const PreparedMap& map) noexcept {
  block_loop_by_count[map.split.count](in, n, out, map.split);
}

}  // namespace

bool avx2_available() noexcept { return __builtin_cpu_supports("avx2"); }

void avx2(const Byte* in, std::size_t n, Byte* out, const PreparedMap& map) noexcept {
  if (n < 16) return portable(in, n, out, map.bytes);
  avx2_blocks(in, n, out, map);
}

#else

bool avx2_available() noexcept { return false; }

void avx2(const Byte* in, std::size_t n, Byte* out, const PreparedMap& map) noexcept {
  portable(in, n, out, map.bytes);
}

#endif

}  // namespace quelvar::byte_map_loops

namespace quelvar {

// Calls the chosen loop directly: at the lengths of a typical SQL value a
// call more is a measurable part of the whole.
void map_bytes(const Byte* in, std::size_t n, Byte* out, const PreparedMap& map) noexcept {
#if QUELVAR_HAVE_AVX2
  if (n >= 16 && byte_map_loops::avx2_available()) return byte_map_loops::avx2_blocks(in, n, out, map);
#endif
  byte_map_loops::portable(in, n, out, map.bytes);
}

}  // namespace quelvar
