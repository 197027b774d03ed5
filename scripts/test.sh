#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every test of the project: installs what is missing, builds each
# flavour and runs its suites. Ends with a line "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
scripts/install-deps.sh build test firebird firebird-tree fuzz udr package root || exit 1
# A release tree the caller names is for the Firebird 5.0/6.0 steps only.
release_tree=${QUELVAR_FIREBIRD_ROOT:-}
unset QUELVAR_FIREBIRD_ROOT

passed=0
failed=0
failures=()
logs=build/test-logs
mkdir -p "$logs"
# Each step's output goes to the terminal and to a log, so the end of the run
# can repeat what a failed step said. The step runs in the background and tail
# follows its log: a process a step leaves behind (wine's server) cannot hold
# a pipe open and stall the run.
step_pid=""
trap '[ -z "$step_pid" ] || kill -TERM "$step_pid" 2>/dev/null; exit 130' INT TERM
step() {
  local name=$1 log status
  shift
  log=$logs/$((passed + failed + 1)).log
  echo "=== $name"
  "$@" >"$log" 2>&1 </dev/null &
  step_pid=$!
  tail -n +1 -s 0.2 --pid="$step_pid" -f "$log"
  wait "$step_pid"
  status=$?
  step_pid=""
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failures+=("$name|$status|$log")
  fi
  return "$status"
}

report_failure() { # NAME|STATUS|LOG
  local name status log
  IFS='|' read -r name status log <<<"$1"
  echo "FAILED: $name (exit status $status); the end of $log:"
  tail -n 40 "$log" | sed 's/^/  | /'
}

ctest_in() {
  local dir
  dir=$(scripts/build.sh "$1") || return 1
  shift
  ctest --test-dir "$dir" --output-on-failure "$@"
}

step "clang-format of the C++ sources" scripts/check-style.sh clang-format
step "shellcheck of the shell scripts" scripts/check-style.sh shellcheck
step "every source file has its licence line" scripts/spdx.sh --check
step "unit tests" ctest_in default -L '^unit$'
step "unit tests, ASan+UBSan" ctest_in asan -L '^unit$'
step "threaded tests, TSan" ctest_in tsan -L threads
step "unit tests, portable byte loop only" ctest_in portable -L '^unit$'
step "fuzzer, 60 s" tests/fuzz/run.sh 60
step "Windows DLLs, legacy and UDR, 64- and 32-bit, under wine" scripts/windows.sh
step "SQL end-to-end, UDF" tests/sql/run.sh build/default build/default/sql/quelvar_udf.sql
step "server under load, UDF" tests/load/run.sh build/default build/default/sql/quelvar_udf.sql
step "SQL end-to-end, UDR" tests/sql/run.sh build/default build/default/sql/quelvar_udr.sql
step "SQL results, UDF and UDR byte for byte" tests/sql/compare.sh build/default/sql-e2e/quelvar_udf build/default/sql-e2e/quelvar_udr
step "UDR test host: libquelvar_udr.so, then both DLLs under wine, as the engine" \
  tests/udr_host/run.sh build/default build/win64 build/win32
step "server under load, UDR" tests/load/run.sh build/default build/default/sql/quelvar_udr.sql
step "UDR declarations and migration" tests/udr/run.sh build/default
# The UDR scripts take their one text length from the build: both declare
# another one alike, and the migration's checks go by it.
udr_length_build() {
  local dir=build/udr-length
  cmake -S . -B "$dir" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQUELVAR_UDR_TEXT_LENGTH=100 -DQUELVAR_BUILD_TESTS=OFF >/dev/null &&
    cmake --build "$dir" --target quelvar_udf quelvar_udr &&
    tests/udr/run.sh "$dir"
}
step "UDR declarations and migration, declared length 100" udr_length_build
step "cs_detect in SQL and the repair walk-through" tests/udr/detect.sh build/default build/default/sql/quelvar_udr.sql
step "the demo: the UDR module and a repair by cs_detect" tests/demo/run.sh
step "Debian 12 package: built here" scripts/package.sh deb12
step "Debian 12 package: lintian of Debian 12" tests/package/lintian.sh 12
step "Debian 12 package installed in a Debian 12 root, called over the network" tests/package/run.sh build/default deb
step "Debian 13 package: built in a Debian 13 root" scripts/package.sh deb13
step "Debian 13 package: lintian of Debian 13, versions of both packages" tests/package/lintian.sh 13
step "Debian 13 package installed in a Debian 13 root with Firebird 4.0, called over the network" \
  tests/package/run.sh build/default deb13
