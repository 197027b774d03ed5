// SPDX-License-Identifier: MIT
// The seven functions the engine calls. Each takes NUL-terminated bytes and
// codes by address and answers with a block from ib_util_malloc, or NULL.
#pragma once

#include <cstdint>

#include "functions/quelvar_function_list.hpp"

#if defined(_WIN32)
#define QUELVAR_ENTRY extern "C"
#else
#define QUELVAR_ENTRY extern "C" __attribute__((visibility("default")))
#endif

// The code arguments after the text, by their number; cs_convert's two are
// the source and the target code.
#define QUELVAR_CODE_PARAMETERS_0
#define QUELVAR_CODE_PARAMETERS_1 , std::int32_t *code
#define QUELVAR_CODE_PARAMETERS_2 , std::int32_t *source, std::int32_t *target
#define QUELVAR_CODE_ARGUMENTS_0
#define QUELVAR_CODE_ARGUMENTS_1 , code
#define QUELVAR_CODE_ARGUMENTS_2 , source, target

// The entry point of each function in cmake/QuelvarFunctions.cmake.
#define QUELVAR_DECLARE_ENTRY(name, codes) \
  QUELVAR_ENTRY char *name(const char *s QUELVAR_CODE_PARAMETERS_##codes) noexcept;
QUELVAR_FOR_EACH_FUNCTION(QUELVAR_DECLARE_ENTRY)
#undef QUELVAR_DECLARE_ENTRY
