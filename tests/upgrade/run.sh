#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The move of a database from Firebird 5.0 to 6.0, as docs/upgrade-6.md tells a DBA:
# a database made on 5.0 with the legacy declarations and expression indexes
# over them (legacy.sql) is migrated to the UDR on 5.0 with this build's
# quelvar_udf_to_udr.sql, backed up with 5.0's gbak, restored by 6.0's gbak
# (where no legacy UDF can load) and used there. Checks:
# - the restored database is online, every index active, the seven are UDRs;
# - every row's values, and lookups through each index against a natural
#   scan (results.sql), are byte for byte those of the legacy module on 5.0,
#   also after rows are added and changed on 6.0;
# - each step ran on the engine it names.
# And a backup made without the migration: 6.0's gbak fails restoring it
# (the snapshot's gbak crashes building an index over the legacy functions,
# unmigrated.log), and the recovery of docs/upgrade-6.md brings the database back:
# the migration (which rebuilds the inactive indexes), run with isql
# -nodbtriggers past the fixture's ON CONNECT trigger, gfix -online, then
# the same results.
#
#   tests/upgrade/run.sh BUILD_DIR TREE_5_0 TREE_6_0
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: $0 BUILD_DIR TREE_5_0 TREE_6_0" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd) || exit 2
tree5=$(cd "$2" && pwd) || exit 2
tree6=$(cd "$3" && pwd) || exit 2
work=$build/upgrade
source "$root/tests/support/isql.sh"
source "$root/tests/support/checks.sh"

isql_options=(-ch NONE)
# Each engine in a subshell of its own.
with_tree() { export QUELVAR_FIREBIRD_ROOT=$1; }
on_5() { (with_tree "$tree5" && firebird_env_use "$work/fb5" && "$@"); }
on_6() { (with_tree "$tree6" && firebird_env_use "$work/fb6" && "$@"); }

setup() {
  (with_tree "$tree5" && firebird_env_setup "$work/fb5" "$build/src" "$build/udr") &&
    (with_tree "$tree6" && firebird_env_setup "$work/fb6" "$work/no-modules" "$build/udr")
}

legacy_on_5() {
  new_database "$work/legacy.fdb" "$build/sql/quelvar_udf.sql" "$here/legacy.sql" &&
    firebird_engine_check "$work/legacy.fdb" embedded &&
    isql -b -i "$here/results.sql" "$work/legacy.fdb" | tidy >"$work/legacy.results" &&
    grep -q 'DOC_BODY_MISSES *0' "$work/legacy.results" && grep -q 'ZLUTOUCKY_KUN_0 *1' "$work/legacy.results" &&
    gbak -b "$work/legacy.fdb" "$work/unmigrated.fbk"
}

migrate_and_back_up_on_5() {
  cp "$work/legacy.fdb" "$work/migrated.fdb" &&
    isql -b -i "$build/sql/quelvar_udf_to_udr.sql" "$work/migrated.fdb" &&
    diff -u "$work/legacy.results" <(isql -b -i "$here/results.sql" "$work/migrated.fdb" | tidy) &&
    gbak -b "$work/migrated.fdb" "$work/migrated.fbk"
}

# 6.0 cannot open a 5.0 database itself: the move is by backup and restore.
no_open_in_place() {
  ! isql -b "$work/migrated.fdb" <<<"SELECT 1 FROM rdb\$database;" >"$work/in-place.log" 2>&1 &&
    cat "$work/in-place.log" && grep -q 'unsupported on-disk structure' "$work/in-place.log"
}

restore_on_6() {
  gbak -c "$work/migrated.fbk" "$work/restored.fdb" &&
    firebird_engine_check "$work/restored.fdb" embedded &&
    isql -b -i "$here/state.sql" "$work/restored.fdb" | tidy >"$work/restored.state" &&
    cat "$work/restored.state" &&
    grep -q '^SHUTDOWN_MODE *0$' "$work/restored.state" &&
    [ "$(grep -c '^INACTIVE *0$' "$work/restored.state")" -eq 4 ] &&
    ! grep -q '^INACTIVE *[1-9]' "$work/restored.state" &&
    [ "$(grep -c '^ENGINE *UDR$' "$work/restored.state")" -ge 7 ] &&
    ! grep -q '^ENGINE *legacy UDF$' "$work/restored.state"
}

same_results_on_6() {
  diff -u "$work/legacy.results" <(isql -b -i "$here/results.sql" "$work/restored.fdb" | tidy)
}