step "cmake --install in a Debian 12 root, called over the network" tests/package/run.sh build/default cmake-install
step "modules copied by hand in a Debian 12 root, called over the network" tests/package/run.sh build/default by-hand
# shellcheck disable=SC2016  # the inner shell expands $zip
step "Windows zip: built and listed" bash -c 'zip=$(scripts/package.sh windows | tail -n 1) && tests/package/check_zip.sh "$zip"'

# Firebird 4.0: the same Debian 12 builds, run in a Debian 13 root against
# Debian's Firebird 4.0 packages; work files in a build directory of their own
# so that the results compare with the 3.0 runs above.
fb4=build/firebird4
fb4_skipped=false
fb4_prepare() {
  scripts/firebird4.sh root && scripts/firebird4.sh stage build/default "$fb4" && return 0
  if [ "${CI:-}" = true ]; then
    echo "CI: the Firebird 4.0 steps must run, and no Debian 13 root could be made."
    return 1
  fi
  echo "SKIPPED: no Debian 13 root with Firebird 4.0 could be made (it needs root or sudo and the"
  echo "Debian mirror); the Firebird 4.0 steps do not run. In CI this is a failure."
  return 3
}
in_fb4() { scripts/firebird4.sh run "$@"; }
same_results_as_firebird3() {
  tests/sql/compare.sh "$fb4/sql-e2e/quelvar_udf" build/default/sql-e2e/quelvar_udf &&
    tests/sql/compare.sh "$fb4/sql-e2e/quelvar_udr" build/default/sql-e2e/quelvar_udr
}
fb4_status=0
fb4_ready=false
[ "${CI:-}" = true ] || { fb4_prepare >"$logs/firebird4-root.log" 2>&1 || fb4_status=$?; }
if [ "$fb4_status" -eq 3 ]; then
  fb4_skipped=true
  echo "=== Firebird 4.0 on Debian 13"
  tail -n 2 "$logs/firebird4-root.log"
elif step "Firebird 4.0 on Debian 13: the root" fb4_prepare; then
  fb4_ready=true
  step "Firebird 4.0: SQL end-to-end, UDF" in_fb4 tests/sql/run.sh "$fb4" "$fb4/sql/quelvar_udf.sql"
  step "Firebird 4.0: SQL end-to-end, UDR" in_fb4 tests/sql/run.sh "$fb4" "$fb4/sql/quelvar_udr.sql"
  step "Firebird 4.0: SQL results, UDF and UDR byte for byte" tests/sql/compare.sh "$fb4/sql-e2e/quelvar_udf" "$fb4/sql-e2e/quelvar_udr"
  step "SQL results, Firebird 4.0 and 3.0 byte for byte" same_results_as_firebird3
  step "Firebird 4.0: UDR declarations and migration" in_fb4 tests/udr/run.sh "$fb4"
  step "Firebird 4.0: cs_detect in SQL and the repair walk-through" in_fb4 tests/udr/detect.sh "$fb4" "$fb4/sql/quelvar_udr.sql"
  step "Firebird 4.0: server under load, UDF" in_fb4 tests/load/run.sh "$fb4" "$fb4/sql/quelvar_udf.sql"
  step "Firebird 4.0: server under load, UDR" in_fb4 tests/load/run.sh "$fb4" "$fb4/sql/quelvar_udr.sql"
fi

# Firebird 5.0 and the 6.0 snapshot: Firebird's own release trees
# (scripts/firebird-tree.sh: QUELVAR_FIREBIRD_ROOT, or unpacked from
# ../shared/firebird), run natively with the same Debian 12 builds, work files
# in build directories of their own. On 6.0 the UDR module only: any legacy
# UDF call crashes that engine.
tree_skipped=()
tree_ready() { # VERSION DIR: sets tree, or says why not (status 3: skip)
  local status=0
  tree=$(QUELVAR_FIREBIRD_ROOT=$release_tree scripts/firebird-tree.sh "$1") || status=$?
  if [ "$status" -eq 0 ]; then
    echo "Firebird $1: $tree"
    scripts/firebird4.sh stage build/default "$2"
    return
  fi
  if [ "$status" -eq 3 ] && [ "${CI:-}" != true ]; then
    echo "SKIPPED: no Firebird $1 tree (set QUELVAR_FIREBIRD_ROOT, or put the tarball in ../shared/firebird);"
    echo "the Firebird $1 steps do not run. In CI this is a failure."
  elif [ "$status" -eq 3 ]; then
    echo "CI: the Firebird $1 steps must run, and there is no tarball in ../shared/firebird."
    status=1
  fi
  return "$status"
}
show_status() { cat "$1"; return "$2"; } # LOG STATUS
tree=""
fb5=build/firebird5 fb6=build/firebird6 tree5="" tree6=""
in_tree() { env "QUELVAR_FIREBIRD_ROOT=$1" "${@:2}"; }
for version in 5.0 6.0; do
  dir=$fb5
  [ "$version" = 5.0 ] || dir=$fb6
  tree_status=0
  tree_ready "$version" "$dir" >"$logs/firebird$version-tree.log" 2>&1 || tree_status=$?
  if [ "$tree_status" -eq 3 ]; then
    tree_skipped+=("$version")
    echo "=== Firebird $version"
    tail -n 2 "$logs/firebird$version-tree.log"
    continue
  fi
  step "Firebird $version: the tree" show_status "$logs/firebird$version-tree.log" "$tree_status" || continue
  tree=$(sed -n "s/^Firebird $version: //p" "$logs/firebird$version-tree.log")
  if [ "$version" = 5.0 ]; then tree5=$tree; else tree6=$tree; fi
