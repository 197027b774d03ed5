#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# quelvar_utf8.sql's dry run of the move to UTF8, on the real engine
# (embedded): a schema of NONE, WIN1250, DOS852 and ISO8859_2 columns, a
# domain, a memo, mixed rows in a NONE column, a byte WIN1250 has no
# character for, an index too long for UTF8 keys, quoted names and Czech
# collations (tests/utf8/schema.sql, rows.sql).
# - The script refuses a database without the repair's procedures, and one
#   of dialect 1 (which runs once gfix has made it dialect 3).
# - The plan's forms and undecided values are the column repair's own; the
#   byte without a character is named by its key.
# - Its index verdicts are the engine's: each index made over the UTF8
#   columns in a scratch database of the same page size fails exactly where
#   the plan says it would not fit, and fits at the page size it names.
# - The collations it names, made by its own statements in a scratch
#   database, have the source's case and accent sensitivity, and give the
#   order and equality over Czech words that its notes say.
# - Nothing changes: on a read-only copy the file's bytes are the same
#   after the plan, and the summary says so.
#
#   tests/utf8/dry_run.sh BUILD_DIR DECLARATION_SCRIPT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/declaration_suite_args.sh" "$@"
work=$build/utf8-dry-run
source "$root/tests/support/isql.sh"
source "$root/tests/support/checks.sh"
repair_script=$build/sql/quelvar_repair.sql
utf8_script=$build/sql/quelvar_utf8.sql
database=$work/move.fdb
plan_file=$work/plan.txt

sql() { isql -b -ch "${charset:-UTF8}" "$1"; } # DATABASE <<< SQL
lines() { sql "$1" | sed 's/ *$//' | grep -v '^$'; }
# The plan as lines STEP|OBJECT|CODE|ROW_TOTAL|ROW_KEY|NOTE.
plan_sql="SET HEADING OFF; SELECT step || '|' || COALESCE(object_name, '') || '|' || COALESCE(code, '') || '|'
  || COALESCE(row_total, '') || '|' || COALESCE(row_key, '') || '|' || COALESCE(note, '') FROM quelvar_utf8_plan"
plan() { lines "$1" <<<"$plan_sql${2:+($2)};"; } # DATABASE [ARGUMENT]
# Firebird 6.0 names every table, index and domain with its schema.
in_schema() { if firebird_can schemas; then echo "PUBLIC$1"; fi; }

fixture() {
  new_database "$database" "$declaration" &&
    sql "$database" <"$here/schema.sql" && sql "$database" <"$here/rows.sql" &&
    charset=NONE sql "$database" <<<"INSERT INTO \"Quoted \"\"Table\"\"\" VALUES ('k2', x'41814142');
      UPDATE customer SET note = x'41814142' WHERE id = 8; INSERT INTO guest VALUES ('host');
      INSERT INTO guest VALUES (x'8890'); COMMIT;"
}
refuses_without_repair() {
  local out
  out=$(sql "$database" <"$utf8_script" 2>&1) && { echo "not refused"; return 1; }
  grep -qF "declare the UDR functions (quelvar_udr.sql) and then the column repair (quelvar_repair.sql) first" <<<"$out" ||
    { echo "$out"; return 1; }
}
install() {
  sql "$database" <"$repair_script" >/dev/null && sql "$database" <"$utf8_script" >/dev/null &&
    sql "$database" <"$utf8_script" | input_has 'is ready' &&
    plan "$database" >"$plan_file"
}
has_row() { grep -qxF -- "$1" "$plan_file" || { echo "no row: $1"; return 1; }; }
has_match() { grep -qE -- "$1" "$plan_file" || { echo "no row matching: $1"; return 1; }; }

