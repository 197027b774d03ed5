// SPDX-License-Identifier: MIT
// One call of cs_repair or cs_repair_mix, from the engine's input message to
// its output message, apart from the UDR blocks (repair.cpp, repair_mix.cpp)
// so that the fuzzer runs them too. Their declarations have the shapes of
// cs_out's and cs_out_def's (Layout, no code or one INTEGER).
#pragma once

#include "quelvar_udr/message_layout.hpp"

namespace quelvar::udr {

// NULL gives NULL; otherwise cs_repair of the whole text, which leaves a
// value with a NUL byte as it is (never cut short). A declaration of another
// shape is reported through status, and out is left alone.
void repair_answer(Status* status, const Layout& layout, const unsigned char* in,
                   unsigned char* out) noexcept;

// The same with the column's mix (the Layout's one INTEGER) as the prior:
// NULL text gives NULL, a NULL mix cs_repair's text, and a mix out of range
// is reported through status with out left alone.
void repair_mix_answer(Status* status, const Layout& layout, const unsigned char* in,
                       unsigned char* out) noexcept;

// Names the shape of declaration cs_repair_mix is served in.
void report_repair_mix_declaration(Status* status) noexcept;

}  // namespace quelvar::udr
