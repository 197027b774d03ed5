#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds one flavour (scripts/build.sh) and runs its unit tests.
# Usage: unit_flavour.sh FLAVOUR CTEST_ARGUMENTS...
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=$(scripts/build.sh "$1")
# As many at once as the cores the suite holds (tests/suites/CMakeLists.txt).
ctest --test-dir "$dir" --output-on-failure -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${@:2}"
