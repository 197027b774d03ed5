// SPDX-License-Identifier: MIT
// cs_detect's own cost per value, outside the engine: a sentence of about 45
// bytes in each code, ASCII text, and a value of the declared length.
#include <benchmark/benchmark.h>

#include <string>

#include "czech_text.hpp"
#include "detect.hpp"
#include "letters.hpp"

namespace {

// "Příliš žluťoučký kůň úpěl ďábelské ódy 12345" in Windows-1250.
const std::string sentence =
    "P\xf8\xedli\x9a \x9elu\x9do\x75\xe8k\xfd k\xf9\xf2 \xfap\xecl \xef\xe1"
    "belsk\xe9 \xf3"
    "dy 12345";

void detect_in_code(benchmark::State& state) {
  const auto code = static_cast<quelvar::EncodingCode>(state.range(0));
  const std::string value =
      quelvar::cs_convert_string(sentence, quelvar::default_row, quelvar::cs_code_to_row(code));
  for (auto _ : state) benchmark::DoNotOptimize(quelvar::cs_detect(value));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value.size()));
}
BENCHMARK(detect_in_code)->ArgName("code")->Arg(1)->Arg(2)->Arg(4)->Arg(5)->Arg(6)->Arg(7);

void detect_ascii(benchmark::State& state) {
  const std::string value = "Prilis zlutoucky kun upel dabelske ody 12345";
  for (auto _ : state) benchmark::DoNotOptimize(quelvar::cs_detect(value));
}
BENCHMARK(detect_ascii);

void detect_declared_length(benchmark::State& state) {
  const std::string value = quelvar::bench::czech_text(2000);
  for (auto _ : state) benchmark::DoNotOptimize(quelvar::cs_detect(value));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value.size()));
}
BENCHMARK(detect_declared_length);

}  // namespace

BENCHMARK_MAIN();
