#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds one flavour of the project under build/FLAVOUR, by
# its preset of CMakePresets.json.
# Usage: build.sh [default|asan|tsan|portable]   Prints the build directory last.
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-default}
case "$flavour" in
  default | asan | tsan | portable) ;;
  *) echo "build.sh: unknown flavour '$flavour'" >&2; exit 2 ;;
esac
cmake --preset "$flavour" >/dev/null
cmake --build --preset "$flavour" >&2
echo "build/$flavour"
