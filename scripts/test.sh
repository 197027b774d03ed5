#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every test of the project: installs what is missing, builds the
# native flavour, and runs its unit tests and every suite through ctest,
# side by side where they are independent (tests/suites/CMakeLists.txt says
# what they share). Ends with a line "N passed, N failed, N skipped".
# Usage: test.sh [CTEST_ARGUMENT...]   e.g. -L sql for one area
# Environment: QUELVAR_TEST_JOBS (the machine's cores), and
# QUELVAR_FIREBIRD_ROOT, a release tree for the Firebird 5.0/6.0 suites.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# Everything any suite installs, at once: suites side by side would
# otherwise wait on each other's apt-get.
scripts/install-deps.sh build test clients firebird firebird-tree fuzz udr package root windows bench detect lint || exit 1
dir=$(scripts/build.sh default) || exit 1

results=$PWD/$dir/test-results.xml
rm -f "$results"
ctest --test-dir "$dir" --output-on-failure --output-junit "$results" \
  -j "${QUELVAR_TEST_JOBS:-$(nproc)}" "$@"
status=$?

# ctest counts a test not run for a failed fixture as failed; JUnit lists it
# as skipped without SKIP_RETURN_CODE.
echo
[ -f "$results" ] || { echo "ctest wrote no results (exit status $status)"; exit 1; }
total=$(sed -n 's/^[[:space:]]*tests="\([0-9]*\)".*/\1/p' "$results")
passed=$(grep -c 'status="run"' "$results")
skipped=$(grep -c 'skipped message="SKIP_RETURN_CODE' "$results")
failed=$((total - passed - skipped))
echo "Each suite's output: $dir/test-logs/NAME.log"
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] && [ "$status" -eq 0 ]
