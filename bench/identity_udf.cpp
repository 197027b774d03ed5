// SPDX-License-Identifier: MIT
// A test-only module whose functions return a copy of their string, declared
// to the engine exactly like quelvar_udf's: what any such function must pay
// for the engine's call, its allocation and the copy. The code arguments are
// taken and ignored, so each of quelvar_udf's shapes has its twin.
#include <ib_util.h>

#include <cstdint>
#include <cstring>

namespace {

char* copy_of(const char* s) noexcept {
  if (s == nullptr) return nullptr;
  const std::size_t n = std::strlen(s);
  auto* block = static_cast<char*>(ib_util_malloc(static_cast<long>(n + 1)));
  if (block != nullptr) std::memcpy(block, s, n + 1);
  return block;
}

}  // namespace

#define BENCH_ENTRY extern "C" __attribute__((visibility("default")))

BENCH_ENTRY char* bench_identity(const char* s) noexcept { return copy_of(s); }

BENCH_ENTRY char* bench_identity_1(const char* s, std::int32_t*) noexcept { return copy_of(s); }

BENCH_ENTRY char* bench_identity_2(const char* s, std::int32_t*, std::int32_t*) noexcept {
  return copy_of(s);
}
