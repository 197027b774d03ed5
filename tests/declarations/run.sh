#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The UDR module in embedded Firebird, beyond the shared SQL suite. One SQL
# case, a ctest test of its own (tests/support/sql_case.sh):
# - declarations of a shape the module cannot serve are refused through the
#   engine's status as they are created (CREATE, ALTER, CREATE OR ALTER,
#   RECREATE; at COMMIT where AUTODDL is off), nothing of them is declared,
#   and the attachment goes on (refused_shapes.sql, then refused.sql).
# This suite: the move from the legacy declarations to the UDR ones, on a database
# whose computed column, expression index, view, procedure, PSQL function and
# trigger use the seven functions (dependents.sql):
# - before and after, the dependent objects give the bytes in
#   dependents.expected; after, also where the engine may load no legacy
#   UDF at all, so they must be calling the UDR;
# - a migrated database declares the functions exactly as quelvar_udr.sql
#   does, and survives a backup and restore;
# - without the UDR module the script fails and changes nothing;
# - quelvar_udr_drop.sql removes what quelvar_udr.sql declared;
# and the drop scripts of both sets, in dialect 1 and 3 (drop_dependents.sql):
# - with objects that use the functions, the script fails naming each of
#   them (drop_refused.expected) and every function stays declared, also
#   where only the engine's check at the commit refuses;
# - without, every function is dropped;
# and the migration's checks, on a database whose indexes it must refuse to
# move (guarded.sql), each refusal naming the index and changing nothing:
# - a stored value longer than the UDR declarations take;
# - keys that the UDR functions would compute otherwise (a migration script
#   made to declare cs_upper by another entry point);
# - with the value shortened the migration succeeds, and the database comes
#   back from gbak -b and gbak -c online with every index active.
#   (The index over an OCTETS CHAR(n) column, padded with 0x00 bytes, needs
#   the UDR module to stop at the first 0x00 as the legacy module does.)
# Then the cases of migration_cases.sh (procedures, nested functions,
# packages, inactive and partial indexes, dialect 1, UTF8, schemas, a
# database not online, a kill during the commit), as the engine allows.
# And the UDR module is in no directory that legacy UDFs load from: a
# legacy declaration of it fails with the engine's error, the attachment
# goes on (udf_access.expected).
# And the declaration and drop scripts on databases that hold something
# under their names already (script_cases.sh).
# And with either module deleted, an INSERT through an expression index that
# uses a function fails with the engine's error (missing_module.sh); the
# query of docs/troubleshooting.md finds the declarations that name either module.
#
#   tests/declarations/run.sh BUILD_DIR
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd) || exit 2
modules=$build/src
udr_modules=$build/udr
work=$build/udr-migration
# The length the UDR scripts were built with.
udr_length=$(sed -n "s/^'\\?CREATE FUNCTION cs_out (s VARCHAR(\([0-9]*\)).*/\\1/p" "$build/sql/quelvar_udr.sql")
source "$root/tests/support/isql.sh"
source "$root/tests/support/checks.sh"
# A check runs where the engine's row has what it needs: no legacy UDF call
# on 6.0 (any one crashes that engine), no UDR on 2.5.
check_if() { # "FEATURE..." NAME COMMAND...
  local feature
  for feature in $1; do
    firebird_can "$feature" || { echo "  skip  $2: Firebird $(firebird_version) does not run $feature"; return 0; }
  done
  check "${@:2}"
}
legacy_check() { check_if legacy_udfs "$@"; }
udr_check() { check_if udr "$@"; }
migration_check() { check_if "legacy_udfs udr" "$@"; }
engine_check() {
  new_database "$work/engine.fdb" && firebird_engine_check "$work/engine.fdb" embedded
}

