# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # work, build and here are run.sh's
# Sourced by tests/declarations/run.sh: the declaration and drop scripts of both sets
# on databases that already hold something under their names, each a small
# database of its own. A script declares or drops the whole set or nothing:
# - run twice, it says so, exits 0 and changes nothing;
# - on the other set, or beside a function of the same name from elsewhere,
#   it refuses, names the other script or that function, and changes
#   nothing; a drop script drops what its own script declared and leaves a
#   function of the same name from elsewhere, and in a mixed set the other
#   set's functions, naming their drop script;
# - a declaration that fails at its closing check (the module cannot be
#   loaded) leaves nothing declared, and the run once it can succeeds;
# - a set missing one function is completed;
# - a drop under an inactive expression index refuses, naming the index;
# - a drop refused over a view named by 3-byte UTF-8 letters (63 of them
#   where the engine allows, 4.0 on) reads as the script's own message on a
#   NONE, WIN1250 and UTF8 connection;
# and quelvar_status.sql on each kind of database, on a WIN1250 connection,
# changing nothing.

set_script() { echo "$build/sql/quelvar_$1.sql"; } # udf|udr|udf_drop|udr_drop
run_script() { isql -b -i "$(set_script "$2")" "$1"; } # DATABASE SCRIPT
declared_names() { # DATABASE: each standalone CS_ function with how it is declared
  isql "$1" <<<"SET HEADING OFF; SELECT TRIM(rdb\$function_name) || ' ' || COALESCE(TRIM(rdb\$module_name), '-')
    || ' ' || COALESCE(TRIM(rdb\$entrypoint), '-') FROM rdb\$functions WHERE rdb\$function_name STARTING 'CS_' ORDER BY 1;" |
    sed 's/ *$//' | grep -v '^$'
}

# DATABASE SCRIPT MESSAGE: the script fails with MESSAGE and the database's
# functions are as before.
refuses_unchanged() {
  local before
  before=$(declared_names "$1")
  ! run_script "$1" "$2" >"$1.out" 2>&1 || { cat "$1.out"; return 1; }
  cat "$1.out"
  grep -qF -- "$3" "$1.out" && diff -u <(echo "$before") <(declared_names "$1")
}
# DATABASE SCRIPT MESSAGE: the script succeeds and says MESSAGE.
succeeds_saying() {
  run_script "$1" "$2" >"$1.out" 2>&1 || { cat "$1.out"; return 1; }
  cat "$1.out"
  grep -qF -- "$3" "$1.out"
}

declared_twice() { # SET
  local db=$work/twice-$1.fdb before
  new_database "$db" "$(set_script "$1")" && before=$(functions "$db") &&
    succeeds_saying "$db" "$1" "quelvar_$1.sql: the functions were declared already; nothing was changed" &&
    diff -u <(echo "$before") <(functions "$db")
}

declared_on_other_set() { # SET OTHER MESSAGE
  local db=$work/other-set-$1.fdb
  new_database "$db" "$(set_script "$2")" && refuses_unchanged "$db" "$1" "$3"
}

# A PSQL cs_out: the declaration refuses naming it; the drop script drops
# the rest of its own set and leaves it.
psql_cs_out() { echo "SET TERM ^; CREATE FUNCTION cs_out (s VARCHAR(10)) RETURNS VARCHAR(10) AS BEGIN RETURN s; END^"; }
declared_beside_foreign() { # SET
  local db=$work/foreign-$1.fdb
  new_database "$db" && psql_cs_out | isql -b "$db" &&
    refuses_unchanged "$db" "$1" "quelvar_$1.sql: nothing was declared: functions of the same name are declared, not by this script: cs_out (a PSQL function)"
}
dropped_beside_foreign() { # SET DROP-STATEMENT
  local db=$work/drop-foreign-$1.fdb
  new_database "$db" "$(set_script "$1")" && echo "$2 cs_out; COMMIT;" | isql -b "$db" && psql_cs_out | isql -b "$db" &&
    succeeds_saying "$db" "$1_drop" "left as they are, not declared by quelvar_$1.sql: cs_out" &&
    [ "$(declared_names "$db")" = "CS_OUT - -" ]
}

# A mixed set (cs_upper legacy, the rest UDR): each drop script drops its
# own and names the other for the rest; then nothing is left.
# The functions quelvar_udr.sql declares, as many as the function list has.
udr_set_size() { grep -c "^'CREATE FUNCTION" "$(set_script udr)"; }

