// SPDX-License-Identifier: MIT
// cs_detect's own cost per value, outside the engine: a sentence of about 45
// bytes in each code, ASCII text, and a value of the declared length.
#include <benchmark/benchmark.h>

#include <string>

#include "czech_text.hpp"
#include "detect/detect.hpp"
#include "letters/code_pages.hpp"
#include "letters/letters.hpp"
#include "repair/repair.hpp"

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

// Windows-1250 text in UTF-8, by the code page cs_repair reads it with.
std::string utf_8_of(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const char32_t cp = quelvar::code_pages::windows_1250[static_cast<unsigned char>(c)];
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// cs_repair of the same sentence in each code, and (code 10) in UTF-8 bytes.
void repair_in_code(benchmark::State& state) {
  const auto code = static_cast<quelvar::EncodingCode>(state.range(0));
  std::string value =
      code == 10 ? utf_8_of(sentence)
                 : quelvar::cs_convert_string(sentence, quelvar::default_row, quelvar::cs_code_to_row(code));
  std::string out(value.size(), '\0');
  for (auto _ : state) {
    benchmark::DoNotOptimize(quelvar::cs_repair(reinterpret_cast<const quelvar::Byte*>(value.data()),
                                                value.size(), reinterpret_cast<quelvar::Byte*>(out.data())));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value.size()));
}
BENCHMARK(repair_in_code)->ArgName("code")->Arg(1)->Arg(2)->Arg(4)->Arg(5)->Arg(6)->Arg(7)->Arg(10);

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
