#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds one flavour (scripts/build.sh, by its preset) and runs its unit
# tests by its test preset.
# Usage: unit_flavour.sh FLAVOUR CTEST_ARGUMENTS...
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/build.sh "$1" >/dev/null
# As many at once as the cores the suite holds (tests/suites/CMakeLists.txt).
ctest --preset "$1" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${@:2}"