# A database of the UDR set but cs_upper, which is the legacy one.
new_mixed_set_database() { # DATABASE
  new_database "$1" "$(set_script udr)" && isql -b "$1" <<'SQL'
DROP FUNCTION cs_upper;
COMMIT;
DECLARE EXTERNAL FUNCTION cs_upper CSTRING(32765) CHARACTER SET NONE NULL
  RETURNS CSTRING(32765) CHARACTER SET NONE FREE_IT ENTRY_POINT 'cs_upper' MODULE_NAME 'quelvar_udf';
COMMIT;
SQL
}

mixed_set_dropped() {
  local db=$work/mixed.fdb
  new_mixed_set_database "$db" &&
    succeeds_saying "$db" udr_drop "$(($(udr_set_size) - 1)) functions dropped; left as they are, the legacy functions of quelvar_udf.sql: cs_upper (quelvar_udf_drop.sql removes those)" &&
    [ "$(declared_names "$db")" = "CS_UPPER quelvar_udf cs_upper" ] &&
    succeeds_saying "$db" udf_drop "quelvar_udf_drop.sql: 1 functions dropped" && [ -z "$(declared_names "$db")" ]
}

# The closing check fails where the module cannot be loaded (ROOT: a root
# without it); nothing is declared, and the run where it can succeeds.
declared_after_failed_check() { # SET ROOT
  local db=$work/failed-check-$1.fdb
  new_database "$db" || return 1
  ! in_root "$2" run_script "$db" "$1" || return 1
  [ -z "$(declared_names "$db")" ] && succeeds_saying "$db" "$1" " functions declared" &&
    [ "$(declared_names "$db" | grep -c .)" -ge 7 ]
}

set_completed() {
  local db=$work/completed.fdb before
  new_database "$db" "$(set_script udr)" && before=$(functions "$db") &&
    echo "DROP FUNCTION cs_detect; COMMIT;" | isql -b "$db" &&
    succeeds_saying "$db" udr "1 functions declared, beside the $(($(udr_set_size) - 1)) declared already" &&
    diff -u <(echo "$before") <(functions "$db")
}

drop_under_inactive_index() { # SET
  local db=$work/inactive-$1.fdb
  new_database "$db" "$(set_script "$1")" && isql -b "$db" <<'SQL' &&
CREATE TABLE person (id INTEGER, name VARCHAR(40) CHARACTER SET WIN1250);
CREATE INDEX person_search ON person COMPUTED BY (CAST(cs_out_upper(name) AS VARCHAR(40) CHARACTER SET NONE));
COMMIT;
ALTER INDEX person_search INACTIVE;
COMMIT;
SQL
    refuses_unchanged "$db" "$1_drop" "inactive index PERSON_SEARCH of table PERSON uses cs_out_upper"
}

# A view with a long name of 3-byte letters that WIN1250 lacks uses cs_out.
long_utf8_name() {
  local letters=10
  [ "$(firebird_version | cut -d. -f1)" -lt 4 ] || letters=63
  printf '漢%.0s' $(seq "$letters")
}
drop_refused_any_charset() {
  local db=$work/utf8-names.fdb name charset
  name=$(long_utf8_name)
  new_database "$db" "$(set_script udr)" &&
    isql-fb -q -b -ch UTF8 "$db" <<<"CREATE VIEW \"$name\" (c) AS SELECT cs_out('a') FROM rdb\$database; COMMIT;" || return 1
  for charset in NONE WIN1250 UTF8; do
    ! isql-fb -q -b -ch "$charset" -i "$(set_script udr_drop)" "$db" >"$db.$charset.out" 2>&1 || return 1
    cat "$db.$charset.out"
    grep -qF "quelvar_udr_drop.sql: nothing was dropped: drop or change first what still uses the functions: column C of view $name " \
      "$db.$charset.out" || { echo "not the script's own message on $charset"; return 1; }
  done
  [ "$(declared_names "$db" | grep -c .)" = "$(udr_set_size)" ]
}

