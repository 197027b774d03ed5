// SPDX-License-Identifier: MIT
// One call of one of the seven functions, from the engine's input message to
// its output message: what every UDR block of functions.cpp runs, apart from
// the engine so that the fuzzer runs it too.
#pragma once

#include "functions/sql_functions.hpp"
#include "quelvar_udr/message_layout.hpp"

namespace quelvar::udr {

// NULL text gives NULL; a declaration of another shape and a result longer
// than the declared one are reported through status, and out is left alone.
void answer(Status* status, const Layout& layout, const unsigned char* in, unsigned char* out,
            const sql::Function& function) noexcept;

}  // namespace quelvar::udr
