# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # work, build, udr_length, modules and udr_modules are run.sh's
# Sourced by tests/declarations/run.sh: the migration on the schemas that reach the
# functions in other ways, each a small database of its own, at the engine
# level. A case is refused, naming what it must, with the legacy
# declarations left as they were; or it migrates, and the database then
# passes gfix -v -full and comes back from gbak -b and gbak -c online with
# every index active, and its index answers as a natural scan does.
# Indexes whose keys are shown unchanged are not rebuilt: their statistics,
# 0 from an index made over an empty table, stay 0. Which cases run goes by
# what the row of the engine the databases report can do
# (cmake/QuelvarEngines.cmake): partial indexes, schemas, parallel workers,
# and legacy UDF calls at all (any one crashes 6.0).

engine_version() { # DATABASE
  isql -b "$1" <<<"SET LIST ON; SELECT rdb\$get_context('SYSTEM', 'ENGINE_VERSION') engine FROM rdb\$database;" |
    sed -n 's/^ENGINE *\([0-9]*\.[0-9]*\)\..*/\1/p'
}
can() { engine_can "$engine" "$1"; } # FEATURE

long_row() { # ID: a row longer than the UDR declarations take
  echo "INSERT INTO doc VALUES ($1, RPAD(_OCTETS '', $((udr_length + 500)), x'9E6C759D6F75E86BFD206BF9F220'));"
}

# The table most cases use, its statistics made while it is empty.
doc_table() {
  cat <<'SQL'
CREATE TABLE doc (id INTEGER NOT NULL PRIMARY KEY, body VARCHAR(8000));
SQL
}
doc_rows() {
  cat <<'SQL'
INSERT INTO doc VALUES (1, x'9E6C759D6F75E86BFD206BF9F2');
INSERT INTO doc VALUES (3, x'CFE162656C736BE920D34459');
SQL
}

case_database() { # NAME [ISQL-OPTION...]: the legacy declarations, then the fixture on stdin
  local db=$work/case-$1.fdb
  rm -f "$db"
  echo "CREATE DATABASE '$db' DEFAULT CHARACTER SET NONE;" | isql -b "${@:2}" &&
    isql -b "${@:2}" -i "$legacy_declarations" "$db" && isql -b "${@:2}" "$db"
}

declared_engine() { # DATABASE: LEGACY or UDR, as cs_out is declared, and whether cs_detect is
  isql "$1" <<'SQL' | sed 's/ *$//' | grep -v '^$'
SET HEADING OFF;
SELECT IIF(rdb$engine_name IS NULL, 'LEGACY', TRIM(rdb$engine_name)) FROM rdb$functions WHERE rdb$function_name = 'CS_OUT';
SELECT 'cs_detect declared' FROM rdb$functions WHERE rdb$function_name = 'CS_DETECT';
SQL
}

