// The seven functions the engine calls. Each takes NUL-terminated bytes and
// codes by address and answers with a block from ib_util_malloc, or NULL.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define QUELVAR_ENTRY extern "C"
#else
#define QUELVAR_ENTRY extern "C" __attribute__((visibility("default")))
#endif

QUELVAR_ENTRY char* cs_convert(const char* s, std::int32_t* source, std::int32_t* target) noexcept;
QUELVAR_ENTRY char* cs_upper_def(const char* s, std::int32_t* code) noexcept;
QUELVAR_ENTRY char* cs_out_upper_def(const char* s, std::int32_t* code) noexcept;
QUELVAR_ENTRY char* cs_out_def(const char* s, std::int32_t* code) noexcept;
QUELVAR_ENTRY char* cs_upper(const char* s) noexcept;
QUELVAR_ENTRY char* cs_out_upper(const char* s) noexcept;
QUELVAR_ENTRY char* cs_out(const char* s) noexcept;