# DATABASE LINE...: the report has each LINE, no line padded inside
# (a CHAR's blanks), and the database is unchanged. status_user, if set,
# runs it as that user.
status_user=
status_says() {
  local db=$1 line user=()
  [ -z "$status_user" ] || user=(-user "$status_user")
  functions "$db" >"$db.before"
  isql-fb -q -b -ch WIN1250 "${user[@]}" -i "$build/sql/quelvar_status.sql" "$db" 2>&1 | sed 's/ *$//' | grep -v '^$' \
    >"$db.status" || { cat "$db.status"; return 1; }
  cat "$db.status"
  shift
  for line in "$@"; do grep -qxF -- "$line" "$db.status" || { echo "no line: $line"; return 1; }; done
  ! grep -n '[^ ]   *[^ ]' "$db.status" || { echo "blanks inside a line"; return 1; }
  diff -u "$db.before" <(functions "$db")
}
status_has() { grep -q -- "$2" "$1.status" || { echo "no line matching: $2"; return 1; }; } # DATABASE REGEX
status_lacks() { ! grep -- "$2" "$1.status" || { echo "a line matching: $2"; return 1; }; } # DATABASE REGEX
last_status_line() { tail -n 1 "$1.status"; }
status_none() {
  new_database "$work/status-none.fdb" &&
    status_says "$work/status-none.fdb" "set: none: no function of quelvar_udf.sql or quelvar_udr.sql is declared"
}
status_legacy() {
  new_database "$work/status-legacy.fdb" "$(set_script udf)" &&
    status_says "$work/status-legacy.fdb" "set: legacy, 7 of the 7 functions of quelvar_udf.sql" \
      "function cs_out: legacy (quelvar_udf.sql), as this version declares it" "module quelvar_udf: answers" \
      "next: move to the UDR functions: run the migration's dry run quelvar_udf_to_udr_check.sql, then quelvar_udf_to_udr.sql"
}
# What next says of an index over the UDR functions in a root whose
# GCPolicy is cooperative: nothing where the engine shows it, and to check
# it where it does not.
gc_next_in_test_root() {
  if firebird_can config_table; then echo "next: nothing"
  else echo "next: on a SuperServer see that GCPolicy = cooperative is set (firebird.conf or databases.conf), and on Firebird 3 the sweep interval is 0 (gfix -h 0): this engine does not show them"; fi
}
status_udr_database() { # PATH
  new_database "$1" "$(set_script udr)" && isql -b "$1" <<'SQL'
CREATE TABLE person (id INTEGER, name VARCHAR(40) CHARACTER SET WIN1250);
CREATE INDEX person_search ON person COMPUTED BY (cs_out_upper(name));
CREATE VIEW person_plain (name) AS SELECT cs_out(name) FROM person;
COMMIT;
SQL
}
status_udr() { # the GH-6843 line as the engine can tell it
  local db=$work/status-udr.fdb
  status_udr_database "$db" &&
    status_says "$db" "set: UDR, $(udr_set_size) of the $(udr_set_size) functions of quelvar_udr.sql" "module quelvar_udr: answers" \
      "function cs_detect: UDR (quelvar_udr.sql), as this version declares it" \
      "used by: 1 expression index" "used by: 1 computed column of a table or view" &&
    status_has "$db" "^GH-6843: 1 index reaches the UDR functions (PERSON_SEARCH)[;,] " &&
    [ "$(last_status_line "$db")" = "$(gc_next_in_test_root)" ] &&
    status_has "$db" "^GC guard: not installed (quelvar_gc_guard.sql refuses" &&
    isql -b -i "$build/sql/quelvar_gc_guard.sql" "$db" >/dev/null && status_says "$db" >/dev/null &&
    status_has "$db" "^GC guard: installed: a new index over the UDR functions is refused"
}
status_other_build() {
  local db=$work/status-other-build.fdb other=100
  [ "$udr_length" != 100 ] || other=200
  sed "s/VARCHAR($udr_length)/VARCHAR($other)/g" "$(set_script udr)" >"$work/short.sql" &&
    new_database "$db" "$work/short.sql" &&
    status_says "$db" "next: declared by another build (another text length?); to take this version's, drop with quelvar_udr_drop.sql and run quelvar_udr.sql" &&
    status_has "$db" "^function cs_out: UDR (quelvar_udr.sql), NOT as this version declares it"
}
# A module the engine cannot load: it says so and to install it, not to
# migrate or that nothing is to be done.
status_no_module() { # SET ROOT
  local db=$work/status-no-module-$1.fdb install="next: install the UDR module where the engine finds it"
  [ "$1" = udr ] || install="next: install quelvar_udf in a directory that UdfAccess names"
  new_database "$db" "$(set_script "$1")" &&
    in_root "$2" status_says "$db" "$install" && status_has "$db" "^module quelvar_$1: does not answer" &&
    status_lacks "$db" "^next: move\|^next: nothing"
}