migrate_case() { # NAME [ISQL-OPTION...]: the migration's output in NAME.out
  local options=("${@:2}")
  [ $# -gt 1 ] || options=(-ch NONE)
  isql-fb -q -b "${options[@]}" -i "$build/sql/quelvar_udf_to_udr.sql" "$work/case-$1.fdb" >"$work/case-$1.out" 2>&1
  local status=$?
  cat "$work/case-$1.out"
  return $status
}

refused_case() { # NAME MESSAGE [ISQL-OPTION...]
  ! migrate_case "$1" "${@:3}" || { echo "the migration did not refuse"; return 1; }
  grep -qF -- "$2" "$work/case-$1.out" || { echo "no \"$2\""; return 1; }
  [ "$(declared_engine "$work/case-$1.fdb")" = LEGACY ] || { echo "the functions changed"; return 1; }
}

# Every index of the database active after a restore, which builds each
# anew, and no error reported by validation. (Warnings are not errors: the
# 6.0 snapshot leaves orphan pages behind an index it activates.)
consistent() { # DATABASE
  local restored=${1%.fdb}-restored.fdb backup=${1%.fdb}.fbk
  gfix -v -full -n "$1" 2>&1 | tee -a /dev/stderr | input_has -E 'Number of .* errors|ERROR' && return 1
  rm -f "$restored" "$backup"
  gbak -b "$1" "$backup" && gbak -c "$backup" "$restored" || return 1
  isql -b "$restored" <<'SQL' | tee -a /dev/stderr | input_has 'RESTORED *0 0'
SET LIST ON;
SELECT (SELECT mon$shutdown_mode FROM mon$database) || ' '
       || (SELECT COUNT(*) FROM rdb$indices WHERE rdb$system_flag = 0 AND rdb$index_inactive <> 0) AS restored
FROM rdb$database;
SQL
}

# DATABASE SQL EXPECTED: the output of SQL (a SET LIST query) has EXPECTED.
answers() {
  local out
  out=$(isql -b "$1" <<<"SET LIST ON; $2" 2>&1 | sed 's/  */ /g' | grep -v '^$')
  echo "$out"
  [ "$out" = "$3" ]
}

migrated_case() { # NAME [ISQL-OPTION...]
  migrate_case "$@" || return 1
  [ "$(declared_engine "$work/case-$1.fdb")" = "UDR
cs_detect declared" ] || { echo "the functions were not migrated"; return 1; }
  consistent "$work/case-$1.fdb"
}

# A key found through DOC_KEY and by a natural scan alike.
doc_key_query="SELECT (SELECT CAST(LIST(id) AS VARCHAR(99)) FROM doc WHERE doc_key_expr = 'ZLUTOUCKY KUN' PLAN (doc INDEX (doc_key))) through_index,
  (SELECT CAST(LIST(id) AS VARCHAR(99)) FROM doc WHERE doc_key_expr = 'ZLUTOUCKY KUN' PLAN (doc NATURAL)) natural_scan FROM rdb\$database;"
doc_key_found() { # DATABASE EXPRESSION ID-LIST
  answers "$1" "${doc_key_query//doc_key_expr/$2}" "THROUGH_INDEX $3
NATURAL_SCAN $3"
}

statistics_of() { # DATABASE INDEX
  isql -b "$1" <<<"SET HEADING OFF; SELECT IIF(rdb\$statistics = 0, 'zero', 'computed') FROM rdb\$indices WHERE rdb\$index_name = '$2';" |
    sed 's/ *$//' | grep -v '^$'
}

# --- the fixtures ---------------------------------------------------------

# A computed column read through a selectable procedure, indexed.
fixture_procedure() {
  doc_table
  cat <<'SQL'
SET TERM ^;
CREATE PROCEDURE doc_key_of (s VARCHAR(8000)) RETURNS (k VARCHAR(40) CHARACTER SET NONE) AS
BEGIN
  k = LEFT(cs_out_upper(s), 40);
  SUSPEND;
END^
SET TERM ;^
COMMIT;
ALTER TABLE doc ADD k COMPUTED BY ((SELECT k FROM doc_key_of(body)));
COMMIT;
CREATE INDEX doc_key ON doc COMPUTED BY (k);
COMMIT;
SQL
  doc_rows
}

# The index reached through twelve nested PSQL functions.
fixture_nested() {
  local i
  doc_table
  echo "SET TERM ^;"
  echo "CREATE FUNCTION wrap1 (s VARCHAR(8000)) RETURNS VARCHAR(8000) AS BEGIN RETURN cs_out_upper(s); END^"
  for i in $(seq 2 12); do
    echo "CREATE FUNCTION wrap$i (s VARCHAR(8000)) RETURNS VARCHAR(8000) AS BEGIN RETURN wrap$((i - 1))(s); END^"
  done
  echo "SET TERM ;^"
  echo "COMMIT;"
  echo "CREATE INDEX doc_key ON doc COMPUTED BY (CAST(LEFT(wrap12(body), 40) AS VARCHAR(40) CHARACTER SET NONE));"
  echo "COMMIT;"
  doc_rows
}

# A package whose eight functions call each other, one of them the index's.
fixture_package() {
  local i j
  doc_table
  echo "SET TERM ^;"
  echo "CREATE PACKAGE keys AS BEGIN"
  for i in $(seq 1 8); do echo "  FUNCTION k$i (s VARCHAR(8000), n INTEGER) RETURNS VARCHAR(8000);"; done
  echo "END^"
  echo "CREATE PACKAGE BODY keys AS BEGIN"
  for i in $(seq 1 8); do
    echo "  FUNCTION k$i (s VARCHAR(8000), n INTEGER) RETURNS VARCHAR(8000) AS BEGIN"
    echo "    IF (n <= 0) THEN RETURN cs_out_upper(s);"
    for j in $(seq 1 8); do [ "$i" = "$j" ] || echo "    IF (MOD(n, 8) = $j) THEN RETURN k$j(s, n - 1);"; done
    echo "    RETURN k$i(s, n - 1);"
    echo "  END"
  done
  echo "END^"
  echo "SET TERM ;^"
  echo "COMMIT;"
  echo "CREATE INDEX doc_key ON doc COMPUTED BY (CAST(LEFT(keys.k1(body, 5), 40) AS VARCHAR(40) CHARACTER SET NONE));"
  echo "COMMIT;"
  doc_rows
}

# An index made inactive before its rows came (as a failed restore leaves
# one): nothing checked it, and the migration must build it.
fixture_inactive() {
  doc_table
  cat <<'SQL'
CREATE INDEX doc_key ON doc COMPUTED BY (CAST(LEFT(cs_out_upper(body), 40) AS VARCHAR(40) CHARACTER SET NONE));
COMMIT;
ALTER INDEX doc_key INACTIVE;
COMMIT;
SQL
  doc_rows
}

# An index and a computed column of the plain kind, for the dialect and
# connection cases; the index's statistics show whether it was rebuilt.
fixture_plain() {
  doc_table
  cat <<'SQL'
ALTER TABLE doc ADD plain_body COMPUTED BY (cs_out(body));
CREATE INDEX doc_key ON doc COMPUTED BY (CAST(LEFT(cs_out_upper(body), 40) AS VARCHAR(40) CHARACTER SET NONE));
COMMIT;
SQL
  doc_rows
}

# Partial indexes (5.0): A by a condition on the functions over a plain
# column, B by an expression over them with a plain condition.
fixture_partial() {
  doc_table
  cat <<'SQL'
CREATE INDEX doc_a ON doc (id) WHERE cs_out_upper(body) STARTING WITH 'ZLUTOUCKY';
CREATE INDEX doc_b ON doc COMPUTED BY (CAST(LEFT(cs_out_upper(body), 40) AS VARCHAR(40) CHARACTER SET NONE)) WHERE id < 100;
COMMIT;
SQL
  doc_rows
}

# A routine that calls the functions only through EXECUTE STATEMENT (a PSQL
# function, or a package's): the engine records no dependency on them, so
# the index over it must be checked as one over a routine that calls them.
fixture_dynamic_sql() { # function|package
  local key=dyn_key
  doc_table
  echo "SET TERM ^;"
  if [ "$1" = package ]; then
    key=dyn.k
    echo "CREATE PACKAGE dyn AS BEGIN FUNCTION k (s VARCHAR(8000)) RETURNS VARCHAR(8000); END^"
    echo "CREATE PACKAGE BODY dyn AS BEGIN FUNCTION k (s VARCHAR(8000)) RETURNS VARCHAR(8000) AS"
  else
    echo "CREATE FUNCTION dyn_key (s VARCHAR(8000)) RETURNS VARCHAR(8000) AS"
  fi
  cat <<'SQL'
  DECLARE r VARCHAR(8000);
BEGIN
  EXECUTE STATEMENT ('SELECT cs_out_upper(CAST(? AS VARCHAR(8000))) FROM rdb$database') (s) INTO :r;
  RETURN r;
END
SQL
  [ "$1" != package ] || echo "END"
  echo "^"
  echo "SET TERM ;^"
  echo "COMMIT;"
  echo "CREATE INDEX doc_key ON doc COMPUTED BY (CAST(LEFT($key(body), 40) AS VARCHAR(40) CHARACTER SET NONE));"
  echo "COMMIT;"
  doc_rows
}

# --- the cases -------------------------------------------------------------

key_expr="CAST(LEFT(cs_out_upper(body), 40) AS VARCHAR(40) CHARACTER SET NONE)"

case_dynamic_sql_long() {
  { fixture_dynamic_sql function; long_row 2; } | case_database dynamic_sql_long &&
    refused_case dynamic_sql_long "index DOC_KEY of table DOC: the UDR functions cannot compute it for every stored row (SQLSTATE 22001"
}
case_dynamic_sql_package_long() {
  { fixture_dynamic_sql package; long_row 2; } | case_database dynamic_sql_package_long &&
    refused_case dynamic_sql_package_long "index DOC_KEY of table DOC: the UDR functions cannot compute it for every stored row (SQLSTATE 22001"
}
case_dynamic_sql() {
  fixture_dynamic_sql function | case_database dynamic_sql && migrated_case dynamic_sql &&
    doc_key_found "$work/case-dynamic_sql.fdb" "CAST(LEFT(dyn_key(body), 40) AS VARCHAR(40) CHARACTER SET NONE)" 1
}
case_procedure_long() {
  { fixture_procedure; long_row 2; } | case_database procedure_long &&
    refused_case procedure_long "computed column K of table DOC: the UDR functions cannot compute it for every stored row (SQLSTATE 22001"
}
# The engine never looks such an index up, so its keys cannot be checked
# through it: it is rebuilt instead.
case_procedure() {
  fixture_procedure | case_database procedure && migrated_case procedure &&
    [ "$(statistics_of "$work/case-procedure.fdb" DOC_KEY)" = computed ]
}
case_nested_long() {
  { fixture_nested; long_row 2; } | case_database nested_long &&
    refused_case nested_long "index DOC_KEY of table DOC: the UDR functions cannot compute it for every stored row (SQLSTATE 22001"
}
case_package_long() {
  { fixture_package; long_row 2; } | case_database package_long &&
    refused_case package_long "index DOC_KEY of table DOC: the UDR functions cannot compute it for every stored row (SQLSTATE 22001"
}
case_package() {
  fixture_package | case_database package && migrated_case package &&
    doc_key_found "$work/case-package.fdb" "CAST(LEFT(keys.k1(body, 5), 40) AS VARCHAR(40) CHARACTER SET NONE)" 1
}
# Refused, then mended and run again on the same database.
case_inactive_long() {
  { fixture_inactive; long_row 2; } | case_database inactive_long &&
    refused_case inactive_long "index DOC_KEY of table DOC: the UDR functions cannot compute it for every stored row (SQLSTATE 22001" &&
    echo "UPDATE doc SET body = LEFT(body, 20) WHERE id = 2; COMMIT;" | isql -b "$work/case-inactive_long.fdb" &&
    migrated_case inactive_long && doc_key_found "$work/case-inactive_long.fdb" "$key_expr" 1
}
case_inactive() {
  fixture_inactive | case_database inactive && migrated_case inactive &&
    doc_key_found "$work/case-inactive.fdb" "$key_expr" 1 && [ "$(statistics_of "$work/case-inactive.fdb" DOC_KEY)" = computed ]
}
case_unchanged_not_rebuilt() {
  fixture_plain | case_database unchanged && migrated_case unchanged &&
    [ "$(statistics_of "$work/case-unchanged.fdb" DOC_KEY)" = zero ] && doc_key_found "$work/case-unchanged.fdb" "$key_expr" 1
}
case_dialect1_long() {
  { fixture_plain; long_row 2; } | case_database dialect1_long -sql_dialect 1 &&
    refused_case dialect1_long "computed column PLAIN_BODY of table DOC: the UDR functions cannot compute it"
}
case_dialect1() {
  fixture_plain | case_database dialect1 -sql_dialect 1 &&
    answers "$work/case-dialect1.fdb" "SELECT mon\$sql_dialect AS dialect FROM mon\$database;" "DIALECT 1" &&
    migrated_case dialect1 && doc_key_found "$work/case-dialect1.fdb" "$key_expr" 1
}
case_utf8_long() {
  { fixture_plain; long_row 2; } | case_database utf8_long &&
    refused_case utf8_long "computed column PLAIN_BODY of table DOC: the UDR functions cannot compute it" -ch UTF8
}
case_utf8() {
  fixture_plain | case_database utf8 && migrated_case utf8 -ch UTF8 && doc_key_found "$work/case-utf8.fdb" "$key_expr" 1
}
case_not_online() {
  fixture_plain | case_database not_online && gfix -shut single -force 0 "$work/case-not_online.fdb" &&
    migrated_case not_online &&
    grep -qF "the functions are migrated, but this database is still not online (shutdown mode 2)" "$work/case-not_online.out" &&
    grep -qF "note: this database is not online (shutdown mode 2)" "$work/case-not_online.out"
}
case_partial_a_long() {
  { fixture_partial; long_row 2; } | case_database partial_a_long &&
    refused_case partial_a_long "index DOC_A of table DOC: the UDR functions cannot compute it for every stored row (SQLSTATE 22001"
}
# B holds only ids below 100, so a long row beyond them is none of its
# business; A's condition changes what it holds, so it is rebuilt.
case_partial() {
  { fixture_partial; long_row 200; } | sed 's/doc_a ON doc (id) WHERE/doc_a ON doc (id) WHERE id < 100 AND/' |
    case_database partial && migrated_case partial &&
    [ "$(statistics_of "$work/case-partial.fdb" DOC_B)" = zero ] &&
    [ "$(statistics_of "$work/case-partial.fdb" DOC_A)" = computed ] &&
    answers "$work/case-partial.fdb" "SELECT (SELECT CAST(LIST(id) AS VARCHAR(99)) FROM doc WHERE id < 100 AND cs_out_upper(body) STARTING WITH 'ZLUTOUCKY'
      AND id > 0 PLAN (doc INDEX (doc_a))) through_a FROM rdb\$database;" "THROUGH_A 1" &&
    answers "$work/case-partial.fdb" "SELECT (SELECT CAST(LIST(id) AS VARCHAR(99)) FROM doc WHERE $key_expr = 'ZLUTOUCKY KUN' AND id < 100
      PLAN (doc INDEX (doc_b))) through_b FROM rdb\$database;" "THROUGH_B 1"
}
case_partial_b_long() {
  { fixture_partial; long_row 2; } | sed '/doc_a ON/d' | case_database partial_b_long &&
    refused_case partial_b_long "index DOC_B of table DOC: the UDR functions cannot compute it for every stored row (SQLSTATE 22001"
}

