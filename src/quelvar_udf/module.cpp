// SPDX-License-Identifier: MIT
// The module itself: its entry points live in quelvar_z and its export list
// beside this file. Loading and unloading set up and release nothing.
#include "entry_points.hpp"

#if defined(_WIN32)
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
