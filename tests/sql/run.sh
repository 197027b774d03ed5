#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The SQL end-to-end suite: the real engine, embedded, loads the module
# through a declaration script and every case checks the bytes SQL gets back.
#
#   tests/sql/run.sh BUILD_DIR DECLARATION_SCRIPT [STEP]
#
# STEP is one of: prepare (the root and the declared database every case
# starts from), case NAME (cases/NAME.sql under both connection character
# sets, each on a copy of that database), checks (the engine, truncation,
# the missing module and the results); without STEP all of them, in that
# order. ctest runs each step as a test of its own (quelvar_sql_case).
#
# BUILD_DIR/src holds the built module(s): it is the UDF directory
# (QUELVAR_MODULE_DIR overrides) and a UDR directory (QUELVAR_UDR_DIR). The
# same cases run unchanged against any script that declares the seven
# functions under their names. Work files go to
# BUILD_DIR/sql-e2e/<script name>/; its results.txt lists every function's
# result for every code on every byte, so two runs (say against two
# declaration scripts) compare byte for byte with tests/sql/compare.sh.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/declaration_suite_args.sh" "${@:1:2}"
step=${3:-all}
work=$build/sql-e2e/$kind
database=$work/e2e.fdb
source "$root/tests/support/isql.sh"

passed=0
failed=0
report() { # NAME OK [DETAIL-FILE]
  if [ "$2" = ok ]; then
    passed=$((passed + 1)); echo "  ok    $1"
  else
    failed=$((failed + 1)); echo "  FAIL  $1"; [ -z "${3:-}" ] || sed -e 's/ *$//' -e '/^$/d' -e 's/^/        /' "$3" | head -n 40
  fi
}

# The connection's character set; the cases run once with each of these.
names=NONE
isql_options=(-ch "$names")
set_names() { names=$1 && isql_options=(-ch "$names"); }

prepare() {
  rm -rf "$work" && mkdir -p "$work/out" "$work/cases" "$work/empty-modules" || return 1
  firebird_env_setup "$work/firebird" "$modules" "$udr_modules" || return 1
  new_database "$database" "$declaration" || return 1
  firebird_can psql_functions || return 0
  isql -b -i "$here/support.sql" "$database" &&
    "$build/tests/letters/sql_letter_oracle" >"$work/oracle_letters.sql" &&
    { cat "$work/oracle_letters.sql"; echo "COMMIT;"; } | isql -b "$database"
}

# A case passes when isql ran it to its end and it printed no FAIL line.
# It runs on a copy of the prepared database of its own, so that cases run
# side by side.
run_case() { # NAME
  local name out copy=$work/cases/$1.$names.fdb
  name="$1, SET NAMES $names"
  out=$work/out/$1.$names.out
  if cp "$database" "$copy" && isql -b -i "$here/cases/$1.sql" "$copy" >"$out" 2>&1 &&
    grep -q '^done' "$out" && ! grep -q 'FAIL' "$out"; then
    report "$name" ok
  else
    report "$name" fail "$out"
  fi
  rm -f "$copy"
}

# Every case under NONE, then under UTF8: bytes must pass untouched
# whatever the client's character set.
run_cases() { # NAME...
  local case_name
  if ! firebird_can psql_functions; then
    echo "  skip  cases/${1:-*}.sql: Firebird $(firebird_version) has no PSQL functions; its bytes are held to another engine's results"
    return 77
  fi
  for names in NONE UTF8; do
    set_names "$names"
    for case_name in "$@"; do run_case "$case_name"; done
  done
  set_names NONE
}

# A value longer than declared: the engine's truncation error, then the
# same attachment goes on working. The output holds every line of
# truncation.expected (in the engine's wording), the lengths aside.
run_truncation() {
  local out=$work/out/truncation.out line missing=""
  isql -i "$here/truncation.sql" "$database" >"$out" 2>&1
  while IFS= read -r line; do
    grep -qF -- "$line" "$out" || missing="$missing $line;"
  done <"$(expected_file "$here/truncation")"
  if [ -z "$missing" ]; then
    report truncation ok
  else
    report truncation fail "$out"
  fi
}

