# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # work, build, udr_length and legacy_declarations are run.sh's and migration_cases.sh's
# Sourced by tests/declarations/migration_cases.sh: schemas of the shapes that once
# broke the migration (names kept as stored, long texts, character sets,
# objects made beforehand), a second run, and the dry run
# quelvar_udf_to_udr_check.sql, each on a small database of its own.

# What a run may change, for "nothing changed": the declarations, tables
# (the run's own work table too: a refused run leaves nothing), indexes and
# their state, privileges and exceptions.
catalog() { # DATABASE
  isql "$1" <<'SQL' | sed 's/ *$//' | grep -v '^$'
SET HEADING OFF;
SELECT '[' || TRIM(TRAILING FROM rdb$function_name) || '] ' || COALESCE(TRIM(rdb$engine_name), 'LEGACY')
FROM rdb$functions WHERE COALESCE(rdb$system_flag, 0) = 0 ORDER BY 1;
SELECT '[' || TRIM(TRAILING FROM rdb$relation_name) || ']' FROM rdb$relations
WHERE COALESCE(rdb$system_flag, 0) = 0 ORDER BY 1;
SELECT '[' || TRIM(TRAILING FROM rdb$index_name) || '] ' || COALESCE(rdb$index_inactive, 0) FROM rdb$indices
WHERE COALESCE(rdb$system_flag, 0) = 0 ORDER BY 1;
SELECT TRIM(rdb$user) || ' ' || TRIM(rdb$privilege) || ' ' || TRIM(rdb$relation_name) FROM rdb$user_privileges
ORDER BY 1;
SELECT TRIM(rdb$exception_name) FROM rdb$exceptions ORDER BY 1;
SQL
}

# NAME MESSAGE SCRIPT [ISQL-OPTION...]: SCRIPT fails, with MESSAGE, and the
# catalog is as it was.
refused_unchanged_case() {
  local db=$work/case-$1.fdb before
  before=$(catalog "$db")
  ! isql-fb -q -b -ch NONE "${@:4}" -i "$3" "$db" >"$work/case-$1.out" 2>&1 || { cat "$work/case-$1.out"; echo "not refused"; return 1; }
  cat "$work/case-$1.out"
  grep -qF -- "$2" "$work/case-$1.out" || { echo "no \"$2\""; return 1; }
  diff -u <(echo "$before") <(catalog "$db")
}
migration_script() { echo "$build/sql/quelvar_udf_to_udr.sql"; }
check_script() { echo "$build/sql/quelvar_udf_to_udr_check.sql"; }
# What the migration creates besides the seven: the rest of quelvar_udr.sql.
created_count() { echo $(($(grep -c "^'CREATE FUNCTION" "$build/sql/quelvar_udr.sql") - 7)); }

long_value() { echo "RPAD(_OCTETS '', $((udr_length + 500)), x'9E6C759D6F75E86BFD206BF9F220')"; }
short_value="x'9E6C759D6F75E86BFD206BF9F2'"
key_of() { echo "CAST(LEFT($1(body), 40) AS VARCHAR(40) CHARACTER SET NONE)"; } # FUNCTION

# A table whose name leads with a blank beside one without: each is checked
# by its own name, and its rows named by key.
fixture_blank_led() { # VALUE-FOR-" T"
  cat <<SQL
CREATE TABLE " T" (id INTEGER NOT NULL PRIMARY KEY, body VARCHAR(8000));
CREATE INDEX " T key" ON " T" COMPUTED BY ($(key_of cs_out_upper));
CREATE TABLE "T" (id INTEGER NOT NULL PRIMARY KEY, body VARCHAR(8000));
CREATE INDEX t_key ON "T" COMPUTED BY ($(key_of cs_out_upper));
COMMIT;
INSERT INTO " T" VALUES (2, $1);
INSERT INTO "T" VALUES (1, $short_value);
COMMIT;
SQL
}
case_blank_led_long() {
  fixture_blank_led "$(long_value)" | case_database blank_led_long &&
    refused_unchanged_case blank_led_long "refused: index  T key of table  T: the UDR functions cannot compute it" "$(migration_script)" &&
    grep -qF '  row "ID" = 2' "$work/case-blank_led_long.out" && grep -qxF 'QUELVAR_UDF_TO_UDR                1 row in all' "$work/case-blank_led_long.out"
}
case_blank_led() {
  fixture_blank_led "$short_value" | case_database blank_led && migrated_case blank_led &&
    answers "$work/case-blank_led.fdb" "SELECT COUNT(*) AS found FROM \" T\" WHERE $(key_of cs_out_upper) = 'ZLUTOUCKY KUN' PLAN (\" T\" INDEX (\" T key\"));" "FOUND 1"
}