# Rows added and changed on 6.0 go into the indexes by the UDR; the same
# statements on the legacy database on 5.0 give the reference.
changes() {
  isql -b "$1" <<'SQL'
INSERT INTO doc (id, body, title, code) VALUES (500, CAST(x'9E6C759D6F75E86BFD206BF9F2' AS VARCHAR(100) CHARACTER SET WIN1250),
  CAST(x'F36479' AS VARCHAR(40) CHARACTER SET WIN1250), x'A73530309F');
UPDATE doc SET body = CAST(x'50F86DC56C69B9206BF9F2' AS VARCHAR(100) CHARACTER SET WIN1250) WHERE MOD(id, 5) = 0;
UPDATE doc SET title = CAST(x'CFE16D' AS VARCHAR(40) CHARACTER SET WIN1250) WHERE MOD(id, 3) = 0;
DELETE FROM doc WHERE MOD(id, 17) = 0;
COMMIT;
SQL
}

changed_on_5() {
  cp "$work/legacy.fdb" "$work/legacy-changed.fdb" && changes "$work/legacy-changed.fdb" &&
    isql -b -i "$here/results.sql" "$work/legacy-changed.fdb" | tidy >"$work/legacy-changed.results"
}

used_on_6() {
  changes "$work/restored.fdb" &&
    diff -u "$work/legacy-changed.results" <(isql -b -i "$here/results.sql" "$work/restored.fdb" | tidy)
}

unmigrated_restore_fails() {
  ! gbak -c "$work/unmigrated.fbk" "$work/unmigrated.fdb" >"$work/unmigrated.log" 2>&1
  local status=$?
  cat "$work/unmigrated.log"
  [ "$status" -eq 0 ] && [ -f "$work/unmigrated.fdb" ] && isql -nodbtriggers -i "$here/state.sql" "$work/unmigrated.fdb" 2>&1 | tidy
}

recovered_on_6() {
  local db=$work/unmigrated.fdb
  # The migration itself rebuilds the indexes the failed restore left
  # inactive; -nodbtriggers, since the ON CONNECT trigger would call a
  # legacy UDF, which crashes 6.0 (step 1 of the recovery in docs/upgrade-6.md).
  isql -b -nodbtriggers -i "$build/sql/quelvar_udf_to_udr.sql" "$db" || return 1
  ! isql -b -i "$here/state.sql" "$db" | tidy | grep '^INACTIVE *[1-9]' || return 1
  gfix -online "$db" &&
    isql -b -i "$here/state.sql" "$db" | tidy | tee "$work/recovered.state" &&
    grep -q '^SHUTDOWN_MODE *0$' "$work/recovered.state" && ! grep -q '^INACTIVE *[1-9]' "$work/recovered.state" &&
    diff -u "$work/legacy.results" <(isql -b -i "$here/results.sql" "$db" | tidy)
}

# The engine fault docs/tested-with.md names: 5.0.4 finds the one row either way;
# the 6.0 snapshot's optimizer takes the index over cs_out for a condition
# on cs_upper and finds none. Should a later 6.0 mend it, this check fails and
# the warning of docs/tested-with.md is to go.
same_arguments() { # 5|6
  local db=$work/same-arguments-$1.fdb out
  new_database "$db" "$build/sql/quelvar_udr.sql" >/dev/null &&
    out=$(isql -b -i "$here/same_arguments.sql" "$db" | tidy) || return 1
  echo "$out"
  grep -q '^NATURAL_ROWS *1$' <<<"$out" || return 1
  if [ "$1" = 5 ]; then grep -q '^OPTIMIZER_ROWS *1$' <<<"$out"; else grep -q '^OPTIMIZER_ROWS *0$' <<<"$out"; fi
}

echo "Firebird 5.0 to 6.0: $tree5 and $tree6, modules from $build"
rm -rf "$work" && mkdir -p "$work/no-modules" || exit 1
check setup setup
check legacy_on_5 on_5 legacy_on_5
check migrate_and_back_up_on_5 on_5 migrate_and_back_up_on_5
check no_open_in_place on_6 no_open_in_place
check restore_on_6 on_6 restore_on_6
check same_results_on_6 on_6 same_results_on_6
check changed_on_5 on_5 changed_on_5
check used_on_6 on_6 used_on_6
check unmigrated_restore_fails on_6 unmigrated_restore_fails
check recovered_on_6 on_6 recovered_on_6
check same_arguments_right_on_5 on_5 same_arguments 5
check same_arguments_wrong_on_6_snapshot on_6 same_arguments 6
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
