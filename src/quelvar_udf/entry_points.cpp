// SPDX-License-Identifier: MIT
// The legacy frame: normalise the codes that are normalised, NULL in gives
// NULL out, then one block of length + 1 from ib_util_malloc. The result is
// written straight into that block, so a call holds no working memory of its
// own and has nothing to release or leak on any path. What each function
// does is in sql_functions.hpp.
#include "quelvar_udf/entry_points.hpp"

#include <ib_util.h>

#include <climits>
#include <cstring>

#include "functions/sql_functions.hpp"

namespace {

using quelvar::Byte;
using quelvar::EncodingCode;
namespace sql = quelvar::sql;

sql::Codes values_of(const std::array<EncodingCode*, sql::max_codes>& codes) noexcept {
  sql::Codes values;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] != nullptr) values[i] = *codes[i];
  }
  return values;
}

// A NULL code address lies outside the declaration contract: it counts as an
// out-of-range code and nothing is stored there.
char* call(const sql::Function& function, const char* s, EncodingCode* first = nullptr,
           EncodingCode* second = nullptr) noexcept {
  const std::array<EncodingCode*, sql::max_codes> codes{first, second};
  sql::normalise_codes(function, codes);
  if (s == nullptr) return nullptr;
  const std::size_t n = std::strlen(s);
  if (n >= static_cast<unsigned long>(LONG_MAX)) return nullptr;
  auto* block = static_cast<Byte*>(ib_util_malloc(static_cast<long>(n + 1)));
  if (block == nullptr) return nullptr;
  sql::run(function, values_of(codes), reinterpret_cast<const Byte*>(s), n, block);
  block[n] = 0;
  return reinterpret_cast<char*>(block);
}

}  // namespace

#define QUELVAR_DEFINE_ENTRY(name, codes)                              \
  char* name(const char* s QUELVAR_CODE_PARAMETERS_##codes) noexcept { \
    return call(sql::name, s QUELVAR_CODE_ARGUMENTS_##codes);          \
  }
// The entry points, one for each function of the list:
//   cs_convert
//   cs_upper_def
//   cs_out_upper_def
//   cs_out_def
//   cs_upper
//   cs_out_upper
//   cs_out
QUELVAR_FOR_EACH_FUNCTION(QUELVAR_DEFINE_ENTRY)
