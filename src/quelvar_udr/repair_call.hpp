// SPDX-License-Identifier: MIT
// One call of cs_repair, from the engine's input message to its output
// message, apart from the UDR block (repair.cpp) so that the fuzzer runs it
// too. Its declaration has the shape of cs_out's (Layout, no codes).
#pragma once

#include "quelvar_udr/message_layout.hpp"

namespace quelvar::udr {

// NULL gives NULL; otherwise cs_repair of the whole text, which leaves a
// value with a NUL byte as it is (never cut short). A declaration of another
// shape is reported through status, and out is left alone.
void repair_answer(Status* status, const Layout& layout, const unsigned char* in,
                   unsigned char* out) noexcept;

}  // namespace quelvar::udr
