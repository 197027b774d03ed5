// SPDX-License-Identifier: MIT
// The built quelvar_udf.so, loaded with dlopen and called through the seven
// names it exports, as the engine does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "entry_point_cases.hpp"

namespace module {

using quelvar::cases::Function;

// Calls the function; codes beyond its arity are not passed. A NULL result
// gives nullopt; otherwise the block's bytes up to its NUL, and the block is
// freed. Null code pointers are passed as given.
std::optional<std::string> call(Function function, const char* input, std::int32_t* code1,
                                std::int32_t* code2);

// Convenience form with codes by value (the written-back values are dropped).
std::optional<std::string> call(Function function, const std::string& input, std::int32_t code1 = 0,
                                std::int32_t code2 = 0);

// The raw block, for checks of its exact contents; caller frees it.
char* call_raw(Function function, const char* input, std::int32_t* code1, std::int32_t* code2);

}  // namespace module