# Active indexes over the functions, with no rows to make keys of: their
# checks run through them all the same, one in a schema of its own.
empty_indexed_tables() {
  cat <<'SQL'
CREATE TABLE other.note (id INTEGER NOT NULL PRIMARY KEY, body VARCHAR(100));
CREATE INDEX note_key ON other.note COMPUTED BY (CAST(PUBLIC.cs_out_upper(body) AS VARCHAR(100) CHARACTER SET NONE));
CREATE TABLE "Tag ""list""" (id INTEGER NOT NULL PRIMARY KEY, "Word" VARCHAR(20));
CREATE UNIQUE INDEX "Tag key" ON "Tag ""list""" COMPUTED BY (CAST(cs_upper("Word") AS VARCHAR(20) CHARACTER SET NONE));
COMMIT;
SQL
}

# An inactive partial index records no dependencies, its condition none
# either: the condition is computed for every row all the same.
case_partial_inactive_long() {
  { fixture_partial; echo "ALTER INDEX doc_a INACTIVE; COMMIT;"; long_row 2; } | sed '/doc_b ON/d' |
    case_database partial_inactive_long &&
    refused_case partial_inactive_long "index DOC_A of table DOC: the UDR functions cannot compute it for every stored row (SQLSTATE 22001"
}

# 6.0: the functions in PUBLIC, the session's first schema another; the
# index inactive, since making its keys would call the legacy functions.
case_schema() {
  local db=$work/case-schema.fdb expected
  # Every function quelvar_udr.sql declares, in its order, in PUBLIC.
  expected=$(sed -n "s/^'CREATE FUNCTION \([a-z_]*\) .*/PUBLIC.\1 UDR/p" "$build/sql/quelvar_udr.sql" | tr '[:lower:]' '[:upper:]' |
    paste -sd, -)
  { echo "CREATE SCHEMA other; COMMIT;"; fixture_inactive; empty_indexed_tables; } | case_database schema &&
    { echo "SET SEARCH_PATH TO other, PUBLIC;"; cat "$build/sql/quelvar_udf_to_udr.sql"; } | isql -b "$db" &&
    answers "$db" "SELECT CAST(LIST(TRIM(rdb\$schema_name) || '.' || TRIM(rdb\$function_name) || ' ' || TRIM(rdb\$engine_name)) AS VARCHAR(1000)) AS udr
      FROM rdb\$functions WHERE rdb\$function_name STARTING WITH 'CS_';" "UDR $expected" &&
    consistent "$db" && doc_key_found "$db" "$key_expr" 1
}

