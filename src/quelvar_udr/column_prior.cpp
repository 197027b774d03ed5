// SPDX-License-Identifier: MIT
#include "quelvar_udr/column_prior.hpp"

namespace quelvar::udr {

const char* const mix_out_of_range =
    "quelvar_udr: a column's mix is NULL or 0 to 268435455 (0x0FFFFFFF), as quelvar_repair.sql counts it";

bool ColumnPrior::read(Status* status, std::optional<std::int32_t> mix) noexcept {
  // Cleared first, so that after a NULL or refused mix get() gives nullptr and not the prior of an
  // earlier read.
  prior_.reset();
  if (!mix) return true;
  prior_ = detect::prior_of_mix(*mix);
  if (prior_) return true;
  report_error(status, mix_out_of_range);
  return false;
}

}  // namespace quelvar::udr
