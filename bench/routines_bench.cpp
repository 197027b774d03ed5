// SPDX-License-Identifier: MIT
// Throughput of the letter routines on Czech text, beside what bounds them:
// memcpy (the limit), glibc iconv (what a user would reach for) and the plain
// 32-column search (what the 256-byte maps replace).
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_names.hpp"
#include "czech_text.hpp"
#include "letters/letters.hpp"

namespace quelvar::bench {

namespace {

// Each bm_ function builds its Buffers before the timing loop, so filling and allocating them is
// not timed, and reports the bytes handled through finish. The string loops pass the returned
// result to DoNotOptimize, while the others write into the same output buffer on every pass.
// register_routine_benchmarks pairs each function with a size, and some with a target row, through
// add; the bodies run later, when the benchmark library calls them.
constexpr Row windows_1250 = 3;
constexpr Row cp852 = 5;

// Rows read at run time, so the compiler cannot specialise on them.
Row runtime_row(Row row) {
  volatile Row r = row;
  return r;
}

// The loops read size bytes from text and write size bytes to out, so czech_text must return at
// least that many.
struct Buffers {
  explicit Buffers(std::size_t size) : text(czech_text(size)), out(size, '\0') {}
  const Byte* in() const { return reinterpret_cast<const Byte*>(text.data()); }
  Byte* out_bytes() { return reinterpret_cast<Byte*>(out.data()); }
  std::string text;
  std::string out;
};

void finish(benchmark::State& state, std::size_t size) {
  // Needs the final iteration count, so it is called after the loop: 1000 iterations over 60 bytes
  // report 60000 bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void bm_memcpy(benchmark::State& state, std::size_t size) {
  Buffers b(size);
  for (auto _ : state) {
    std::memcpy(b.out.data(), b.text.data(), size);
    // Together with ClobberMemory this makes the copied bytes count as read; without them the
    // compiler could drop a memcpy whose result nobody uses.
    benchmark::DoNotOptimize(b.out.data());
    benchmark::ClobberMemory();
  }
  finish(state, size);
}

void bm_iconv(benchmark::State& state, std::size_t size) {
  Buffers b(size);
  iconv_t cd = iconv_open("CP852", "WINDOWS-1250");
  // iconv_open signals failure with -1 cast to iconv_t, not with a null pointer.
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: no CP852");
  for (auto _ : state) {
    // iconv advances both pointers and counts both lengths down, so all four are set again on each
    // pass; otherwise the second pass would find no input left.
    char* in = b.text.data();
    std::size_t in_left = size;
    char* out = b.out.data();
    // Both charsets use one byte per character, so the output needs no more room than the input.
    std::size_t out_left = size;
    if (iconv(cd, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) {
      state.SkipWithError("iconv rejected the text");
      // Leaves only the loop, so the descriptor is still closed below.
      break;
    }
    benchmark::ClobberMemory();
  }
  iconv_close(cd);
  finish(state, size);
}

void bm_column_search(benchmark::State& state, std::size_t size) {
  Buffers b(size);
  const Row source = runtime_row(windows_1250);
  const Row target = runtime_row(cp852);
  for (auto _ : state) {
    const Byte* in = b.in();
    Byte* out = b.out_bytes();
    for (std::size_t i = 0; i < size; ++i) out[i] = search_convert_char(in[i], source, target);
    benchmark::ClobberMemory();
  }
  finish(state, size);
}

void bm_convert_string(benchmark::State& state, std::size_t size, Row target_row) {
  Buffers b(size);
  const Row source = runtime_row(windows_1250);
  const Row target = runtime_row(target_row);
  for (auto _ : state) benchmark::DoNotOptimize(cs_convert_string(b.text, source, target));
  finish(state, size);
}

void bm_upper_string(benchmark::State& state, std::size_t size) {
  Buffers b(size);
  const Row row = runtime_row(windows_1250);
  for (auto _ : state) benchmark::DoNotOptimize(cs_upper_string(b.text, row));
  finish(state, size);
}

void bm_host_upper_string(benchmark::State& state, std::size_t size) {
  Buffers b(size);
  for (auto _ : state) benchmark::DoNotOptimize(cs_host_upper_string(b.text));
  finish(state, size);
}

void bm_convert_bytes(benchmark::State& state, std::size_t size, Row target_row) {
  Buffers b(size);
  const Row source = runtime_row(windows_1250);
  const Row target = runtime_row(target_row);
  for (auto _ : state) {
    convert_bytes(b.in(), size, b.out_bytes(), source, target);
    benchmark::ClobberMemory();
  }
  finish(state, size);
}

void bm_upper_bytes(benchmark::State& state, std::size_t size) {
  Buffers b(size);
  const Row row = runtime_row(windows_1250);
  for (auto _ : state) {
    upper_bytes(b.in(), size, b.out_bytes(), row);
    benchmark::ClobberMemory();
  }
  finish(state, size);
}

template <typename Fn, typename... Args>
void add(const char* subject, std::size_t size, Fn fn, Args... args) {
  const std::string name = routine_name(subject, size);
  // The lambda runs after add has returned, so it captures fn, size and the extra arguments by
  // value.
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
    fn(state, size, args...);
  })->Unit(benchmark::kNanosecond);
}

}  // namespace

void register_routine_benchmarks() {
  // Must run before the library is told to run its benchmarks. Size is the outer loop, so all
  // subjects of one size are registered next to each other.
  for (std::size_t size : routine_sizes) {
    add(subject::memcpy_copy, size, bm_memcpy);
    add(subject::iconv_852, size, bm_iconv);
    add(subject::column_search, size, bm_column_search);
    add(subject::convert_string_852, size, bm_convert_string, cp852);
    add(subject::convert_string_plain, size, bm_convert_string, plain_row);
    add(subject::upper_string, size, bm_upper_string);
    add(subject::host_upper_string, size, bm_host_upper_string);
    add(subject::convert_bytes_852, size, bm_convert_bytes, cp852);
    add(subject::convert_bytes_plain, size, bm_convert_bytes, plain_row);
    add(subject::upper_bytes, size, bm_upper_bytes);
  }
}

}  // namespace quelvar::bench
