// SPDX-License-Identifier: MIT
// The module itself: its entry points live in entry_points.cpp and its export list
// beside this file. Loading and unloading set up and release nothing.
#include "quelvar_udf/entry_points.hpp"

#if defined(_WIN32)
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
