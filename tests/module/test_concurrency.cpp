// SPDX-License-Identifier: MIT
// Many threads calling every entry point at once must get what one thread
// calling them one after another gets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "entry_point_cases.hpp"
#include "module.hpp"

namespace {

using quelvar::cases::Function;

struct Job {
  Function function;
  std::string input;
  std::int32_t code1;
  std::int32_t code2;
};

// Seven functions times ten codes make 70 jobs. Codes 0 and 9 lie outside 1 to 8, so the fallback
// is exercised as well.
std::vector<Job> jobs_for(int thread) {
  std::vector<Job> jobs;
  for (int function = 0; function < 7; ++function) {
    for (int code = 0; code <= 9; ++code) {
      std::string input;
      // The remainder plus one gives 1 to 255, never NUL, which would end the C string early.
      // Thread 2 with code 3 starts at 1 + 65 = 66. Steps of 7 reach all 255 values within the 300
      // bytes.
      for (int i = 0; i < 300; ++i)
        input.push_back(static_cast<char>(1 + (i * 7 + thread * 31 + code) % 255));
      // The second code is shifted by the thread number: thread 2 pairs code 9 with 1.
      jobs.push_back({static_cast<Function>(function), input, code, (code + thread) % 10});
    }
  }
  return jobs;
}

std::vector<std::optional<std::string>> run(const std::vector<Job>& jobs) {
  std::vector<std::optional<std::string>> results;
  for (const auto& job : jobs) results.push_back(module::call(job.function, job.input, job.code1, job.code2));
  return results;
}

TEST(ConcurrentCalls, ManyThreadsGiveTheSequentialResults) {
  constexpr int thread_count = 16;
  constexpr int rounds = 20;
  std::vector<std::vector<Job>> jobs;
  std::vector<std::vector<std::optional<std::string>>> sequential;
  for (int t = 0; t < thread_count; ++t) {
    jobs.push_back(jobs_for(t));
    // The reference results are collected before any thread starts.
    sequential.push_back(run(jobs.back()));
  }
  // Each thread writes only its own element, so no lock is needed, and the main thread reads them
  // after the join.
  std::vector<int> mismatches(thread_count, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t) {
    // t is captured by value because the loop goes on changing it; the rest is shared by reference
    // and outlives the join.
    threads.emplace_back([&, t] {
      for (int round = 0; round < rounds; ++round) {
        if (run(jobs[t]) != sequential[t]) ++mismatches[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < thread_count; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