# 6.0 with parallel workers: an index to build is refused, by name.
case_schema_parallel() {
  fixture_inactive | case_database schema_parallel &&
    refused_case schema_parallel "index DOC_KEY of table DOC: it must be built anew, and ParallelWorkers is above 1"
}

# 6.0: a table of the same name in two schemas is refused, not guessed at.
case_schema_same_name() {
  { echo "CREATE SCHEMA other; COMMIT;"; fixture_inactive
    echo "CREATE TABLE other.doc (id INTEGER NOT NULL PRIMARY KEY, body VARCHAR(100));"
    echo "CREATE INDEX other_key ON other.doc COMPUTED BY (CAST(PUBLIC.cs_out_upper(body) AS VARCHAR(100) CHARACTER SET NONE));"
    echo "COMMIT;"; } | case_database schema_same_name &&
    refused_case schema_same_name "of table DOC: a name that 2 schemas have"
}

# Firebird's GH-6843: where the engine shows its settings, an index over the
# functions refuses the migration on a SuperServer whose GCPolicy is not
# cooperative (the root "shipped": combined, as Firebird ships it), and
# not on a SuperClassic one; where it shows none (3.0) it migrates with a
# warning that says what to set.
case_gc_refused() {
  fixture_plain | case_database gc_refused &&
    refused_case gc_refused "index DOC_KEY of table DOC: the UDR functions would compute its keys in the garbage collector of this SuperServer (GCPolicy combined), which crashes the server (Firebird bug GH-6843); set GCPolicy = cooperative in firebird.conf, or in this database's entry of databases.conf"
}
case_gc_superclassic() {
  fixture_plain | case_database gc_superclassic && migrated_case gc_superclassic
}
case_gc_warning() {
  fixture_plain | case_database gc_warning && migrated_case gc_warning &&
    grep -qF "WARNING: 1 index, DOC_KEY, is computed by the UDR functions from now on. On a SuperServer, Firebird 3.0 crashes" "$work/case-gc_warning.out"
}
case_gc_no_warning() { # an engine that shows its settings needs none
  fixture_plain | case_database gc_no_warning && migrated_case gc_no_warning &&
    ! grep -q 'WARNING' "$work/case-gc_no_warning.out"
}

