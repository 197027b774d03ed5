// SPDX-License-Identifier: MIT
// The stand-in ib_util.dll. One test thread at a time, so plain counters do.
#include "ib_util_probe.hpp"

#include <cstdlib>

namespace {
long calls = 0;
long last_size = -1;
bool failing = false;
}  // namespace

void* ib_util_malloc(long size) {
  ++calls;
  last_size = size;
  return failing ? nullptr : std::malloc(static_cast<std::size_t>(size));
}

void ib_util_probe_reset(int fail) {
  calls = 0;
  last_size = -1;
  failing = fail != 0;
}

long ib_util_probe_calls() { return calls; }

long ib_util_probe_last_size() { return last_size; }

void ib_util_probe_free(void* block) { std::free(block); }