columns_and_domains() {
  local ok=0 p px
  p=$(in_schema .) px=${p//./\\.}
  has_match '^database\|\|\|\|\|default character set NONE, which would become UTF8; page size 8192$' || ok=1
  has_match '^column\|'"$px"'CUSTOMER\.NAME\|\|8\|\|VARCHAR\(80\) CHARACTER SET NONE -> VARCHAR\(80\) CHARACTER SET UTF8; each value decided' || ok=1
  has_match '^column\|'"$px"'CUSTOMER\.CITY\|\|8\|\|VARCHAR\(40\) CHARACTER SET WIN1250 COLLATE WIN_CZ -> VARCHAR\(40\) CHARACTER SET UTF8 COLLATE QUELVAR_UTF8_CS_CZ_CI \(domain CITY_NAME\); read as WIN1250$' || ok=1
  has_match '^column\|'"$px"'CUSTOMER\.NOTE\|\|8\|\|BLOB SUB_TYPE TEXT CHARACTER SET WIN1250 .*-> BLOB SUB_TYPE TEXT CHARACTER SET UTF8; read as WIN1250$' || ok=1
  has_match '^column\|'"$px"'DOS_WORDS\.W\|\|2\|\|.* DOS852 COLLATE DB_CSY -> .* UTF8 COLLATE QUELVAR_UTF8_CS_CZ; read as DOS852$' || ok=1
  has_match '^column\|'"$px"'ISO_WORDS\.W\|\|1\|\|CHAR\(30\) CHARACTER SET ISO8859_2 COLLATE CS_CZ -> CHAR\(30\) CHARACTER SET UTF8 COLLATE QUELVAR_UTF8_CS_CZ;' || ok=1
  has_match '^column\|'"$px"'Quoted "Table"\.Text y\|\|2\|\|VARCHAR\(600\) CHARACTER SET WIN1250 COLLATE PXW_CSY ->' || ok=1
  has_match '^column\|'"$px"'Quoted "Table"\.Key x\|\|2\|\|' || ok=1
  # Longer than the functions take, through the memo ones: a CP852 text.
  has_match '^form\|'"$px"'LONG_TEXTS\.T\|6\|1\|\|$' || ok=1
  has_row "left|${p}KEPT.U"'||||VARCHAR(20) CHARACTER SET UTF8: left as it is' || ok=1
  has_row "left|${p}KEPT.O"'||||VARCHAR(20) CHARACTER SET OCTETS: left as it is' || ok=1
  has_match '^domain\|'"$px"'CITY_NAME\|\|\|\|domain VARCHAR\(40\) CHARACTER SET WIN1250 COLLATE WIN_CZ -> CHARACTER SET UTF8 COLLATE QUELVAR_UTF8_CS_CZ_CI$' || ok=1
  # Each moved column of a stored table has its estimate.
  [ "$(grep -c '^estimate|' "$plan_file")" = "$(grep -c '^column|' "$plan_file")" ] || { echo "a column without its estimate"; ok=1; }
  has_match '^estimate\|'"$px"'CUSTOMER\.NAME\|\|8\|\|about [0-9.]+ s: its 8 rows read and converted in [0-9.]+ s by this dry run, and written at [0-9.]+ us a row' || ok=1
  has_match '^summary\|\|\|[0-9]+\|\|quelvar_utf8_plan: 10 columns \(4 decided value by value\) and 1 domains would become UTF8, [0-9]+ left in other character sets; 1 values cannot be decided, 3 would not convert; 1 of 4 indexes over moved columns would not fit; 2 UTF8 Czech collations to make; 34 rows, about [0-9.]+ s to read, convert and write them; nothing was changed$' || ok=1
  return $ok
}

# The forms and the values it cannot decide are what the column repair's
# dry run gives for the same column, and the dominant form is the commonest.
same_as_repair() {
  local ours theirs
  ours=$(grep -E "^(form|cannot decide)\\|$(in_schema '\.')CUSTOMER\\.NAME\\|" "$plan_file" | cut -d'|' -f1,3,4,5)
  theirs=$(lines "$database" <<<"SET HEADING OFF; SELECT step || '|' || COALESCE(code, '') || '|' || IIF(step = 'form', row_total, 1) || '|'
    || COALESCE(row_key, '') FROM quelvar_repair_plan('CUSTOMER', 'NAME') WHERE step IN ('form', 'cannot decide');")
  diff <(echo "$theirs") <(echo "$ours") || return 1
  has_match "^cannot decide\\|$(in_schema '\.')CUSTOMER\\.NAME\\|0\\|1\\|8\\|$" || return 1
  [ -n "$ours" ] && has_match "^dominant\\|$(in_schema '\.')CUSTOMER\\.NAME\\|"'4\|4\|\|the values it cannot decide would be read as Windows-1250'
}
names_the_unconverted_byte() {
  [ "$(grep -c '^not converted|' "$plan_file")" = 3 ] &&
    has_match "^not converted\\|$(in_schema '\.')GUEST\\.NAME\\|\\|1\\|RDB\\\$DB_KEY = x'[0-9A-F]{16}'\\|its bytes" &&
    has_row "not converted|$(in_schema .)CUSTOMER.NOTE||1|8|"'its bytes do not come back from UTF8: a byte WIN1250 has no character for' &&
    has_row "not converted|$(in_schema .)Quoted \"Table\".Text y||1|k2|"'its bytes do not come back from UTF8: a byte WIN1250 has no character for'
}
named_as_mixed() {
  local out
  out=$(plan "$database" "'DOS_WORDS.W'") || return 1
  { grep -qF "form|$(in_schema .)DOS_WORDS.W|6|2|" <<<"$out" &&
    grep -q "^column|$(in_schema .)DOS_WORDS.W|.*each value decided" <<<"$out"; } || { echo "$out"; return 1; }
  out=$(plan "$database" "'NO_SUCH.COLUMN'" 2>&1) && { echo "not refused"; return 1; }
  grep -qF "no text column NO_SUCH.COLUMN in a user table" <<<"$out" || { echo "$out"; return 1; }
}

# The index verdicts against the engine: every index of the schema made
# over the UTF8 types the plan names, in a scratch database of each page
# size, and the longest VARCHAR it names for the one that does not fit.
scratch_with_collations() { # PATH PAGE_SIZE
  rm -f "$1"
  echo "CREATE DATABASE '$1' PAGE_SIZE $2 DEFAULT CHARACTER SET UTF8;" | isql_on_none || return 1
  grep '^collation|' "$plan_file" | cut -d'|' -f6 | grep '^CREATE COLLATION' | cut -d';' -f1 | sort -u |
    sed 's/$/;/' | { cat; echo 'COMMIT;'; } | sql "$1" >/dev/null
}
index_fits() { # DATABASE COLUMN_TYPES INDEX_COLUMNS
  printf 'CREATE TABLE t (%s);\nCOMMIT;\nCREATE INDEX t_i ON t (%s);\nCOMMIT;\n' "$2" "$3" | sql "$1" >/dev/null 2>&1
  local status=$?
  echo "DROP TABLE t; COMMIT;" | sql "$1" >/dev/null 2>&1
  return $status
}
verdict() { grep -q "^index|$(in_schema .)$1||[0-9]*||fits:" "$plan_file" && echo fits || echo "does not fit"; }
engine_says() { if index_fits "$@"; then echo fits; else echo "does not fit"; fi; }
indexes_as_the_engine() {
  local db8=$work/keys8.fdb db16=$work/keys16.fdb ok=0 name types columns
  scratch_with_collations "$db8" 8192 && scratch_with_collations "$db16" 16384 || return 1
  while IFS='|' read -r name types columns; do
    [ "$(verdict "$name")" = "$(engine_says "$db8" "$types" "$columns")" ] ||
      { echo "$name: the plan says $(verdict "$name"), the engine at 8192 otherwise"; ok=1; }
  done <<'ROWS'
QUOTED_TEXT|v VARCHAR(600) CHARACTER SET UTF8 COLLATE QUELVAR_UTF8_CS_CZ|v
CUSTOMER_CITY|v VARCHAR(40) CHARACTER SET UTF8 COLLATE QUELVAR_UTF8_CS_CZ_CI, id INTEGER|v, id
DOS_W|v VARCHAR(60) CHARACTER SET UTF8 COLLATE QUELVAR_UTF8_CS_CZ|v
ROWS
  has_match "^index\\|$(in_schema '\.')QUOTED_TEXT\\|"'\|3608\|\|does not fit: .*would fit: page size 16384 .*of at most 339 characters$' || ok=1
  engine_says "$db16" "v VARCHAR(600) CHARACTER SET UTF8 COLLATE QUELVAR_UTF8_CS_CZ" v | grep -qx fits ||
    { echo "QUOTED_TEXT does not fit at 16384"; ok=1; }
  # The longest single UTF8 columns docs/utf8.md gives, with and without
  # an ICU collation, at each page size.
  local db longest collation
  while read -r db longest collation; do
    { engine_says "$db" "v VARCHAR($longest) CHARACTER SET UTF8 $collation" v | grep -qx fits &&
      engine_says "$db" "v VARCHAR($((longest + 1))) CHARACTER SET UTF8 $collation" v | grep -qx 'does not fit'; } ||
      { echo "$longest characters ($collation) is not the engine's longest in $db"; ok=1; }
  done <<ROWS
$db8 339 COLLATE QUELVAR_UTF8_CS_CZ
$db8 509
$db16 681 COLLATE QUELVAR_UTF8_CS_CZ_CI
$db16 1021
ROWS
  return $ok
}

# Each Czech collation's twin, made by the plan's own statement: the same
# case and accent sensitivity as the source, and the order and equality
# over tests/utf8/czech_words.txt that the plan's note says.
collation_pairs=(
  'WIN_CZ WIN1250 QUELVAR_UTF8_CS_CZ_CI' 'WIN_CZ_CI_AI WIN1250 QUELVAR_UTF8_CS_CZ_CI_AI' 'PXW_CSY WIN1250 QUELVAR_UTF8_CS_CZ'
  'CS_CZ ISO8859_2 QUELVAR_UTF8_CS_CZ' 'DB_CSY DOS852 QUELVAR_UTF8_CS_CZ' 'PDOX_CSY DOS852 QUELVAR_UTF8_CS_CZ'
)
# What the engine says of a collation: is 'a' = 'A', 'a' = 'á', 'č' = 'Č',
# 'e' = 'ě', and 'a' = 'a ' (trailing spaces ignored).
asked() { # CHARSET COLLATION
  local pair first second sql=""
  for pair in 'a A' 'a á' 'č Č' 'e ě'; do
    read -r first second <<<"$pair"
    set -- "$1" "$2" "$first" "$second"
    sql="$sql${sql:+ || }IIF(CAST('$3' AS VARCHAR(20) CHARACTER SET $1) = CAST('$4' AS VARCHAR(20) CHARACTER SET $1) COLLATE $2, 'y', 'n')"
  done
  echo "$sql || IIF(CAST('a' AS VARCHAR(20) CHARACTER SET $1) = CAST('a ' AS VARCHAR(20) CHARACTER SET $1) COLLATE $2, 'y', 'n')"
}
collations_as_the_engine() {
  local db=$work/collations.fdb ok=0 pair source source_set twin statement sensitivity differences note
  rm -f "$db"
  echo "CREATE DATABASE '$db' DEFAULT CHARACTER SET UTF8;" | isql_on_none || return 1
  {
    echo "CREATE TABLE words (w VARCHAR(20) CHARACTER SET UTF8); COMMIT;"
    while read -r w; do echo "INSERT INTO words VALUES ('$w');"; done <"$here/czech_words.txt"
    echo "COMMIT;"
  } | sql "$db" || return 1
  for pair in "${collation_pairs[@]}"; do
    read -r source source_set twin <<<"$pair"
    statement=$(printf "SET HEADING OFF; SELECT create_sql FROM quelvar\$utf8_collation('%s');" "$source" | lines "$database")
    [ "$(lines "$db" <<<"SET HEADING OFF; SELECT COUNT(*) FROM rdb\$collations WHERE rdb\$collation_name = '$twin';")" -gt 0 ] ||
      sql "$db" <<<"$statement; COMMIT;" >/dev/null || { echo "$source: $statement fails"; return 1; }
    sensitivity=$(lines "$db" <<<"SET HEADING OFF; SELECT $(asked "$source_set" "$source") || ' ' || $(asked UTF8 "$twin") FROM rdb\$database;")
    [ "${sensitivity% *}" = "${sensitivity#* }" ] || { echo "$source against $twin: $sensitivity"; ok=1; }
    differences=$(lines "$db" <<SQL
SET HEADING OFF;
SELECT (SELECT COUNT(*) FROM
  (SELECT w, ROW_NUMBER() OVER (ORDER BY CAST(w AS VARCHAR(20) CHARACTER SET $source_set) COLLATE $source, w COLLATE UNICODE) n FROM words) a
  JOIN (SELECT w, ROW_NUMBER() OVER (ORDER BY w COLLATE $twin, w COLLATE UNICODE) n FROM words) b ON a.n = b.n WHERE a.w <> b.w)
  + (SELECT COUNT(*) FROM words x JOIN words y ON (CAST(x.w AS VARCHAR(20) CHARACTER SET $source_set) COLLATE $source
       = CAST(y.w AS VARCHAR(20) CHARACTER SET $source_set)) IS DISTINCT FROM (x.w COLLATE $twin = y.w)) FROM rdb\$database;
SQL
)
    note=$(printf "SET HEADING OFF; SELECT note FROM quelvar\$utf8_collation('%s');" "$source" | lines "$database")
    if [ "${differences// /}" = 0 ]; then
      grep -q 'the same order and equality' <<<"$note" || { echo "$source: the same over the words, but the plan says: $note"; ok=1; }
    else
      grep -q 'the order differs' <<<"$note" || { echo "$source: $differences differences, but the plan says: $note"; ok=1; }
    fi
  done
  return $ok
}

# Nothing changes: the plan on a read-only copy leaves its file's bytes as
# they were, and in the database itself every table's bytes.
table_bytes() {
  lines "$1" <<'SQL'
SET HEADING OFF;
SELECT id, CAST(name AS VARCHAR(80) CHARACTER SET OCTETS), CAST(city AS VARCHAR(40) CHARACTER SET OCTETS),
       CAST(note AS BLOB SUB_TYPE BINARY) FROM customer ORDER BY id;
SELECT id, CAST(w AS VARCHAR(60) CHARACTER SET OCTETS) FROM dos_words ORDER BY id;
SELECT id, CAST(w AS CHAR(30) CHARACTER SET OCTETS) FROM iso_words ORDER BY id;
SELECT CAST("Key x" AS VARCHAR(10) CHARACTER SET OCTETS), CAST("Text y" AS VARCHAR(600) CHARACTER SET OCTETS) FROM "Quoted ""Table""";
SQL
}
changes_nothing() {
  local copy=$work/read-only.fdb before
  before=$(table_bytes "$database")
  plan "$database" >/dev/null || return 1
  [ "$before" = "$(table_bytes "$database")" ] || { echo "a table's bytes changed"; return 1; }
  cp "$database" "$copy" && gfix -mode read_only "$copy" && cp "$copy" "$copy.before" || return 1
  plan "$copy" | input_has 'nothing was changed$' || { echo "no plan on the read-only copy"; return 1; }
  cmp "$copy.before" "$copy"
}

# docs/utf8.md shows the plan of this schema: each of its lines is one
# the plan gives here (on 6.0 without the schema PUBLIC), but for the
# RDB$DB_KEY it shows, which is the engine's own.
docs_show_this_plan() {
  local shown missing
  shown=$(grep -E '^    (database|column|form|dominant|cannot decide|not converted|left|domain|index|collation)\|' \
    "$root/docs/utf8.md" | sed 's/^    //' | grep -vF "RDB\$DB_KEY = x'")
  [ -n "$shown" ] || { echo "docs/utf8.md shows no plan"; return 1; }
  missing=$(grep -vxF -f <(sed 's/|PUBLIC\./|/' "$plan_file") <<<"$shown")
  [ -z "$missing" ] || { echo "docs/utf8.md shows rows the plan does not give:"; echo "$missing"; return 1; }
}

dialect_1() {
  local db=$work/dialect1.fdb out
  rm -f "$db"
  echo "SET SQL DIALECT 1; CREATE DATABASE '$db' DEFAULT CHARACTER SET WIN1250;" | isql_on_none &&
    isql_on_none -i "$declaration" "$db" >/dev/null &&
    sql "$db" <<<"CREATE TABLE town (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40) COLLATE WIN_CZ); COMMIT;" || return 1
  out=$(sql "$db" <"$utf8_script" 2>&1) && { echo "not refused"; return 1; }
  grep -qF "this database is in SQL dialect 1" <<<"$out" || { echo "$out"; return 1; }
  gfix -sql_dialect 3 "$db" && sql "$db" <"$repair_script" >/dev/null && sql "$db" <"$utf8_script" >/dev/null || return 1
  out=$(plan "$db") || return 1
  { grep -q '^database|||||default character set WIN1250, which would become UTF8' <<<"$out" &&
    grep -q "^column|$(in_schema .)TOWN.NAME||0||"'VARCHAR(40) CHARACTER SET WIN1250 COLLATE WIN_CZ -> VARCHAR(40) CHARACTER SET UTF8 COLLATE QUELVAR_UTF8_CS_CZ_CI; read as WIN1250$' <<<"$out"; } ||
    { echo "$out"; return 1; }
}

# Firebird 6.0: every schema's tables, each named with its schema.
every_schema() {
  firebird_can schemas || { echo "no schemas before 6.0"; return 0; }
  local db=$work/schemas.fdb out
  new_database "$db" "$declaration" && sql "$db" <"$repair_script" >/dev/null && sql "$db" <"$utf8_script" >/dev/null &&
    sql "$db" <<'SQL' || return 1
CREATE SCHEMA sales;
COMMIT;
CREATE TABLE sales.customer (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(60) CHARACTER SET DOS852);
CREATE TABLE public.customer (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(60) CHARACTER SET NONE);
COMMIT;
SQL
  out=$(plan "$db") || return 1
  { grep -q '^column|SALES.CUSTOMER.NAME||0||VARCHAR(60) CHARACTER SET DOS852' <<<"$out" &&
    grep -q '^column|PUBLIC.CUSTOMER.NAME||0||VARCHAR(60) CHARACTER SET NONE' <<<"$out"; } || { echo "$out"; return 1; }
}

echo "quelvar_utf8.sql in SQL, declared by $declaration"
rm -rf "$work" && mkdir -p "$work" || exit 1
check setup firebird_env_setup "$work/firebird" "$modules" "$udr_modules"
check "the schema and its rows" fixture
check "refused without the column repair's procedures" refuses_without_repair
check "the script runs, and runs again; the plan" install
check engine firebird_engine_check "$database" embedded
check "every column and domain, moved or left, and the summary" columns_and_domains
check "the forms and the undecided values are the column repair's" same_as_repair
check "the bytes WIN1250 has no character for, in a VARCHAR and a memo, by key or RDB\$DB_KEY" names_the_unconverted_byte
check "a declared column named as mixed; a name that is no column refused" named_as_mixed
check "the index verdicts are the engine's" indexes_as_the_engine
check "the collations it names are the engine's twins, as its notes say" collations_as_the_engine
check "nothing changes: the tables' bytes, and a read-only copy's file" changes_nothing
check "the plan shown in the docs is this one" docs_show_this_plan
check "dialect 1 refused, then planned once gfix makes it dialect 3" dialect_1
check "every schema's tables (6.0)" every_schema
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