# A table of the run's name made beforehand by a user who may only create
# tables, with a trigger that would grant them another table when the
# owner's migration filled it: refused, the trigger never runs.
case_premade_table() {
  local db=$work/case-premade_table.fdb
  { doc_table; doc_rows; echo "CREATE TABLE secret (n INTEGER); GRANT CREATE TABLE TO USER mallory; COMMIT;"; } |
    case_database premade_table || return 1
  isql -b -user MALLORY "$db" <<'SQL' || return 1
CREATE GLOBAL TEMPORARY TABLE quelvar_migration_uses (package_name VARCHAR(63) CHARACTER SET UTF8 NOT NULL,
  name VARCHAR(63) CHARACTER SET UTF8 NOT NULL, walk_level INTEGER NOT NULL, PRIMARY KEY (name, package_name))
  ON COMMIT DELETE ROWS;
SET TERM ^;
CREATE TRIGGER quelvar_grab FOR quelvar_migration_uses AFTER INSERT AS
BEGIN
  EXECUTE STATEMENT 'GRANT SELECT ON secret TO USER mallory';
END^
SET TERM ;^
COMMIT;
SQL
  refused_unchanged_case premade_table "refused: a table QUELVAR_MIGRATION_USES of MALLORY is in the database" "$(migration_script)" &&
    answers "$db" "SELECT COUNT(*) AS granted FROM rdb\$user_privileges WHERE rdb\$user = 'MALLORY' AND rdb\$relation_name = 'SECRET';" "GRANTED 0"
}

# Inactive indexes over a PSQL function that reaches the functions, named
# as stored: quoted in lower case, and plain (stored in capitals).
fixture_named_function() { # NAME-AS-WRITTEN
  doc_table
  cat <<SQL
SET TERM ^;
CREATE FUNCTION $1 (s VARCHAR(8000)) RETURNS VARCHAR(8000) AS BEGIN RETURN cs_out_upper(s); END^
SET TERM ;^
COMMIT;
CREATE INDEX doc_key ON doc COMPUTED BY (CAST(LEFT($1(body), 40) AS VARCHAR(40) CHARACTER SET NONE));
COMMIT;
ALTER INDEX doc_key INACTIVE;
COMMIT;
SQL
  doc_rows
  long_row 2
}
case_quoted_function_inactive_long() {
  fixture_named_function '"norm"' | case_database quoted_function_inactive_long &&
    refused_unchanged_case quoted_function_inactive_long "refused: index DOC_KEY of table DOC: the UDR functions cannot compute it" "$(migration_script)"
}
case_plain_function_inactive_long() {
  fixture_named_function 'norm' | case_database plain_function_inactive_long &&
    refused_unchanged_case plain_function_inactive_long "refused: index DOC_KEY of table DOC: the UDR functions cannot compute it" "$(migration_script)"
}

# A cast that names no character set takes the database's where the index
# was made; computed again it must not take the connection's (UTF8 here).
case_cast_no_charset() {
  { cat <<'SQL'
CREATE TABLE person (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(50) CHARACTER SET WIN1250);
CREATE INDEX person_key ON person COMPUTED BY (CAST(cs_upper(name) AS VARCHAR(50)));
COMMIT;
INSERT INTO person VALUES (1, CAST(x'9E6C759D6F75E86BFD' AS VARCHAR(50) CHARACTER SET WIN1250));
COMMIT;
SQL
  } | case_database cast_no_charset && migrated_case cast_no_charset -ch UTF8 &&
    answers "$work/case-cast_no_charset.fdb" "SELECT COUNT(*) AS found FROM person WHERE CAST(cs_upper(name) AS VARCHAR(50))
      = CAST(x'8E4C558D4F55C84BDD' AS VARCHAR(50) CHARACTER SET NONE) PLAN (person INDEX (person_key));" "FOUND 1"
}