# shellcheck source=tests/declarations/migration_shapes.sh
source "$here/migration_shapes.sh"
# shellcheck source=tests/declarations/migration_generator.sh
source "$here/migration_generator.sh"
# shellcheck source=tests/declarations/concurrent_runs.sh
source "$here/concurrent_runs.sh"

migration_cases() {
  local probe=$work/case-probe.fdb legacy=yes name
  rm -f "$probe"
  echo "CREATE DATABASE '$probe';" | isql -b || return 1
  engine=$(engine_version "$probe")
  echo "migration cases on Firebird $engine (as the database reports it)"
  engine_row "$engine" >/dev/null || return 1
  legacy_declarations=$build/sql/quelvar_udf.sql
  if ! can legacy_udfs; then
    # The declarations without the script's closing call of the module.
    legacy=no legacy_declarations=$work/quelvar_udf-no-call.sql
    sed '/quelvar_udf answers/d' "$build/sql/quelvar_udf.sql" >"$legacy_declarations" || return 1
  fi
  # Index builds in parallel, for the partial-index cases.
  firebird_env_setup "$work/parallel" "$modules" "$udr_modules" >/dev/null &&
    firebird_env_add_conf "$work/parallel" "ParallelWorkers = 4" &&
    firebird_env_add_conf "$work/parallel" "MaxParallelWorkers = 8" || return 1
  firebird_env_setup "$work/shipped" "$modules" "$udr_modules" >/dev/null &&
    firebird_env_add_conf "$work/shipped" "GCPolicy = combined" &&
    firebird_env_setup "$work/superclassic" "$modules" "$udr_modules" >/dev/null &&
    firebird_env_add_conf "$work/superclassic" "ServerMode = SuperClassic" &&
    firebird_env_add_conf "$work/superclassic" "GCPolicy = combined" || return 1
  for name in procedure_long procedure nested_long package_long package inactive_long inactive unchanged_not_rebuilt \
    dialect1_long dialect1 utf8_long utf8 not_online dynamic_sql_long dynamic_sql_package_long dynamic_sql; do
    if [ "$legacy" = yes ]; then check "case_$name" in_root both "case_$name"; else echo "  skip  case_$name: calls legacy UDFs"; fi
  done
  if [ "$legacy" = no ]; then echo "  skip  case_gc_*: call legacy UDFs"
  elif can config_table; then
    check case_gc_refused in_root shipped case_gc_refused
    check case_gc_superclassic in_root superclassic case_gc_superclassic
    check case_gc_no_warning in_root both case_gc_no_warning
  else
    check case_gc_warning in_root shipped case_gc_warning
  fi
  if can partial_indexes && [ "$legacy" = yes ]; then
    for name in partial_a_long partial partial_b_long partial_inactive_long; do check "case_$name" in_root parallel "case_$name"; done
  fi
  ! can schemas || check case_schema in_root both case_schema
  ! can schemas || ! can parallel_workers || check case_schema_parallel in_root parallel case_schema_parallel
  ! can schemas || check case_schema_same_name in_root both case_schema_same_name
  migration_shape_cases "$legacy"
  concurrent_run_cases "$legacy"
  check migration_generator in_root both migration_generator
  # An engine that builds an index in ALTER INDEX ... ACTIVE itself (the 6.0
  # snapshot) has no build in its commit to kill.
  if can index_built_at_commit; then check case_commit_killed in_root parallel case_commit_killed
  else echo "  skip  case_commit_killed: Firebird $engine builds indexes before the commit"; fi
}

