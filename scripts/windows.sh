#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds quelvar_udf.dll and quelvar_udr.dll for 64-bit and 32-bit
# Windows with mingw-w64 (build/win64, build/win32) and runs their tests: the
# PE tables read from Linux, and the test programs of each bitness (the
# legacy module's and the UDR test host) under wine, in the prefix
# build/wine-prefix. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build udr windows

prefix=$PWD/build/wine-prefix
export WINEPREFIX=$prefix
trap 'wineserver -k 2>/dev/null || true' EXIT
if [ ! -f "$prefix/system.reg" ]; then
  echo "Creating wine prefix $prefix"
  mkdir -p "$(dirname "$prefix")"
  tests/windows/wine-run.sh wineboot --init
  wineserver -w
fi
# One wine server and its background services for all test runs, started
# here with their output away from ctest's pipes (ctest would wait for
# them to close), ended on every way out.
wineserver -p
tests/windows/wine-run.sh wineboot >/dev/null 2>&1

# The presets put each build in build/PRESET, its tests in the prefix above.
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  [ -f "build/$preset/udr/quelvar_udr.dll" ] || { echo "windows.sh: quelvar_udr.dll was not built (see cmake's notes)" >&2; exit 1; }
  ctest --preset "$preset"
done
