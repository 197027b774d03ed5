#!/usr/bin/env bash
# Runs every test of the project: installs what is missing, builds each
# flavour and runs its suites. Ends with a line "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build test firebird fuzz udr || exit 1

passed=0
failed=0
failures=()
step() {
  local name=$1
  shift
  echo "=== $name"
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failures+=("$name")
  fi
}

ctest_in() {
  local dir
  dir=$(scripts/build.sh "$1") || return 1
  shift
  ctest --test-dir "$dir" --output-on-failure "$@"
}

step "unit tests" ctest_in default
step "unit tests, ASan+UBSan" ctest_in asan
step "threaded tests, TSan" ctest_in tsan -L threads
step "fuzzer, 60 s" tests/fuzz/run.sh 60
step "Windows DLLs, 64- and 32-bit, under wine" scripts/windows.sh
step "SQL end-to-end, UDF" tests/sql/run.sh build/default sql/quelvar_udf.sql
step "server under load, UDF" tests/load/run.sh build/default sql/quelvar_udf.sql
step "SQL end-to-end, UDR" tests/sql/run.sh build/default sql/quelvar_udr.sql
step "SQL results, UDF and UDR byte for byte" tests/sql/compare.sh build/default/sql-e2e/quelvar_udf build/default/sql-e2e/quelvar_udr
step "server under load, UDR" tests/load/run.sh build/default sql/quelvar_udr.sql
step "UDR declarations and migration" tests/udr/run.sh build/default
step "benchmarks build and a short run" scripts/bench.sh --quick

echo
[ ${#failures[@]} -eq 0 ] || printf 'FAILED: %s\n' "${failures[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