# An expression of some 2,700 characters (220 empty texts appended) whose
# value is 3 bytes: the statements built around it are longer than
# any VARCHAR of UTF8 text.
case_long_expression() {
  local filler expression
  filler=$(printf " || TRIM('')%.0s" $(seq 1 220))
  expression="CAST(LEFT(cs_out_upper(body)$filler, 3) AS VARCHAR(3) CHARACTER SET NONE)"
  { doc_table; echo "CREATE INDEX doc_key ON doc COMPUTED BY ($expression); COMMIT;"; doc_rows; } |
    case_database long_expression && migrated_case long_expression &&
    answers "$work/case-long_expression.fdb" "SELECT COUNT(*) AS found FROM doc WHERE $expression = 'ZLU' PLAN (doc INDEX (doc_key));" "FOUND 1"
}

# 5.0: a partial unique index over a column of a 62-character name, rebuilt
# (its condition uses the functions) after its keys are checked.
case_partial_unique_long_name() {
  local column
  column=$(printf 'c%.0s' $(seq 1 62))
  { doc_table
    echo "ALTER TABLE doc ADD \"$column\" INTEGER; COMMIT;"
    echo "CREATE UNIQUE INDEX doc_u ON doc (\"$column\") WHERE cs_out_upper(body) STARTING WITH 'ZLUTOUCKY'; COMMIT;"
    echo "INSERT INTO doc (id, body, \"$column\") VALUES (1, $short_value, 10);"
    echo "INSERT INTO doc (id, body, \"$column\") VALUES (3, x'CFE162656C736BE920D34459', 10); COMMIT;"; } |
    case_database partial_unique_long_name && migrated_case partial_unique_long_name &&
    [ "$(statistics_of "$work/case-partial_unique_long_name.fdb" DOC_U)" = computed ]
}

# 6.0: the legacy set declared in another schema than the session's first;
# the migration, on the default search path, alters it there.
# Every function quelvar_udr.sql declares, in its order, as SCHEMA.NAME UDR.
udr_set_in_schema() { # SCHEMA
  sed -n "s/^'CREATE FUNCTION \\([a-z_]*\\) .*/$1.\\1 UDR/p" "$build/sql/quelvar_udr.sql" | tr '[:lower:]' '[:upper:]' |
    paste -sd, -
}
case_functions_in_schema() {
  local db=$work/case-functions_in_schema.fdb
  new_database "$db" &&
    echo "CREATE SCHEMA s; COMMIT;" | isql -b "$db" &&
    { echo "SET SEARCH_PATH TO s;"; cat "$legacy_declarations"; } | isql -b "$db" &&
    { doc_table; echo "CREATE INDEX doc_key ON doc COMPUTED BY (CAST(LEFT(s.cs_out_upper(body), 40) AS VARCHAR(40) CHARACTER SET NONE));"
      echo "COMMIT; ALTER INDEX doc_key INACTIVE; COMMIT;"; doc_rows; } | isql -b "$db" &&
    migrate_case functions_in_schema &&
    answers "$db" "SELECT CAST(LIST(TRIM(rdb\$schema_name) || '.' || TRIM(rdb\$function_name) || ' ' || TRIM(rdb\$engine_name)) AS VARCHAR(1000)) AS udr
      FROM rdb\$functions WHERE rdb\$function_name STARTING WITH 'CS_';" "UDR $(udr_set_in_schema S)" &&
    consistent "$db"
}

# A second run: nothing to do, status 0, nothing changed, no table left.
case_second_run() {
  local db=$work/case-second_run.fdb before
  fixture_plain | case_database second_run && migrated_case second_run || return 1
  before=$(catalog "$db")
  migrate_case second_run && grep -qF "nothing to do" "$work/case-second_run.out" &&
    diff -u <(echo "$before") <(catalog "$db") &&
    answers "$db" "SELECT COUNT(*) AS work_tables FROM rdb\$relations WHERE rdb\$relation_name = 'QUELVAR_MIGRATION_USES';" "WORK_TABLES 0"
}

