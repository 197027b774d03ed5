// SPDX-License-Identifier: MIT
// A test stand-in for Firebird's ib_util.dll: ib_util_malloc as the module
// imports it, plus probes through which a test sees what was asked for and
// can make the allocation fail.
#pragma once

extern "C" {
void* ib_util_malloc(long size);

// Forgets earlier calls; while fail is set, ib_util_malloc gives NULL.
void ib_util_probe_reset(int fail);
// Calls of ib_util_malloc since the last reset, and the size last asked for.
long ib_util_probe_calls();
long ib_util_probe_last_size();
// Releases a block from ib_util_malloc, as the engine would.
void ib_util_probe_free(void* block);
}