# gbak restores an argument's empty type, length and mechanism as 0 beside
# its domain: a restored database reports as the one backed up, and its own
# declaration script agrees it is declared as this version declares it.
status_restored() { # SET
  local db=$work/status-restored-$1.fdb copy=$work/status-restored-$1-copy.fdb
  rm -f "$db.fbk" "$copy"
  if [ "$1" = udr ]; then status_udr_database "$db"; else new_database "$db" "$(set_script udf)"; fi || return 1
  status_says "$db" && mv "$db.status" "$db.before-backup" &&
    gbak -b "$db" "$db.fbk" && gbak -c "$db.fbk" "$copy" && status_says "$copy" &&
    status_lacks "$copy" "NOT as this version declares it" &&
    diff -u "$db.before-backup" "$copy.status" &&
    succeeds_saying "$copy" "$1" "quelvar_$1.sql: the functions were declared already; nothing was changed"
}

# Beside a PSQL cs_out no script declared, it reports it and goes on.
status_beside_psql() {
  local db=$work/status-psql.fdb
  new_database "$db" && psql_cs_out | isql -b "$db" &&
    status_says "$db" "function cs_out: declared otherwise, not by quelvar_udf.sql or quelvar_udr.sql: a PSQL function" \
      "set: functions of these names declared otherwise (1)" \
      "next: functions of these names are declared otherwise; neither set can be declared beside them"
}

# An older module: this module with the names cs_repair, cs_repair_mix and
# those of the memo functions changed in its table of entry points, so that
# the engine finds no such functions in it, as in a build before them.
older_module_root() { # ROOT
  local modules=$work/older-udr-modules
  mkdir -p "$modules" &&
    LC_ALL=C sed -e 's/cs_repair\x00/cs_xepair\x00/g' -e 's/cs_repair_mix\x00/cs_xepair_mix\x00/g' \
      -e 's/_blob\x00/_bxob\x00/g' "$udr_modules/libquelvar_udr.so" >"$modules/libquelvar_udr.so" &&
    ! cmp -s "$udr_modules/libquelvar_udr.so" "$modules/libquelvar_udr.so" &&
    (firebird_env_setup "$work/$1" "$work/no-modules" "$modules" >/dev/null)
}
status_older_module() {
  local db=$work/status-older.fdb
  older_module_root older-udr && in_root both new_database "$db" "$(set_script udr)" &&
    in_root older-udr status_says "$db" \
      "next: install this version's libquelvar_udr where the engine loads it from, and restart the server (it keeps a module it has loaded)" &&
    status_has "$db" "^module quelvar_udr: answers, but not for [0-9]* of its functions (SQLSTATE HY000): .*cs_out_blob.*cs_repair, " &&
    status_has "$db" "^function cs_repair: UDR (quelvar_udr.sql), as this version declares it; does not answer" &&
    status_lacks "$db" "^next: nothing" &&
    # The 6.0 snapshot, once one entry point of a module is not found, finds
    # none of the module's others that the attachment has not called yet.
    { firebird_can schemas || status_lacks "$db" "^function cs_out: .*does not answer"; }
}

# A legacy set missing two: its own script completes it, as next says.
status_legacy_incomplete() {
  local db=$work/status-legacy-incomplete.fdb
  new_database "$db" "$(set_script udf)" &&
    echo "DROP EXTERNAL FUNCTION cs_out_def; DROP EXTERNAL FUNCTION cs_upper_def; COMMIT;" | isql -b "$db" &&
    status_says "$db" "set: legacy, 5 of the 7 functions of quelvar_udf.sql" \
      "next: run quelvar_udf.sql, which declares the missing ones (the migration needs all 7)" &&
    run_script "$db" udf && status_says "$db" "set: legacy, 7 of the 7 functions of quelvar_udf.sql"
}

# Run by a user without EXECUTE on the functions: that right is missing,
# not the module.
status_without_rights() { # SET
  local db=$work/status-rights-$1.fdb
  new_database "$db" "$(set_script "$1")" &&
    status_user=QUELVAR_READER status_says "$db" "module quelvar_$1: not called: this user has no EXECUTE right on its functions" \
      "next: for QUELVAR_READER to call them, the owner or SYSDBA grants the right on each (GRANT EXECUTE ON FUNCTION cs_convert TO QUELVAR_READER, and so on); or run this report as one of them" &&
    status_has "$db" "^rights: user QUELVAR_READER has no EXECUTE right on [0-9]* of the functions: cs_convert, .*cs_out, " &&
    status_lacks "$db" "does not answer\|^next: install"
}