# Migrated before the UDR module had one of its functions: the dry run
# says it would declare it and does not; the migration declares it alone.
case_missing_udr_only() {
  local db=$work/case-missing_udr_only.fdb
  fixture_plain | case_database missing_udr_only && migrated_case missing_udr_only &&
    echo "DROP FUNCTION cs_detect; COMMIT;" | isql -b "$db" || return 1
  if ! { isql-fb -q -b -ch NONE -i "$(check_script)" "$db" >"$work/case-missing_udr_only.check" 2>&1 &&
    grep -qF "the migration would declare what the UDR module has besides: cs_detect" "$work/case-missing_udr_only.check" &&
    [ "$(declared_engine "$db")" = UDR ]; }; then
    cat "$work/case-missing_udr_only.check"
    return 1
  fi
  migrate_case missing_udr_only && grep -qF "declared what the UDR module has besides: cs_detect" "$work/case-missing_udr_only.out" &&
    [ "$(declared_engine "$db")" = "UDR
cs_detect declared" ] && migrate_case missing_udr_only && grep -qF "nothing to do" "$work/case-missing_udr_only.out"
}

# The dry run on a database the migration would take: status 0, the
# summary, nothing changed (the legacy declarations, no table left).
case_check_passes() {
  local db=$work/case-check_passes.fdb before
  fixture_plain | case_database check_passes || return 1
  before=$(catalog "$db")
  isql-fb -q -b -ch NONE -i "$(check_script)" "$db" >"$work/case-check_passes.out" 2>&1 || { cat "$work/case-check_passes.out"; return 1; }
  cat "$work/case-check_passes.out"
  grep -qF "the migration would pass (nothing was changed): it would alter 7 functions, create $(created_count), keep 1 index and rebuild 0 indexes; 1 computed column checked" "$work/case-check_passes.out" &&
    grep -qF "checking index DOC_KEY of table DOC" "$work/case-check_passes.out" &&
    diff -u <(echo "$before") <(catalog "$db") &&
    answers "$db" "SELECT COUNT(*) AS work_tables FROM rdb\$relations WHERE rdb\$relation_name = 'QUELVAR_MIGRATION_USES';" "WORK_TABLES 0"
}

# The dry run on 25 rows too long for the UDR: refused, 20 rows named by
# primary key for each refusal and their count; the statements it gives to
# list them all, run, list all 25.
case_check_rows() {
  local db=$work/case-check_rows.fdb out=$work/case-check_rows.out i list_all
  { fixture_plain; for i in $(seq 100 124); do long_row "$i"; done; echo "COMMIT;"; } | case_database check_rows &&
    refused_unchanged_case check_rows "refused: computed column PLAIN_BODY of table DOC: the UDR functions cannot compute it" "$(check_script)" &&
    grep -qF "refused: index DOC_KEY of table DOC: the UDR functions cannot compute it" "$out" || return 1
  if [ "$(grep -c '  row "ID" = 1[0-2][0-9]$' "$out")" != 40 ] || [ "$(grep -c '  25 rows in all; to list them all: ' "$out")" != 2 ]; then
    echo "not 20 rows a refusal"
    return 1
  fi
  # shellcheck disable=SC2016 # the SQL's own $
  list_all=$(grep -m 1 -o 'SELECT RDB$SET_CONTEXT.*INPUT quelvar_udf_to_udr_check.sql;' "$out") || return 1
  (cd "$build/sql" && isql "$db" <<<"$list_all") >"$out.all" 2>&1
  if [ "$(grep -c '  row "ID" = 1[0-2][0-9]$' "$out.all")" != 50 ] || ! grep -qF '  25 rows in all' "$out.all"; then
    cat "$out.all"
    echo "not all 25 rows listed"
    return 1
  fi
}

# Rows of a table with no primary key are named by RDB$DB_KEY, as a literal
# that finds the row.
case_check_db_key() {
  local db=$work/case-check_db_key.fdb key
  { echo "CREATE TABLE note (body VARCHAR(8000), plain_body COMPUTED BY (cs_out(body))); COMMIT;"
    echo "INSERT INTO note VALUES ('short'); INSERT INTO note VALUES ($(long_value)); COMMIT;"; } |
    case_database check_db_key &&
    refused_unchanged_case check_db_key "refused: computed column PLAIN_BODY of table NOTE" "$(check_script)" || return 1
  key=$(sed -n "s/.*  row RDB\$DB_KEY = \(x'[0-9A-F]*'\)\$/\1/p" "$work/case-check_db_key.out")
  [ -n "$key" ] && answers "$db" "SELECT OCTET_LENGTH(body) AS found FROM note WHERE RDB\$DB_KEY = $key;" "FOUND $((udr_length + 500))"
}

# The dry run holds GH-6843 as the migration does: in a root as shipped
# (GCPolicy combined) refused where the engine shows its settings, and a
# warning on 3.0, which shows none, in the words of what would happen.
case_check_gc() {
  local out=$work/case-check_gc.out
  fixture_plain | case_database check_gc || return 1
  if can config_table; then
    refused_unchanged_case check_gc "refused: index DOC_KEY of table DOC: the UDR functions would compute its keys in the garbage collector of this SuperServer (GCPolicy combined)" "$(check_script)"
  else
    isql-fb -q -b -ch NONE -i "$(check_script)" "$work/case-check_gc.fdb" >"$out" 2>&1 || { cat "$out"; return 1; }
    cat "$out"
    grep -qF "WARNING: once migrated, 1 index, DOC_KEY, would be computed by the UDR functions. On a SuperServer" "$out" &&
      ! grep -q "from now on" "$out" &&
      [ "$(declared_engine "$work/case-check_gc.fdb")" = LEGACY ]
  fi
}

# The two modules compared once, on every connection character set: they
# agree, so no key needs a legacy call.
case_modules_agree() {
  local charset
  for charset in NONE UTF8 WIN1250; do
    fixture_plain | case_database "modules_agree_$charset" && migrated_case "modules_agree_$charset" -ch "$charset" &&
      grep -qF "the legacy and the UDR module give the same bytes for every byte value and code" \
        "$work/case-modules_agree_$charset.out" || return 1
  done
}

# A user who may create tables, exceptions and functions but not alter the
# owner's functions: refused before anything is made, by name; nothing of
# the run is left behind (its work table once was, and refused the owner's
# migration after), and the owner's migration then passes.
case_refused_rights() {
  { fixture_plain
    echo "GRANT CREATE TABLE TO USER u1; GRANT CREATE EXCEPTION TO USER u1; GRANT CREATE FUNCTION TO USER u1; COMMIT;"; } |
    case_database refused_rights &&
    refused_unchanged_case refused_rights "refused: U1 cannot alter the functions and create the UDR module's own (SQLSTATE 28000" \
      "$(migration_script)" -user U1 &&
    migrated_case refused_rights
}

# The legacy module gone (the engine cannot load it): the dry run says that
# it does not answer, not that it gives other bytes, and that the migration
# would pass, checking each key through its index; the migration then does.
case_legacy_silent() {
  local out=$work/case-legacy_silent.check
  fixture_plain | case_database legacy_silent || return 1
  (firebird_env_use "$work/udr-only" && isql-fb -q -b -ch NONE -i "$(check_script)" "$work/case-legacy_silent.fdb") >"$out" 2>&1 ||
    { cat "$out"; return 1; }
  cat "$out"
  grep -qF "note: the legacy module does not answer (SQLSTATE" "$out" && ! grep -q "gives other bytes" "$out" &&
    grep -qF "the migration would pass (nothing was changed)" "$out" && (firebird_env_use "$work/udr-only" && migrated_case legacy_silent)
}

migration_shape_cases() { # LEGACY (yes: the engine calls legacy UDFs)
  local name
  if [ "$1" = yes ]; then
    for name in blank_led_long blank_led premade_table quoted_function_inactive_long plain_function_inactive_long \
      cast_no_charset long_expression second_run missing_udr_only check_passes check_rows check_db_key modules_agree \
      refused_rights legacy_silent; do
      check "case_$name" in_root both "case_$name"
    done
    ! can partial_indexes || check case_partial_unique_long_name in_root both case_partial_unique_long_name
    check case_check_gc in_root shipped case_check_gc
  fi
  ! can schemas || check case_functions_in_schema in_root both case_functions_in_schema
}
