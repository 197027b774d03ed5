// SPDX-License-Identifier: MIT
// Cost of one call of an entry point of the built module on a 40-byte string,
// against the least the frame allows: find the length, one block of
// length + 1, a copy, and the free that the engine does afterwards.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "bench_names.hpp"
#include "czech_text.hpp"

// The engine's allocator, as the module finds it when loaded into this
// program: plain malloc, so each result is released with free.
extern "C" __attribute__((visibility("default"))) void* ib_util_malloc(long size) {
  return std::malloc(static_cast<std::size_t>(size));
}

namespace quelvar::bench {

namespace {

using OneCode = char* (*)(const char*, std::int32_t*);
using TwoCodes = char* (*)(const char*, std::int32_t*, std::int32_t*);
using NoCode = char* (*)(const char*);

void* load(const char* path) {
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) throw std::runtime_error(dlerror());
  return module;
}

template <typename Fn>
Fn entry(void* module, const char* name) {
  void* symbol = dlsym(module, name);
  if (symbol == nullptr) throw std::runtime_error(std::string("missing entry point ") + name);
  return reinterpret_cast<Fn>(symbol);
}

const std::string& call_text() {
  static const std::string text = czech_text(call_length, 7);
  return text;
}

void bm_baseline(benchmark::State& state) {
  const char* s = call_text().c_str();
  for (auto _ : state) {
    benchmark::DoNotOptimize(s);
    const std::size_t n = std::strlen(s);
    void* block = std::malloc(n + 1);
    std::memcpy(block, s, n + 1);
    benchmark::DoNotOptimize(block);
    std::free(block);
  }
}

template <typename Call>
void measure_calls(benchmark::State& state, Call call) {
  const char* s = call_text().c_str();
  for (auto _ : state) {
    benchmark::DoNotOptimize(s);
    char* result = call(s);
    benchmark::DoNotOptimize(result);
    std::free(result);
  }
}

void add(const char* subject, void (*fn)(benchmark::State&)) {
  benchmark::RegisterBenchmark(call_name(subject).c_str(), fn)->Unit(benchmark::kNanosecond);
}

}  // namespace

void register_call_benchmarks() {
  static void* const module = load(QUELVAR_MODULE_PATH);
  static void* const identity = load(QUELVAR_IDENTITY_MODULE_PATH);
  static const auto convert = entry<TwoCodes>(module, "cs_convert");
  static const auto out_upper_def = entry<OneCode>(module, "cs_out_upper_def");
  static const auto bench_identity = entry<NoCode>(identity, "bench_identity");

  add(subject::call_baseline, bm_baseline);
  add(subject::call_identity, [](benchmark::State& state) { measure_calls(state, bench_identity); });
  add(subject::call_convert, [](benchmark::State& state) {
    measure_calls(state, [](const char* s) {
      std::int32_t source = 4;
      std::int32_t target = 6;
      return convert(s, &source, &target);
    });
  });
  add(subject::call_out_upper_def, [](benchmark::State& state) {
    measure_calls(state, [](const char* s) {
      std::int32_t code = 4;
      return out_upper_def(s, &code);
    });
  });
}

}  // namespace quelvar::bench