isql_options=(-ch NONE)
in_root() { # ROOT COMMAND...: runs COMMAND with that private Firebird root
  (firebird_env_use "$work/$1" && "${@:2}")
}
snapshot() { isql -i "$here/snapshot.sql" "$1" 2>&1 | sed 's/ *$//' | grep -v '^$'; }
same_snapshot() { diff -u "$here/dependents.expected" <(snapshot "$1"); }
functions() {
  local query=functions.sql
  firebird_can udr || query=functions_legacy.sql
  isql -i "$here/$query" "$1" 2>&1 | sed 's/ *$//' | grep -v '^$'
}

legacy_database() {
  new_database "$1" "$build/sql/quelvar_udf.sql" "$here/dependents.sql" && same_snapshot "$1"
}

migrate() { isql -b -i "$build/sql/quelvar_udf_to_udr.sql" "$1"; }

# One more row through the trigger and the index, by the UDR alone.
insert_and_find() {
  same_snapshot "$1" || return 1
  isql -b "$1" <<'SQL' | tee /dev/stderr | input_has 'FOUND *5'
INSERT INTO person (id, name) VALUES (5, CAST(x'9E6C759D6F75E86BFD' AS VARCHAR(40) CHARACTER SET WIN1250));
COMMIT;
SET LIST ON;
SELECT id AS found, CAST(name_dos AS VARCHAR(40) CHARACTER SET OCTETS) name_dos FROM person
WHERE CAST(cs_out_upper(name) AS VARCHAR(40) CHARACTER SET NONE) = 'ZLUTOUCKY';
SQL
}

same_declarations_as_script() {
  new_database "$work/declared.fdb" "$build/sql/quelvar_udr.sql" &&
    diff -u <(functions "$work/declared.fdb") <(functions "$1")
}

backup_and_restore() {
  rm -f "$work/migrated.fbk" "$work/restored.fdb"
  gbak -b "$1" "$work/migrated.fbk" && gbak -c "$work/migrated.fbk" "$work/restored.fdb" &&
    same_snapshot "$work/restored.fdb"
}

# With no UDR module to load the script must stop and leave the legacy ones.
migration_refused() {
  cp "$work/legacy.fdb" "$work/refused.fdb"
  ! migrate "$work/refused.fdb" || return 1
  diff -u <(functions "$work/legacy.fdb") <(functions "$work/refused.fdb") && same_snapshot "$work/refused.fdb"
}

guarded() { isql -i "$here/guarded_snapshot.sql" "$1" 2>&1 | sed 's/ *$//' | grep -v '^$'; }
same_guarded() { diff -u "$here/guarded.expected" <(guarded "$1"); }

guarded_database() {
  new_database "$1" "$build/sql/quelvar_udf.sql" "$here/guarded.sql" && same_guarded "$1"
}

shortened_copy() { # FROM TO: the long row cut to the UDR length
  cp "$1" "$2" &&
    echo "UPDATE doc SET body = LEFT(body, $udr_length) WHERE id = 2; COMMIT;" | isql -b "$2"
}

# MIGRATION-SCRIPT DATABASE MESSAGE: the script fails with MESSAGE and the
# database is left with the legacy declarations and what they computed.
refused_unchanged() {
  local before=$work/refused-before.fdb
  cp "$2" "$before" || return 1
  ! isql -b -i "$1" "$2" >"$2.out" 2>&1 || { cat "$2.out"; return 1; }
  cat "$2.out"
  grep -qF -- "$3" "$2.out" &&
    diff -u <(functions "$before") <(functions "$2") && same_guarded "$2"
}

refused_long_value() {
  cp "$work/guarded.fdb" "$work/long-value.fdb" &&
    refused_unchanged "$build/sql/quelvar_udf_to_udr.sql" "$work/long-value.fdb" \
      "index DOC_SEARCH of table DOC: the UDR functions cannot compute it for every stored row (SQLSTATE 22001"
}