# A declaration of either module under another name is reported, before
# and after the migration, with what to do about it.
status_other_names() {
  local db=$work/status-other-names.fdb
  local udf_line="function my_out: a legacy declaration of cs_out in module quelvar_udf under another name, not by quelvar_udf.sql: the migration leaves it, needing the legacy module"
  local udf_next="next: call the functions by their own names in place of my_out, and drop those (DROP EXTERNAL FUNCTION): the migration moves only the names quelvar_udf.sql declares, and these keep needing the legacy module"
  new_database "$db" "$(set_script udf)" && isql -b "$db" <<'SQL' &&
DECLARE EXTERNAL FUNCTION my_out CSTRING(32765) CHARACTER SET NONE NULL
  RETURNS CSTRING(32765) CHARACTER SET NONE FREE_IT ENTRY_POINT 'cs_out' MODULE_NAME 'quelvar_udf';
COMMIT;
SQL
    status_says "$db" "$udf_line" "$udf_next" && migrate "$db" &&
    status_says "$db" "set: UDR, $(udr_set_size) of the $(udr_set_size) functions of quelvar_udr.sql" "$udf_line" "$udf_next" &&
    isql -b "$db" <<'SQL' &&
CREATE FUNCTION their_upper (s VARCHAR(40) CHARACTER SET NONE) RETURNS VARCHAR(40) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_upper' ENGINE UDR;
COMMIT;
SQL
    status_says "$db" "function their_upper: a UDR declaration of quelvar_udr!cs_upper under another name, not by quelvar_udr.sql: quelvar_udr_drop.sql leaves it" \
      "next: drop their_upper yourself before the UDR module is removed: quelvar_udr_drop.sql leaves declarations it did not make" &&
    run_script "$db" udr_drop &&
    status_says "$db" "set: none: no function of quelvar_udf.sql or quelvar_udr.sql is declared" "$udf_line" \
      "function their_upper: a UDR declaration of quelvar_udr!cs_upper under another name, not by quelvar_udr.sql: quelvar_udr_drop.sql leaves it"
}

# Indexes that reach the UDR functions through a PSQL function, a package
# and a computed column; only the last index reaches none.
status_psql_index_database() { # PATH
  new_database "$1" "$(set_script udr)" && isql -b "$1" <<'SQL'
SET TERM ^;
CREATE FUNCTION plain_name (s VARCHAR(40) CHARACTER SET WIN1250) RETURNS VARCHAR(40) CHARACTER SET NONE AS
BEGIN RETURN cs_out_upper(s); END^
CREATE FUNCTION plainer_name (s VARCHAR(40) CHARACTER SET WIN1250) RETURNS VARCHAR(40) CHARACTER SET NONE AS
BEGIN RETURN plain_name(s); END^
CREATE PACKAGE names AS BEGIN FUNCTION plain (s VARCHAR(40) CHARACTER SET WIN1250) RETURNS VARCHAR(40) CHARACTER SET NONE; END^
CREATE PACKAGE BODY names AS BEGIN
  FUNCTION plain (s VARCHAR(40) CHARACTER SET WIN1250) RETURNS VARCHAR(40) CHARACTER SET NONE AS BEGIN RETURN cs_out(s); END
END^
SET TERM ;^
CREATE TABLE person (id INTEGER, name VARCHAR(40) CHARACTER SET WIN1250, plain COMPUTED BY (cs_out(name)));
CREATE INDEX person_via_function ON person COMPUTED BY (plainer_name(name));
CREATE INDEX person_via_package ON person COMPUTED BY (names.plain(name));
CREATE INDEX person_via_column ON person COMPUTED BY (plain);
CREATE INDEX person_upper ON person COMPUTED BY (UPPER(name));
COMMIT;
SQL
}
# DATABASE: the GH-6843 line names those three, in any order, and not the
# fourth.
reached_indexes() {
  local named
  named=$(sed -n 's/^GH-6843: 3 indexes reach the UDR functions (\([^)]*\))[;,] .*/\1/p' "$1.status" | tr -d ' ' |
    tr ',' '\n' | sort | xargs)
  [ "$named" = "PERSON_VIA_COLUMN PERSON_VIA_FUNCTION PERSON_VIA_PACKAGE" ] || { echo "indexes named: $named"; return 1; }
}
status_index_through_psql() {
  local db=$work/status-psql-index.fdb
  status_psql_index_database "$db" && status_says "$db" && reached_indexes "$db" &&
    [ "$(last_status_line "$db")" = "$(gc_next_in_test_root)" ]
}

