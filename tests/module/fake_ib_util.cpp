// SPDX-License-Identifier: MIT
#include "fake_ib_util.hpp"

#include <cstdlib>

namespace {
// Kept for each thread, so concurrent calls need no lock and one thread's requests never appear in
// another's list.
thread_local std::vector<long> recorded;
thread_local int failures_left = 0;
}  // namespace

namespace fake_ib_util {

std::vector<long>& requests() { return recorded; }

void reset() {
  recorded.clear();
  failures_left = 0;
}

void fail_next(int count) { failures_left = count; }

}  // namespace fake_ib_util

extern "C" __attribute__((visibility("default"))) void* ib_util_malloc(long size) {
  // Recorded before the failure check, so refused requests are listed too.
  recorded.push_back(size);
  if (failures_left > 0) {
    --failures_left;
    return nullptr;
  }
  return std::malloc(static_cast<std::size_t>(size));
}