# No value makes the two modules differ (the README promises they don't), so
# a migration script declares cs_upper by cs_out_upper's entry point.
refused_changed_key() {
  sed "s/|| 'cs_upper'' ENGINE UDR'/|| 'cs_out_upper'' ENGINE UDR'/" "$build/sql/quelvar_udf_to_udr.sql" \
    >"$work/changed-key.sql" &&
    ! cmp -s "$build/sql/quelvar_udf_to_udr.sql" "$work/changed-key.sql" &&
    shortened_copy "$work/guarded.fdb" "$work/changed-key.fdb" &&
    refused_unchanged "$work/changed-key.sql" "$work/changed-key.fdb" \
      "index DOC_UPPER of table DOC: its keys would change" &&
    grep -qF "note: the legacy module gives other bytes than the UDR module" "$work/changed-key.fdb.out"
}

# The same through the package, with the indexes it would meet first gone.
refused_changed_package_key() {
  local db=$work/changed-package-key.fdb
  shortened_copy "$work/guarded.fdb" "$db" &&
    echo "DROP INDEX doc_upper; DROP INDEX item_code; COMMIT;" | isql -b "$db" &&
    ! isql -b -i "$work/changed-key.sql" "$db" >"$db.out" 2>&1 && cat "$db.out" &&
    grep -qF 'index Tag key of table Tag "list": its keys would change' "$db.out" &&
    diff -u <(functions "$work/guarded.fdb") <(functions "$db")
}

guarded_migration() {
  shortened_copy "$work/guarded.fdb" "$work/guarding.fdb" &&
    migrate "$work/guarding.fdb" && same_guarded "$work/guarding.fdb" &&
    mv "$work/guarding.fdb" "$work/guarded-migrated.fdb"
}

# A full restore builds every index anew; gbak fails when one cannot be
# activated, and the database would then be left offline.
guarded_restore() {
  rm -f "$work/guarded.fbk" "$work/guarded-restored.fdb"
  gbak -b "$work/guarded-migrated.fdb" "$work/guarded.fbk" &&
    gbak -c "$work/guarded.fbk" "$work/guarded-restored.fdb" &&
    isql -b "$work/guarded-restored.fdb" <<<"SET LIST ON; SELECT mon\$shutdown_mode FROM mon\$database;" |
    input_has 'MON[$]SHUTDOWN_MODE *0' &&
    same_guarded "$work/guarded-restored.fdb"
}

# The UDR module declared as a legacy UDF, in the root with both modules.
udf_access() {
  [ -z "$(find "$modules" -name 'libquelvar_udr.*')" ] || { echo "a UDR module in $modules"; return 1; }
  new_database "$work/udf-access.fdb" "$build/sql/quelvar_udf.sql" &&
    diff -u "$here/udf_access.expected" <(isql -i "$here/udf_access.sql" "$work/udf-access.fdb" 2>&1 | tidy)
}

# Their messages end where their text does (no padding to 255 blanks).
drop_script() {
  new_database "$work/dropped.fdb" &&
    isql -b -i "$build/sql/quelvar_udr.sql" "$work/dropped.fdb" >"$work/declared.out" &&
    isql -b -i "$build/sql/quelvar_udr_drop.sql" "$work/dropped.fdb" >"$work/dropped.out" &&
    cat "$work/declared.out" "$work/dropped.out" && grep -qF 'functions dropped' "$work/dropped.out" &&
    ! grep -n ' $' "$work/declared.out" "$work/dropped.out" &&
    [ -z "$(functions "$work/dropped.fdb")" ]
}