# Where the engine shows a SuperServer's GCPolicy as combined (as shipped),
# next says to set it.
status_gc_danger() {
  local db=$work/status-gc-danger.fdb
  (firebird_env_setup "$work/gc-combined" "$work/no-modules" "$udr_modules" >/dev/null) &&
    firebird_env_add_conf "$work/gc-combined" "GCPolicy = combined" &&
    in_root both status_udr_database "$db" &&
    in_root gc-combined status_says "$db" \
      "GH-6843: 1 index reaches the UDR functions (PERSON_SEARCH); DANGER: a SuperServer with GCPolicy combined: set GCPolicy = cooperative (firebird.conf or this database's entry of databases.conf) and restart" \
      "next: set GCPolicy = cooperative (firebird.conf or this database's entry of databases.conf) and restart the server, before its garbage collector meets those indexes" &&
    status_lacks "$db" "^next: nothing"
}

# A mixed set names both modules.
status_mixed() {
  local db=$work/status-mixed.fdb
  new_mixed_set_database "$db" &&
    status_says "$db" "set: mixed: 1 legacy, $(($(udr_set_size) - 1)) UDR" "module quelvar_udf: answers" "module quelvar_udr: answers"
}

script_cases() {
  echo "declaration and drop scripts on Firebird $(firebird_version)"
  legacy_check declared_twice_udf in_root both declared_twice udf
  udr_check declared_twice_udr in_root both declared_twice udr
  migration_check udr_declared_on_legacy in_root both declared_on_other_set udr udf \
    "quelvar_udr.sql: nothing was declared: this database has the legacy functions of quelvar_udf.sql (cs_convert,"
  migration_check udf_declared_on_udr in_root both declared_on_other_set udf udr \
    "quelvar_udf.sql: nothing was declared: this database has the UDR functions of quelvar_udr.sql"
  migration_check udf_drop_on_udr in_root both declared_on_other_set udf_drop udr \
    "quelvar_udf_drop.sql: nothing was dropped: this database has the UDR functions of quelvar_udr.sql (cs_convert,"
  migration_check udr_drop_on_legacy in_root both declared_on_other_set udr_drop udf \
    "quelvar_udr_drop.sql: nothing was dropped: this database has the legacy functions of quelvar_udf.sql (cs_convert,"
  migration_check mixed_set_dropped in_root both mixed_set_dropped
  check_if "legacy_udfs psql_functions" udf_declared_beside_psql in_root both declared_beside_foreign udf
  check_if "udr psql_functions" udr_declared_beside_psql in_root both declared_beside_foreign udr
  check_if "legacy_udfs psql_functions" udf_dropped_beside_psql in_root both dropped_beside_foreign udf \
    "DROP EXTERNAL FUNCTION"
  check_if "udr psql_functions" udr_dropped_beside_psql in_root both dropped_beside_foreign udr "DROP FUNCTION"
  legacy_check udf_declared_after_failed_check in_root both declared_after_failed_check udf udr-only
  udr_check udr_declared_after_failed_check in_root both declared_after_failed_check udr legacy-only
  udr_check udr_set_completed in_root both set_completed
  legacy_check udf_drop_under_inactive_index in_root both drop_under_inactive_index udf
  udr_check udr_drop_under_inactive_index in_root both drop_under_inactive_index udr
  udr_check drop_refused_on_any_charset in_root both drop_refused_any_charset
  check status_none in_root both status_none
  legacy_check status_legacy in_root both status_legacy
  udr_check status_udr in_root both status_udr
  udr_check status_other_build in_root both status_other_build
  udr_check status_no_module_udr in_root both status_no_module udr legacy-only
  legacy_check status_no_module_udf in_root both status_no_module udf udr-only
  udr_check status_restored_udr in_root both status_restored udr
  legacy_check status_restored_udf in_root both status_restored udf
  check_if "udr psql_functions" status_beside_psql in_root both status_beside_psql
  udr_check status_older_module status_older_module
  legacy_check status_legacy_incomplete in_root both status_legacy_incomplete
  udr_check status_without_rights_udr in_root both status_without_rights udr
  migration_check status_without_rights_udf in_root both status_without_rights udf
  migration_check status_other_names in_root both status_other_names
  check_if "udr psql_functions" status_index_through_psql in_root both status_index_through_psql
  check_if "udr config_table" status_gc_danger status_gc_danger
  migration_check status_mixed in_root both status_mixed
}
