#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every test of the project: installs what is missing, builds the
# native flavour, and runs its unit tests and every suite through ctest,
# side by side where they are independent (tests/suites/CMakeLists.txt says
# what they share). Ends with each skipped test's reason, from its log, and
# a line "N passed, N failed, N skipped".
# Usage: test.sh [CTEST_ARGUMENT...]   e.g. -L sql for one area
#        test.sh --summary RESULTS LOG_DIR
#                                      that ending alone, for ctest's JUnit
#                                      file RESULTS and the suites' logs
# Environment: QUELVAR_TEST_JOBS (the machine's cores), and
# QUELVAR_FIREBIRD_ROOT, a release tree for the Firebird 5.0/6.0 suites.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

# The names of the tests RESULTS lists as skipped by their own status (77).
skipped_tests() { # RESULTS
  awk '/<testcase / { name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name) }
    /<skipped message="SKIP_RETURN_CODE/ { print name }' "$1"
}

# The reason a skipped test gave: the last line of its log that says it
# skips, or else its last line.
skip_reason() { # LOG
  local reason=""
  if [ -f "$1" ]; then
    reason=$(grep -i 'skip' "$1" | tail -n 1 | sed -E 's/^ *(SKIPPED|skipped|skip)[: ]*//I')
    [ -n "$reason" ] || reason=$(grep -v '^[[:space:]]*$' "$1" | tail -n 1)
  fi
  echo "${reason:-(its log says nothing)}"
}

# Each reason once, with the tests that gave it (the first four named).
skipped_summary() { # RESULTS LOG_DIR
  local name
  skipped_tests "$1" | while IFS= read -r name; do
    printf '%s\t%s\n' "$(skip_reason "$2/$name.log")" "$name"
  done | sort | awk -F '\t' '
    function flush() {
      if (n == 0) return
      printf "  %d skipped: %s\n    %s%s\n", n, reason, names, (n > 4 ? ", and " (n - 4) " more" : "")
    }
    $1 != reason { flush(); reason = $1; n = 0; names = "" }
    { n++; if (n <= 4) names = names (n > 1 ? ", " : "") $2 }
    END { flush() }'
}

# ctest counts a test not run for a failed fixture as failed; JUnit lists it
# as skipped without SKIP_RETURN_CODE.
summary() { # RESULTS LOG_DIR
  local total passed skipped failed
  [ -f "$1" ] || { echo "ctest wrote no results"; return 1; }
  total=$(sed -n 's/^[[:space:]]*tests="\([0-9]*\)".*/\1/p' "$1")
  passed=$(grep -c 'status="run"' "$1")
  skipped=$(skipped_tests "$1" | wc -l)
  failed=$((total - passed - skipped))
  if [ "$skipped" -gt 0 ]; then
    echo "Skipped, and why:"
    skipped_summary "$1" "$2"
  fi
  echo "Each suite's output: $2/NAME.log"
  echo "$passed passed, $failed failed, $skipped skipped"
  [ "$failed" -eq 0 ]
}

if [ "${1:-}" = --summary ]; then
  [ $# -eq 3 ] || { echo "usage: test.sh --summary RESULTS LOG_DIR" >&2; exit 2; }
  summary "$2" "$3"
  exit
fi

# Everything any suite installs, at once: suites side by side would
# otherwise wait on each other's apt-get.
scripts/install-deps.sh build test clients firebird firebird-tree fuzz udr package root windows bench detect lint || exit 1
dir=$(scripts/build.sh default) || exit 1

results=$PWD/$dir/test-results.xml
rm -f "$results"
ctest --test-dir "$dir" --output-on-failure --output-junit "$results" \
  -j "${QUELVAR_TEST_JOBS:-$(nproc)}" "$@"
status=$?

echo
summary "$results" "$dir/test-logs" && [ "$status" -eq 0 ]
