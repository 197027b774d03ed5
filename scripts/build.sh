#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds one flavour of the project under build/FLAVOUR.
# Usage: build.sh [default|asan|tsan|portable]   Prints the build directory last.
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-default}
case "$flavour" in
  default) extra=() ;;
  asan) extra=("-DQUELVAR_SANITIZE=address,undefined") ;;
  tsan) extra=(-DQUELVAR_SANITIZE=thread) ;;
  portable) extra=(-DQUELVAR_PORTABLE_BYTE_LOOP=ON) ;;
  *) echo "build.sh: unknown flavour '$flavour'" >&2; exit 2 ;;
esac
dir=build/$flavour
cmake -S . -B "$dir" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "${extra[@]}" >/dev/null
cmake --build "$dir" >&2
echo "$dir"