done
same_results_as() { # DIR_A DIR_B KIND...
  local kind
  for kind in "${@:3}"; do tests/sql/compare.sh "$1/sql-e2e/$kind" "$2/sql-e2e/$kind" || return 1; done
}
if [ -n "$tree5" ]; then
  step "Firebird 5.0: SQL end-to-end, UDF" in_tree "$tree5" tests/sql/run.sh "$fb5" "$fb5/sql/quelvar_udf.sql"
  step "Firebird 5.0: SQL end-to-end, UDR" in_tree "$tree5" tests/sql/run.sh "$fb5" "$fb5/sql/quelvar_udr.sql"
  step "Firebird 5.0: SQL results, UDF and UDR byte for byte" tests/sql/compare.sh "$fb5/sql-e2e/quelvar_udf" "$fb5/sql-e2e/quelvar_udr"
  step "SQL results, Firebird 5.0 and 3.0 byte for byte" same_results_as "$fb5" build/default quelvar_udf quelvar_udr
  step "Firebird 5.0: UDR declarations and migration" in_tree "$tree5" tests/udr/run.sh "$fb5"
  step "Firebird 5.0: cs_detect in SQL and the repair walk-through" in_tree "$tree5" tests/udr/detect.sh "$fb5" "$fb5/sql/quelvar_udr.sql"
  step "Firebird 5.0: server under load, UDF" in_tree "$tree5" tests/load/run.sh "$fb5" "$fb5/sql/quelvar_udf.sql"
  step "Firebird 5.0: server under load, UDR" in_tree "$tree5" tests/load/run.sh "$fb5" "$fb5/sql/quelvar_udr.sql"
  step "Firebird 5.0: cmake --install into its tree, called over the network" tests/package/release_tree.sh "$tree5"
fi
if [ -n "$tree6" ]; then
  step "Firebird 6.0 snapshot: SQL end-to-end, UDR" in_tree "$tree6" tests/sql/run.sh "$fb6" "$fb6/sql/quelvar_udr.sql"
  step "SQL results, Firebird 6.0 snapshot and 3.0 byte for byte, UDR" same_results_as "$fb6" build/default quelvar_udr
  step "Firebird 6.0 snapshot: UDR declarations, the UDR part" in_tree "$tree6" tests/udr/run.sh "$fb6"
  step "Firebird 6.0 snapshot: cs_detect in SQL and the repair walk-through" in_tree "$tree6" tests/udr/detect.sh "$fb6" "$fb6/sql/quelvar_udr.sql"
  step "Firebird 6.0 snapshot: server under load, UDR" in_tree "$tree6" tests/load/run.sh "$fb6" "$fb6/sql/quelvar_udr.sql"
fi
[ -z "$tree5" ] || [ -z "$tree6" ] ||
  step "Firebird 5.0 to 6.0: migrated on 5.0, backed up, restored on 6.0 and used" tests/upgrade/run.sh "$fb5" "$tree5" "$tree6"

step "benchmarks build and a short run" scripts/bench.sh --quick
! $fb4_ready || step "Firebird 4.0: benchmarks, a short run" env BENCH_FIREBIRD=4.0 scripts/bench.sh --quick
[ -z "$tree5" ] || step "Firebird 5.0: benchmarks, a short run" env BENCH_FIREBIRD=5.0 "QUELVAR_FIREBIRD_ROOT=$tree5" scripts/bench.sh --quick

echo
for failure in "${failures[@]}"; do report_failure "$failure"; done
! $fb4_skipped || echo "Firebird 4.0 steps skipped: no Debian 13 root (see $logs/firebird4-root.log)"
for version in "${tree_skipped[@]}"; do echo "Firebird $version steps skipped: no tree (see $logs/firebird$version-tree.log)"; done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
