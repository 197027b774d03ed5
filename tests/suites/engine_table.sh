#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2317  # the checks below are called through check()
# The engine table as both its readers see it, and what the scripts make of
# a tree and of the expected files:
# - CMake's quelvar_engine and the shell's engine_field/engine_can read the
#   same fields from every row;
# - an expected file falls back to the nearest lower version's, never below
#   this machine's engine, whose file is NAME.expected;
# - QUELVAR_FIREBIRD_ROOT naming a tree of a version the table does not
#   know, or no tree at all, is an error for the tree suites, not a skip;
#   none at all is a skip that says how to run them.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source tests/support/isql.sh
work=build/engine-table
rm -rf "$work" && mkdir -p "$work" || exit 1
failed=0
check() { # NAME COMMAND...
  if "${@:2}" >"$work/$1.log" 2>&1; then echo "  ok    $1"; else echo "  FAIL  $1"; sed 's/^/        /' "$work/$1.log"; failed=1; fi
}

# Each row as CMake reads it, and as the shell does.
cmake_rows() {
  cat >"$work/rows.cmake" <<'CMAKE'
include(${table})
foreach(version IN LISTS QUELVAR_ENGINE_VERSIONS)
  quelvar_engine(${version} fb)
  list(JOIN fb_CAN " " can)
  message("${version} ${fb_FROM} ${fb_LAYOUT} ${fb_LOG} ${fb_USERS} ${fb_WORDING} ${fb_LABEL} ${can}")
endforeach()
CMAKE
  cmake -Dtable="$PWD/cmake/QuelvarEngines.cmake" -P "$work/rows.cmake" 2>&1
}
shell_rows() {
  local version field line feature
  for version in $(engine_versions); do
    line=$version
    for field in from layout log users wording; do line="$line $(engine_field "$version" "$field")"; done
    line="$line $(engine_label "$version")"
    for feature in $(engine_row "$version" | cut -d' ' -f7-); do
      engine_can "$version" "$feature" && line="$line $feature"
    done
    echo "$line"
  done
}
same_rows() { diff -u <(cmake_rows) <(shell_rows) && [ "$(shell_rows | wc -l)" -ge 2 ]; }

# VERSION EXPECTED: with files for 2.5 and 6.0 beside the base.
expected_is() {
  local got
  got=$(expected_file "$work/msg" "$1") || return 1
  [ "$got" = "$work/$2" ] || { echo "Firebird $1: $got, not $work/$2"; return 1; }
}
fallback() {
  touch "$work/msg.expected" "$work/msg.fb2.5.expected" "$work/msg.fb6.0.expected"
  expected_is 2.5 msg.fb2.5.expected && expected_is 3.0 msg.expected && expected_is 4.0 msg.expected &&
    expected_is 5.0 msg.expected && expected_is 6.0 msg.fb6.0.expected && ! expected_file "$work/msg" 7.0
}

# A tree whose programs tell VERSION; the tree suites' prepare on it.
fake_tree() { # DIR VERSION
  mkdir -p "$1/bin" "$1/plugins" && touch "$1/plugins/libEngine99.so" &&
    printf '#!/bin/sh\necho "%s.0.1-0.x64"\n' "$2" >"$1/bin/fb_config" && printf '#!/bin/sh\n' >"$1/bin/isql" &&
    chmod +x "$1/bin/fb_config" "$1/bin/isql"
}
prepare_status() { # QUELVAR_FIREBIRD_ROOT VERSION
  local status=0
  QUELVAR_ENGINE_BUILD=$work QUELVAR_FIREBIRD_ROOT=$1 tests/suites/engine.sh "$2" prepare build/default >"$work/prepare.out" 2>&1 || status=$?
  cat "$work/prepare.out"
  return "$status"
}
unknown_tree_refused() {
  local status=0
  fake_tree "$work/fb7" 7.0 || return 1
  prepare_status "$work/fb7" 5.0 || status=$?
  [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && grep -q 'Firebird 7.0' "$work/prepare.out"
}
debian_version_tree_refused() {
  local status=0
  fake_tree "$work/fb4" 4.0 || return 1
  prepare_status "$work/fb4" 5.0 || status=$?
  [ "$status" -ne 0 ] && [ "$status" -ne 77 ]
}
no_tree_at_all_refused() {
  local status=0
  prepare_status "$work/nothing-here" 5.0 || status=$?
  [ "$status" -ne 0 ] && [ "$status" -ne 77 ]
}
no_tree_skipped() {
  local status=0
  prepare_status "" 5.0 || status=$?
  [ "$status" -eq 77 ] && grep -qx 'SKIPPED: .*QUELVAR_FIREBIRD_ROOT=/path/to/tree scripts/test.sh -L firebird5' "$work/prepare.out"
}

echo "The engine table (cmake/QuelvarEngines.cmake)"
check same_rows_for_cmake_and_shell same_rows
check expected_file_fallback fallback
check unknown_version_tree_refused unknown_tree_refused
check tree_of_a_debian_version_refused debian_version_tree_refused
check no_tree_at_the_path_refused no_tree_at_all_refused
check no_tree_skipped_with_how_to_run no_tree_skipped
exit "$failed"