# The module missing from the module directory: the declaration script
# fails at its own check, saying why, then a query fails with the engine's own
# error, as recorded in missing_module.<script name>.expected (WORK for the
# work directory, which a UDR error names).
run_missing_module() {
  local out=$work/out/missing_module.out expected
  expected=$(expected_file "$here/missing_module.$kind")
  (
    firebird_env_setup "$work/firebird-empty" "$work/empty-modules" "$work/empty-modules" &&
      new_database "$work/missing.fdb" || exit 1
    isql -b -i "$declaration" "$work/missing.fdb"
    echo "declaration script: exit status $?"
    isql -i "$here/missing_module.sql" "$work/missing.fdb"
  ) 2>&1 | grep -v '^After line' | sed -e 's/ *$//' -e "s|$work|WORK|g" | grep -v '^$' >"$out"
  if [ -f "$expected" ] && diff -u "$expected" "$out" >"$out.diff"; then
    report missing_module ok
  else
    [ -f "$expected" ] || echo "no $expected; the engine said:" >"$out.diff"
    cat "$out" >>"$out.diff"
    report missing_module fail "$out.diff"
  fi
}

# The cases ran in the engine the setup chose, embedded: not through a
# server that another provider might have reached.
run_engine_check() {
  local out=$work/out/engine.out
  if firebird_engine_check "$database" embedded >"$out" 2>&1; then
    report "embedded $(sed -n 's/^engine: \(Firebird [^ ]*\).*/\1/p' "$out")" ok
  else
    report "embedded Firebird $(firebird_expected_engine)" fail "$out"
  fi
}

# results.sql needs PSQL functions; results_plain.sql gives the same lines
# without, from isql's own hex, and where both run they must agree.
write_results() {
  isql -b -i "$here/results_plain.sql" "$database" 2>&1 | awk 'NF { $1 = $1; print }' >"$work/results_plain.txt"
  if ! firebird_can psql_functions; then
    cp "$work/results_plain.txt" "$work/results.txt"
    return
  fi
  isql -b -i "$here/results.sql" "$database" 2>&1 | sed 's/ *$//' | grep -v '^$' >"$work/results.txt"
  if cmp -s "$work/results.txt" "$work/results_plain.txt"; then
    report "results_plain.sql as results.sql" ok
  else
    diff "$work/results.txt" "$work/results_plain.txt" | head -n 20 >"$work/results_plain.diff"
    report "results_plain.sql as results.sql" fail "$work/results_plain.diff"
  fi
}

# The checks beyond the cases run on a copy of the prepared database too,
# beside the cases that copy it.
run_checks() {
  cp "$work/e2e.fdb" "$work/checks.fdb" || { report "copy of the prepared database" fail; return; }
  database=$work/checks.fdb
  run_engine_check
  run_truncation
  run_missing_module
  write_results
  echo "results: $work/results.txt"
}

finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

case_names() { for case_file in "$here"/cases/*.sql; do basename "$case_file" .sql; done; }

echo "SQL end-to-end, $kind, modules from $modules${3:+ (${*:3})}"
case $step in
  all | prepare)
    mkdir -p "$build/sql-e2e" || exit 1
    if ! prepare >"$work.prepare.log" 2>&1; then
      cat "$work.prepare.log"
      echo "0 passed, 1 failed"
      exit 1
    fi
    [ "$step" = all ] || { echo "prepared: $database"; exit 0; }
    ;;
  case | checks) firebird_env_use "$work/firebird" || exit 1 ;;
  *) echo "usage: $0 BUILD_DIR DECLARATION_SCRIPT [prepare | case NAME | checks]" >&2; exit 2 ;;
esac
case $step in
  all)
    # shellcheck disable=SC2046  # one word a case
    run_cases $(case_names)
    run_checks
    ;;
  case)
    [ -f "$here/cases/${4:-}.sql" ] || { echo "no such case: cases/${4:-}.sql" >&2; exit 2; }
    run_cases "$4" || exit
    ;;
  checks) run_checks ;;
esac
finish