# --- a kill during the commit's index build ----------------------------------

# Many rows under an index the commit must build: inactive, and where there
# are partial indexes the one whose condition uses the functions (the one whose old keys
# the commit drops before it builds the new ones).
fixture_killed() { # ROWS
  doc_table
  cat <<SQL
CREATE INDEX doc_key ON doc COMPUTED BY (CAST(LEFT(cs_out_upper(body), 40) AS VARCHAR(40) CHARACTER SET NONE));
COMMIT;
ALTER INDEX doc_key INACTIVE;
COMMIT;
SQL
  numbered_rows_sql doc 0 "$1" "x'9E6C759D6F75E86BFD206BF9F2'"
  ! can partial_indexes || cat <<'SQL'
CREATE INDEX doc_a ON doc (id) WHERE cs_out_upper(body) STARTING WITH 'ZLUTOUCKY';
COMMIT;
SQL
}

# DATABASE: what the indexes hold, through each and by a natural scan.
killed_index_counts() {
  local a_query="" a_expected=""
  ! can partial_indexes || {
    a_query=", (SELECT COUNT(*) FROM doc WHERE cs_out_upper(body) STARTING WITH 'ZLUTOUCKY' AND id >= 0 PLAN (doc INDEX (doc_a))) through_a"
    a_expected=$'\n'"THROUGH_A $rows"
  }
  answers "$1" "SELECT (SELECT COUNT(*) FROM doc WHERE $key_expr STARTING WITH 'ZLUTOUCKY' PLAN (doc INDEX (doc_key))) through_key,
    (SELECT COUNT(*) FROM doc WHERE $key_expr STARTING WITH 'ZLUTOUCKY' PLAN (doc NATURAL)) natural_scan$a_query FROM rdb\$database;" \
    "THROUGH_KEY $rows
NATURAL_SCAN $rows$a_expected"
}

