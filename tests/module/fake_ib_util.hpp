// SPDX-License-Identifier: MIT
// The test program's own ib_util_malloc, exported from the executable so that
// the module binds to it ahead of libib_util's: it records each request of
// the calling thread and can be told to fail.
#pragma once

#include <vector>

namespace fake_ib_util {

// Sizes asked for by the calling thread since the last reset.
std::vector<long>& requests();
void reset();
// The next `count` calls on this thread return NULL.
void fail_next(int count);

}  // namespace fake_ib_util
