// SPDX-License-Identifier: MIT
// The 32 letters of the table's columns as Unicode characters, so that a test
// can ask a code page for a letter's byte without looking at the table.
#pragma once

#include <array>

namespace quelvar::testing {

inline constexpr std::array<char32_t, 32> column_letters = {
    U'á', U'č', U'ď', U'é', U'ě', U'í', U'ľ', U'ň', U'ó', U'ř', U'š', U'ť', U'ú', U'ů', U'ý', U'ž',
    U'Á', U'Č', U'Ď', U'É', U'Ě', U'Í', U'Ľ', U'Ň', U'Ó', U'Ř', U'Š', U'Ť', U'Ú', U'Ů', U'Ý', U'Ž',
};

}  // namespace quelvar::testing