# The migration killed (SIGKILL; the engine runs in isql's process) once its
# checks are done and it commits. The database must open with the legacy
# declarations, pass validation, and be mended by the recovery of docs/migration.md:
# running the migration again.
case_commit_killed() {
  local db=$work/case-commit_killed.fdb out=$work/case-commit_killed.out pid waited=0
  rows=400000
  fixture_killed "$rows" | case_database commit_killed || return 1
  isql-fb -q -b -ch NONE -i "$build/sql/quelvar_udf_to_udr.sql" "$db" >"$out" 2>&1 &
  pid=$!
  until grep -q 'migrated: ' "$out"; do
    kill -0 "$pid" 2>/dev/null || { cat "$out"; echo "the migration ended before its commit"; return 1; }
    sleep 0.05
    waited=$((waited + 1))
    [ "$waited" -lt 2400 ] || { kill -9 "$pid"; echo "no commit in 120 s"; return 1; }
  done
  sleep 0.3
  kill -9 "$pid" || { echo "the migration had ended: its commit was too quick to be killed"; return 1; }
  wait "$pid"
  cat "$out"
  cp "$out" "$out.killed"
  [ "$(declared_engine "$db")" = LEGACY ] || { echo "the commit had finished"; return 1; }
  gfix -v -full -n "$db" 2>&1 | tee -a /dev/stderr | input_has -E 'Number of .* errors|ERROR' && return 1
  echo "after the kill (not checked: what the recovery mends):"
  ! can partial_indexes || answers "$db" "SELECT COUNT(*) through_a FROM doc WHERE cs_out_upper(body) STARTING WITH 'ZLUTOUCKY'
    AND id >= 0 PLAN (doc INDEX (doc_a));" "THROUGH_A $rows"
  answers "$db" "SELECT COUNT(*) AS inactive FROM rdb\$indices WHERE rdb\$index_name = 'DOC_KEY' AND rdb\$index_inactive = 1;" "INACTIVE 1" &&
    migrated_case commit_killed && killed_index_counts "$db"
}