# The drop scripts, in a database of dialect DIALECT declared by SET (udf or
# udr), with the objects of FIXTURE using the functions, if given, and those
# of FIXTURE_psql.sql where the engine has PSQL functions.
drop_database() { # PATH DIALECT SET [FIXTURE]
  rm -f "$1"
  echo "SET SQL DIALECT $2; CREATE DATABASE '$1' DEFAULT CHARACTER SET NONE;" | isql -b -s "$2" &&
    isql -b -s "$2" "$1" <<<"SET LIST ON; SELECT mon\$sql_dialect FROM mon\$database;" | input_has "DIALECT *$2\$" &&
    isql -b -s "$2" -i "$build/sql/quelvar_$3.sql" "$1" &&
    { [ $# -lt 4 ] || isql -b -s "$2" -i "$4" "$1"; } &&
    { [ $# -lt 4 ] || ! firebird_can psql_functions || isql -b -s "$2" -i "${4%.sql}_psql.sql" "$1"; }
}
run_drop() { isql -b -s "$2" -i "$3" "$1"; } # DATABASE DIALECT SCRIPT
no_drop_exception() {
  isql "$1" <<<"SET LIST ON; SELECT COUNT(*) AS left_over FROM rdb\$exceptions WHERE rdb\$exception_name = 'QUELVAR_DROP_REFUSED';" |
    input_has 'LEFT_OVER *0'
}

# With objects using the functions the script fails, names each of them and
# the function it uses (and, where there are schemas, its schema), and drops
# nothing.
drop_refused() { # DIALECT SET
  local db=$work/drop-refused-$2-$1.fdb script=quelvar_$2_drop.sql
  drop_database "$db" "$1" "$2" "$here/drop_dependents.sql" && functions "$db" >"$db.before" || return 1
  ! run_drop "$db" "$1" "$build/sql/$script" >"$db.out" 2>&1 || { cat "$db.out"; return 1; }
  cat "$db.out"
  against_expected "$here/drop_refused" \
    < <(sed -n "s/^-$script: nothing was dropped: drop or change first what still uses the functions: //p" "$db.out" |
      sed -e 's/; /\n/g' -e 's/ in schema PUBLIC / /g') &&
    diff -u "$db.before" <(functions "$db") && no_drop_exception "$db"
}

# Without them it drops every function and leaves nothing of its own.
drop_all() { # DIALECT SET
  local db=$work/drop-all-$2-$1.fdb
  drop_database "$db" "$1" "$2" && [ -n "$(functions "$db")" ] &&
    run_drop "$db" "$1" "$build/sql/quelvar_$2_drop.sql" && [ -z "$(functions "$db")" ] && no_drop_exception "$db"
}

# The engine's own check at the commit, for what the script's check did not
# see (here: the check taken out), still leaves every function declared.
drop_refused_at_commit() {
  local db=$work/drop-at-commit.fdb unchecked=$work/drop-unchecked.sql
  sed '/^\/\* What still uses/,/^END\^$/d' "$build/sql/quelvar_udr_drop.sql" >"$unchecked" &&
    ! grep -q 'still uses the functions' "$unchecked" &&
    drop_database "$db" 3 udr "$here/drop_dependents.sql" && functions "$db" >"$db.before" || return 1
  ! run_drop "$db" 3 "$unchecked" >"$db.out" 2>&1 || { cat "$db.out"; return 1; }
  cat "$db.out"
  grep -q 'there are [0-9]* dependencies' "$db.out" && diff -u "$db.before" <(functions "$db")
}

# The query of docs/troubleshooting.md for the declarations that name either
# module, as README.Debian has it too: each declaration of either set,
# nothing once dropped.
declarations_query() { # FILE
  awk '/^ *SELECT TRIM\(rdb\$function_name\)/ { on = 1 } on { sub(/^ +/, ""); print } on && /;$/ { exit }' "$1"
}
engines_declared() { # DATABASE QUERY: how many declarations of each engine
  isql "$1" <<<"SET HEADING OFF; $2" | awk 'NF { print $2 }' | sort | uniq -c | xargs
}
module_declarations() {
  local query
  query=$(declarations_query "$root/docs/troubleshooting.md")
  [ -n "$query" ] && diff -u <(echo "$query") <(declarations_query "$root/packaging/README.Debian.in") || return 1
  engines() { engines_declared "$1" "$query"; }
  # Every function quelvar_udr.sql declares, the UDR-only ones included.
  [ "$(engines "$work/legacy.fdb")" = "7 legacy" ] &&
    [ "$(engines "$work/migrated.fdb")" = "$(grep -c "^'CREATE FUNCTION" "$build/sql/quelvar_udr.sql") UDR" ] &&
    [ -z "$(engines "$work/dropped.fdb")" ]
}

# The query of docs/install.md for the legacy declarations on an engine without UDRs
# (2.5): the seven on a NONE and a UTF8 connection, none once dropped.
legacy_declarations_query() {
  local query db=$work/legacy-query.fdb
  query=$(grep -m 1 "^ *SELECT rdb\$function_name FROM rdb\$functions WHERE rdb\$module_name CONTAINING 'quelvar_udf';" \
    "$root/docs/install.md") || { echo "no such query in docs/install.md"; return 1; }
  new_database "$db" "$build/sql/quelvar_udf.sql" || return 1
  [ "$(isql "$db" <<<"$query" | grep -c 'CS_')" = 7 ] && [ "$(isql-fb -q -ch UTF8 "$db" <<<"$query" | grep -c 'CS_')" = 7 ] &&
    isql -b -i "$build/sql/quelvar_udf_drop.sql" "$db" && [ "$(isql "$db" <<<"$query" | grep -c 'CS_')" = 0 ]
}

echo "UDR module and migration, modules from $modules"
rm -rf "$work" && mkdir -p "$work/no-modules" || exit 1
setup() {
  firebird_env_setup "$work/both" "$modules" "$udr_modules" &&
    firebird_env_setup "$work/udr-only" "$work/no-modules" "$udr_modules" &&
    firebird_env_setup "$work/legacy-only" "$modules"
}
check setup setup
check engine in_root udr-only engine_check
migration_check legacy_database in_root both legacy_database "$work/legacy.fdb"
migration_check migration_refused in_root legacy-only migration_refused
[ ! -f "$work/legacy.fdb" ] || cp "$work/legacy.fdb" "$work/migrated.fdb"
migration_check migration in_root both migrate "$work/migrated.fdb"
migration_check same_declarations_as_script in_root udr-only same_declarations_as_script "$work/migrated.fdb"
migration_check backup_and_restore in_root udr-only backup_and_restore "$work/migrated.fdb"
migration_check dependents_call_udr in_root udr-only insert_and_find "$work/migrated.fdb"
udr_check drop_script in_root udr-only drop_script
for dialect in 1 3; do
  legacy_check "drop_refused_udf_dialect_$dialect" in_root both drop_refused "$dialect" udf
  legacy_check "drop_all_udf_dialect_$dialect" in_root both drop_all "$dialect" udf
  udr_check "drop_refused_udr_dialect_$dialect" in_root both drop_refused "$dialect" udr
  udr_check "drop_all_udr_dialect_$dialect" in_root both drop_all "$dialect" udr
done
udr_check drop_refused_at_commit in_root both drop_refused_at_commit
migration_check module_declarations in_root both module_declarations
firebird_can udr || check legacy_declarations_query in_root both legacy_declarations_query
migration_check guarded_database in_root both guarded_database "$work/guarded.fdb"
migration_check refused_long_value in_root both refused_long_value
migration_check refused_changed_key in_root both refused_changed_key
migration_check refused_changed_package_key in_root both refused_changed_package_key
migration_check guarded_migration in_root both guarded_migration
migration_check guarded_restore in_root udr-only guarded_restore
legacy_check udf_access in_root both udf_access
# In a server of its own, killed at the end (see the script).
udr_check missing_module_udr "$here/missing_module.sh" "$build" "$work/missing-udr" udr
legacy_check missing_module_udf "$here/missing_module.sh" "$build" "$work/missing-udf" udf
# shellcheck source=tests/declarations/script_cases.sh
source "$here/script_cases.sh" && script_cases
# shellcheck source=tests/declarations/migration_cases.sh
if firebird_can udr; then source "$here/migration_cases.sh" && migration_cases; fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
