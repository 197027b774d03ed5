// SPDX-License-Identifier: MIT
// Runs the routine and call benchmarks, then prints each subject against its
// baselines and the targets the module is held to.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench_names.hpp"

namespace quelvar::bench {

namespace {

struct Result {
  double ns = 0;  // real time per iteration
  double bytes_per_second = 0;
};

// Keeps the median of repetitions when there are any, else the single run.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colour is chosen when standard output is a terminal, so a report redirected to a file carries
  // no escape codes.
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

  // Prints through the base class first, then files the figures under the run's name. Repetitions
  // and their aggregates may arrive in separate calls, so medians_ remembers across calls which
  // names are settled.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // A failed benchmark gets no entry, so find() later returns null for it and its row is left
      // out.
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      // run_name carries no aggregate suffix, so the repetitions and their median share one key,
      // the one routine_name() or call_name() builds.
      const std::string name = run.run_name.str();
      // Until a median arrives, a later single run replaces an earlier one; after that, single
      // runs no longer touch the entry.
      if (!median && medians_.count(name) != 0) continue;
      if (median) medians_[name] = true;
      Result& r = results_[name];
      // The adjusted time is in the benchmark's own time unit, so it is in ns as long as the
      // benchmark is registered with kNanosecond.
      r.ns = run.GetAdjustedRealTime();
      const auto bps = run.counters.find("bytes_per_second");
      r.bytes_per_second = bps != run.counters.end() ? static_cast<double>(bps->second) : 0;
    }
  }

  // The pointer leads into the map, whose nodes do not move, so it holds while the reporter lives.
  // Null means no result, for instance when a filter skipped the benchmark.
  const Result* find(const std::string& name) const {
    const auto it = results_.find(name);
    return it == results_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Result> results_;
  std::map<std::string, bool> medians_;
};

// memcpy is absent here because print_routines gives it a row of its own, without ratios.
constexpr const char* routine_subjects[] = {
    subject::convert_string_852, subject::convert_string_plain, subject::upper_string,
    subject::host_upper_string,  subject::convert_bytes_852,    subject::convert_bytes_plain,
    subject::upper_bytes,        subject::column_search,        subject::iconv_852,
};

// Gives 0 rather than infinity or NaN when the baseline is 0.
double ratio(double a, double b) { return b > 0 ? a / b : 0; }

void print_routines(const SummaryReporter& r) {
  std::printf("\nRoutines: GB/s, and throughput as a multiple of memcpy, iconv and the column search\n");
  std::printf("%-32s %6s %8s %8s %8s %8s\n", "subject", "bytes", "GB/s", "xmemcpy", "xiconv", "xsearch");
  for (std::size_t size : routine_sizes) {
    const Result* copy = r.find(routine_name(subject::memcpy_copy, size));
    const Result* iconv = r.find(routine_name(subject::iconv_852, size));
    const Result* search = r.find(routine_name(subject::column_search, size));
    // The ratio columns need all three baselines, so a size lacking one of them is skipped whole.
    if (copy == nullptr || iconv == nullptr || search == nullptr) continue;
    std::printf("%-32s %6zu %8.2f\n", subject::memcpy_copy, size, copy->bytes_per_second / 1e9);
    for (const char* s : routine_subjects) {
      const Result* x = r.find(routine_name(s, size));
      if (x == nullptr) continue;
      const double bps = x->bytes_per_second;
      // At 6e9 bytes/s against 12e9 for memcpy and 0.5e9 for iconv, the row shows 6.00 GB/s, 0.500
      // and 12.00.
      std::printf("%-32s %6zu %8.2f %8.3f %8.2f %8.2f\n", s, size, bps / 1e9,
                  ratio(bps, copy->bytes_per_second), ratio(bps, iconv->bytes_per_second),
                  ratio(bps, search->bytes_per_second));
    }
  }
}

void print_calls(const SummaryReporter& r) {
  const Result* base = r.find(call_name(subject::call_baseline));
  const Result* identity = r.find(call_name(subject::call_identity));
  if (base == nullptr || identity == nullptr) return;
  std::printf("\nEntry points, %zu-byte string: ns per call, as a multiple of %s and of the identity UDF\n",
              call_length, subject::call_baseline);
  std::printf("%-32s %8s %11s %11s\n", "call", "ns", "xbaseline", "xidentity");
  for (const char* s :
       {subject::call_baseline, subject::call_identity, subject::call_convert, subject::call_out_upper_def}) {
    const Result* x = r.find(call_name(s));
    if (x == nullptr) continue;
    // These are ratios of times, so lower is better: 12 ns against a baseline of 10 ns prints
    // 1.20.
    std::printf("%-32s %8.1f %11.2f %11.2f\n", s, x->ns, ratio(x->ns, base->ns), ratio(x->ns, identity->ns));
  }
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

void print_targets(const SummaryReporter& r) {
  // The size must be one of routine_sizes, or the lookup finds nothing and both throughput targets
  // drop out of the list.
  const Result* convert = r.find(routine_name(subject::convert_string_852, 4096));
  const Result* iconv = r.find(routine_name(subject::iconv_852, 4096));
  const Result* base = r.find(call_name(subject::call_baseline));
  std::printf("\nTargets\n");
  if (convert != nullptr && iconv != nullptr) {
    const double x = ratio(convert->bytes_per_second, iconv->bytes_per_second);
    // The verdict uses the unrounded ratio: 4.96 prints as 5.0x and is still MISSED.
    std::printf("  cs_convert_string at 4 KiB >= 5x iconv:  %6.1fx  %s\n", x, verdict(x >= 5));
    const double gbs = convert->bytes_per_second / 1e9;
    std::printf("  cs_convert_string at 4 KiB >= 2 GB/s:    %6.2f   %s\n", gbs, verdict(gbs >= 2));
  }
  if (base == nullptr) return;
  for (const char* s : {subject::call_convert, subject::call_out_upper_def}) {
    const Result* x = r.find(call_name(s));
    if (x == nullptr) continue;
    const double q = ratio(x->ns, base->ns);
    std::printf("  %-20s <= 1.5x baseline:       %6.2fx  %s\n", s, q, verdict(q <= 1.5));
  }
}

}  // namespace

}  // namespace quelvar::bench

int main(int argc, char** argv) {
  using namespace quelvar::bench;
  register_routine_benchmarks();
  register_call_benchmarks();
  // Initialize takes the flags it knows out of argv; what is left is an error for the next line to
  // report.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  // Fills the reporter, so the three summaries have to come after it.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  print_routines(reporter);
  print_calls(reporter);
  print_targets(reporter);
  return 0;
}
