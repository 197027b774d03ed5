#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# quelvar_repair.sql on the real engine, in embedded Firebird: the column
# repair of tables of mixed rows (Windows-1250, CP852 and ISO 8859-2 by the
# engine's own transliteration, UTF-8 bytes through a UTF8 cast, Kamenický
# and codes 1 and 2 by cs_convert, ASCII, NULL, '', a NUL byte, short
# names), in five tables: a primary key, none (duplicate rows), a composite
# key over a CHAR column in OCTETS, a quoted mixed-case table and column
# with a double quote in each and a key of CP852 bytes, and a memo column.
# - The script runs twice, and its mix is detect::mix_of_counts's; a
#   column of CP852 rows decides short names that cs_repair leaves.
# - It refuses what it must: no such table or column, a view, a column of
#   another type or character set, a computed one, one longer than the
#   functions take, a schema before 6.0, a database of dialect 1; a name
#   with SQL in it is refused, not run.
# - The dry run changes no byte; the change changes the rows it listed and
#   no other, each to the text it showed (and to the engine's own
#   Windows-1250 text of it where the row's form is known); a second run
#   changes nothing and says so.
# - After gbak -b and gbak -c the undo puts back every byte of the tables
#   with a key, names a row changed since and leaves it, and refuses the
#   rows named by RDB$DB_KEY; in the database itself the undo puts back
#   every byte of all five.
#
#   tests/udr_functions/repair_column.sh BUILD_DIR DECLARATION_SCRIPT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/declaration_suite_args.sh" "$@"
work=$build/udr-repair-column
source "$root/tests/support/isql.sh"
source "$root/tests/support/checks.sh"
check_log_lines=60
repair_script=$build/sql/quelvar_repair.sql
mix_of_counts=$build/tests/udr_functions/quelvar_mix_of_counts
database=$work/repair.fdb
restored=$work/restored.fdb

# SQL on a database, UTF8 unless told; the last field of its output.
sql() { isql -b -ch "${charset:-UTF8}" "$1"; } # DATABASE <<< SQL
value() { sql "$1" | awk 'NF { v = $NF } END { print v }'; }

# The tables, each with its name in SQL, its column and the SQL of the label
# the procedures give each row (as text, from the table's alias t).
# shellcheck disable=SC2016  # the $ of quelvar$repair_... is SQL's
tables=(
  'customer|CUSTOMER|NAME|CAST(t.id AS VARCHAR(20))'
  "guest|GUEST|NAME|'RDB\$DB_KEY = x''' || quelvar\$repair_hex(t.RDB\$DB_KEY) || ''''"
  "line_item|LINE_ITEM|NOTE|t.order_no || ', ' || t.line_no"
  '"Mixed ""Quoted"" Table"|Mixed "Quoted" Table|Name "x"|CAST(quelvar$repair_as_win1250(CAST(t."Code ""A""" AS VARCHAR(20) CHARACTER SET OCTETS)) AS VARCHAR(20) CHARACTER SET UTF8)'
  'memo_notes|MEMO_NOTES|NOTES|CAST(t.id AS VARCHAR(20))'
)
field() { cut -d'|' -f"$2" <<<"$1"; }
quoted_sql() { printf '%s' "${1//\'/\'\'}"; }

fixture() {
  new_database "$database" "$declaration" && sql "$database" <<'SQL'
/* Each text in Windows-1250 and the form it is stored in. */
CREATE TABLE words (id INTEGER NOT NULL PRIMARY KEY, w VARCHAR(80) CHARACTER SET WIN1250, form VARCHAR(10));
CREATE TABLE in_dos852 (id INTEGER NOT NULL PRIMARY KEY, d VARCHAR(80) CHARACTER SET DOS852);
CREATE TABLE in_iso8859_2 (id INTEGER NOT NULL PRIMARY KEY, i VARCHAR(80) CHARACTER SET ISO8859_2);
CREATE TABLE stored (id INTEGER NOT NULL PRIMARY KEY, s VARCHAR(240) CHARACTER SET NONE);
COMMIT;
INSERT INTO words VALUES (1, 'Příliš žluťoučký kůň úpěl ďábelské ódy', 'win1250');
INSERT INTO words VALUES (2, 'Nová čítanka pro třetí ročník', 'dos852');
INSERT INTO words VALUES (3, 'Dvořákova síň Rudolfina', 'utf8');
INSERT INTO words VALUES (4, 'Šťastné a veselé Vánoce', 'iso8859_2');
INSERT INTO words VALUES (5, 'Jiří Novák, účetní', '5');
INSERT INTO words VALUES (6, 'Zelená louka, Hradec Králové', '1');
INSERT INTO words VALUES (7, 'Čeněk Šlégr, herec', '2');
INSERT INTO words VALUES (8, 'Petr Svoboda, Brno', 'win1250');
INSERT INTO words VALUES (9, 'Síla', 'dos852');
INSERT INTO words VALUES (10, 'bohatý', 'win1250');
INSERT INTO words VALUES (11, NULL, 'win1250');
INSERT INTO words VALUES (12, '', 'win1250');
INSERT INTO words VALUES (13, 'Muže a ženy, Plzeň', 'iso8859_2');
INSERT INTO words VALUES (14, 'Křížová 12, Ústí nad Labem', 'dos852');
INSERT INTO words VALUES (15, 'Řeka Vltava teče přes Prahu', 'utf8');
INSERT INTO words VALUES (16, 'Kočka leží na gauči', '5');
INSERT INTO words VALUES (17, 'Dědeček řeže dříví', 'dos852');
INSERT INTO words VALUES (18, 'Žena s dítětem', 'utf8');
INSERT INTO in_dos852 SELECT id, w FROM words WHERE form = 'dos852';
INSERT INTO in_iso8859_2 SELECT id, w FROM words WHERE form = 'iso8859_2';
INSERT INTO stored SELECT w.id, CASE w.form
    WHEN 'dos852' THEN (SELECT CAST(CAST(d AS VARCHAR(80) CHARACTER SET OCTETS) AS VARCHAR(240) CHARACTER SET NONE)
                        FROM in_dos852 x WHERE x.id = w.id)
    WHEN 'iso8859_2' THEN (SELECT CAST(CAST(i AS VARCHAR(80) CHARACTER SET OCTETS) AS VARCHAR(240) CHARACTER SET NONE)
                           FROM in_iso8859_2 x WHERE x.id = w.id)
    WHEN 'utf8' THEN CAST(CAST(CAST(w AS VARCHAR(80) CHARACTER SET UTF8) AS VARCHAR(240) CHARACTER SET OCTETS)
                          AS VARCHAR(240) CHARACTER SET NONE)
    WHEN 'win1250' THEN w
    ELSE cs_convert(w, 4, CAST(w.form AS INTEGER)) END
  FROM words w;
/* A NUL byte, Dvořák in CP852 before it: the repair leaves it whole. */
INSERT INTO words VALUES (19, NULL, 'nul');
INSERT INTO stored VALUES (19, cs_convert(x'44766ff8e16b', 4, 6) || x'00' || x'44766ff8e16b');

CREATE TABLE customer (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(240) CHARACTER SET WIN1250);
CREATE TABLE guest (name VARCHAR(240) CHARACTER SET NONE, visits INTEGER);
CREATE TABLE line_item (order_no INTEGER NOT NULL, line_no SMALLINT NOT NULL, note CHAR(240) CHARACTER SET OCTETS,
                        PRIMARY KEY (order_no, line_no));
CREATE TABLE "Mixed ""Quoted"" Table" ("Code ""A""" VARCHAR(20) CHARACTER SET NONE NOT NULL PRIMARY KEY,
                                       "Name ""x""" VARCHAR(240) CHARACTER SET WIN1250);
CREATE TABLE memo_notes (id INTEGER NOT NULL PRIMARY KEY, notes BLOB SUB_TYPE TEXT CHARACTER SET WIN1250);
/* What the refusals are tried on. */
CREATE TABLE other_types (id INTEGER NOT NULL PRIMARY KEY, u VARCHAR(40) CHARACTER SET UTF8,
                          d VARCHAR(40) CHARACTER SET DOS852, long_text VARCHAR(3000) CHARACTER SET NONE,
                          b BLOB SUB_TYPE BINARY, computed_name COMPUTED BY (UPPER(u)));
CREATE VIEW customer_view AS SELECT id, name FROM customer;
COMMIT;
INSERT INTO customer SELECT id, s FROM stored;
INSERT INTO guest SELECT s, id FROM stored;
INSERT INTO guest SELECT s, id + 100 FROM stored WHERE id IN (2, 3, 8);
INSERT INTO line_item SELECT id / 5, MOD(id, 5), s FROM stored;
INSERT INTO "Mixed ""Quoted"" Table" SELECT cs_convert(x'6bf36420', 4, 6) || id, s FROM stored;
INSERT INTO memo_notes SELECT id, s FROM stored;
/* Memos of CP852 text longer than the functions' VARCHAR (2640 bytes) and
   than the 65536 bytes the memo functions decide by (105600 bytes). */
INSERT INTO memo_notes SELECT 100, LIST(s.s, ' ') FROM stored s JOIN words w ON w.id = s.id AND w.form = 'dos852'
  CROSS JOIN (SELECT FIRST 30 rdb$relation_id FROM rdb$relations) r;
INSERT INTO memo_notes SELECT 101, LIST(s.s, ' ') FROM stored s JOIN words w ON w.id = s.id AND w.form = 'dos852'
  CROSS JOIN (SELECT FIRST 40 rdb$relation_id FROM rdb$relations) r CROSS JOIN (SELECT FIRST 30 rdb$relation_id FROM rdb$relations) q;
COMMIT;
SQL
}

install_script() { sql "$database" <"$repair_script" && sql "$database" <"$repair_script" | input_has 'are ready'; }

# The SELECT of every row of a table: its name, the row's label and its
# bytes.
snapshot_sql() { # TABLE COLUMN LABEL
  printf "SELECT '%s', %s, CAST(t.\"%s\" AS BLOB SUB_TYPE BINARY) FROM %s t;\n" "$(quoted_sql "$1")" "$3" "${2//\"/\"\"}" "$1"
}
# Every table's rows, each a line of its label and its bytes in hex: the
# tables' bytes, to compare across the steps.
bytes_of() { # DATABASE
  {
    echo "SET HEADING OFF; SET BLOB ALL; SET LIST OFF;"
    for entry in "${tables[@]}"; do
      IFS='|' read -r table _ column label <<<"$entry"
      printf "SELECT '%s', %s, CAST(t.\"%s\" AS VARCHAR(8000) CHARACTER SET OCTETS) FROM %s t ORDER BY 2;\n" \
        "$(quoted_sql "$table")" "$label" "${column//\"/\"\"}" "$table"
    done
  } | sql "$1" | sed 's/ *$//' | grep -v '^$'
}

mix_matches() {
  local counts
  counts=$(printf '%s\n' '0 0 0 0 0 0 0' '1 0 0 0 0 0 0' '100 5 0 0 0 0 0' '7 7 7 7 7 7 7' \
    '1000000 1 2 3 4 5 6' '0 0 3 0 0 0 0' '95 0 5 0 0 0 0' '5 0 95 0 0 0 0' '12 13 14 15 16 17 18' \
    '4000000000 3 2000000 1 0 0 0'
    for a in 0 1 2 3 5 8 13 21 34 55 89; do for b in 0 1 4 9 30 100; do echo "$((a * 7 + b)) $a $b $((b / 2)) 0 $a 1"; done; done)
  diff <("$mix_of_counts" <<<"$counts") <(while read -r c4 c7 c6 c5 c2 c1 c9; do
    echo "SELECT '$c4 $c7 $c6 $c5 $c2 $c1 $c9 ' || quelvar_repair_mix($c4, $c7, $c6, $c5, $c2, $c1, $c9) FROM rdb\$database;"
  done <<<"$counts" | { echo 'SET HEADING OFF;'; cat; } | sql "$database" | sed 's/ *$//' | grep -v '^$')
}

# A call that must fail with the message, changing nothing.
refused() { # MESSAGE CALL
  local out
  out=$(sql "$database" <<<"$2" 2>&1) && { echo "not refused: $2"; return 1; }
  grep -qF -- "$1" <<<"$out" || { echo "$2 gave:"; echo "$out"; return 1; }
}
refusals() {
  local ok=0
  refused "no table NOSUCH in this database" "SELECT * FROM quelvar_repair_plan('NOSUCH', 'NAME');" || ok=1
  refused "table CUSTOMER has no column NOSUCH" "EXECUTE PROCEDURE quelvar_repair_column('CUSTOMER', 'NOSUCH');" || ok=1
  refused "CUSTOMER_VIEW is a view, not a table of stored rows" "SELECT * FROM quelvar_repair_plan('CUSTOMER_VIEW', 'NAME');" || ok=1
  refused "RDB\$RELATIONS is a system table" "SELECT * FROM quelvar_repair_plan('RDB\$RELATIONS', 'RDB\$RELATION_NAME');" || ok=1
  refused "OTHER_TYPES.ID is INTEGER; only VARCHAR, CHAR and BLOB SUB_TYPE TEXT columns hold text to repair" \
    "EXECUTE PROCEDURE quelvar_repair_column('OTHER_TYPES', 'ID');" || ok=1
  refused "OTHER_TYPES.B is BLOB SUB_TYPE 0" "SELECT * FROM quelvar_repair_plan('OTHER_TYPES', 'B');" || ok=1
  refused "OTHER_TYPES.U is in character set UTF8; only NONE, WIN1250 and OCTETS columns" \
    "SELECT * FROM quelvar_repair_plan('OTHER_TYPES', 'U');" || ok=1
  refused "OTHER_TYPES.D is in character set DOS852" "EXECUTE PROCEDURE quelvar_repair_undo_column('OTHER_TYPES', 'D');" || ok=1
  refused "OTHER_TYPES.LONG_TEXT is VARCHAR(3000), longer than the" "SELECT * FROM quelvar_repair_plan('OTHER_TYPES', 'LONG_TEXT');" || ok=1
  refused "OTHER_TYPES.COMPUTED_NAME is a computed column" "SELECT * FROM quelvar_repair_plan('OTHER_TYPES', 'COMPUTED_NAME');" || ok=1
  if ! firebird_can schemas; then
    refused "a schema (PUBLIC) is given, but Firebird" "SELECT * FROM quelvar_repair_plan('CUSTOMER', 'NAME', 'PUBLIC');" || ok=1
  fi
  return $ok
}

# Dialect 1 has no quoted names: the script refuses the database, saying so.
dialect_1_refused() {
  local db=$work/dialect1.fdb out
  rm -f "$db"
  echo "SET SQL DIALECT 1; CREATE DATABASE '$db' DEFAULT CHARACTER SET NONE;" | isql_on_none &&
    isql_on_none -i "$declaration" "$db" >/dev/null || return 1
  out=$(isql_on_none -i "$repair_script" "$db" 2>&1) && { echo "not refused"; return 1; }
  grep -qF "this database is in SQL dialect 1, which has no quoted names" <<<"$out" || { echo "$out"; return 1; }
}

# SQL in a name is no name of the catalogue: refused, and nothing it says is run.
names_with_sql() {
  local before ok=0
  before=$(bytes_of "$database")
  refused "no table CUSTOMER\"; DROP TABLE GUEST; --" \
    "SELECT * FROM quelvar_repair_plan('CUSTOMER\"; DROP TABLE GUEST; --', 'NAME');" || ok=1
  refused "has no column NAME\" = NULL, \"NAME" \
    "EXECUTE PROCEDURE quelvar_repair_column('CUSTOMER', 'NAME\" = NULL, \"NAME'); COMMIT;" || ok=1
  refused "no table CUSTOMER' || (SELECT 1 FROM rdb\$database) || '" \
    "EXECUTE PROCEDURE quelvar_repair_undo_column('CUSTOMER'' || (SELECT 1 FROM rdb\$database) || ''', 'NAME'); COMMIT;" || ok=1
  [ "$(value "$database" <<<"SELECT COUNT(*) FROM rdb\$relations WHERE rdb\$relation_name = 'GUEST';")" = 1 ] || { echo "GUEST is gone"; ok=1; }
  [ "$before" = "$(bytes_of "$database")" ] || { echo "a byte changed"; ok=1; }
  return $ok
}

# The plan of every table into plan_rows, for the checks after the change.
plans() {
  local entry table name column
  {
    echo "CREATE TABLE plan_rows (tab VARCHAR(100) CHARACTER SET UTF8, step VARCHAR(13), code INTEGER,"
    echo "  row_key VARCHAR(1000) CHARACTER SET UTF8, after_text VARCHAR(2000) CHARACTER SET WIN1250, note VARCHAR(1000) CHARACTER SET UTF8);"
    echo "COMMIT;"
    for entry in "${tables[@]}"; do
      IFS='|' read -r table name column _ <<<"$entry"
      echo "INSERT INTO plan_rows SELECT '$(quoted_sql "$table")', step, code, row_key, after_text, note"
      echo "  FROM quelvar_repair_plan('$(quoted_sql "$name")', '$(quoted_sql "$column")');"
    done
    echo "COMMIT;"
  } | sql "$database"
}
dry_run_changes_nothing() {
  local before
  before=$(bytes_of "$database")
  plans || return 1
  diff <(echo "$before") <(bytes_of "$database") || return 1
  # Every table has rows to change, and the summary counts them.
  [ "$(value "$database" <<<"SELECT COUNT(DISTINCT tab) FROM plan_rows WHERE step = 'change';")" = 5 ] &&
    [ "$(value "$database" <<<"SELECT COUNT(*) FROM plan_rows s WHERE s.step = 'summary' AND s.note CONTAINING 'nothing was changed'
      AND s.note CONTAINING ((SELECT COUNT(*) FROM plan_rows c WHERE c.tab = s.tab AND c.step = 'change') || ' would change');")" = 5 ]
}

# A column of CP852 rows decides short names that alone cannot be: the
# plan changes some that cs_repair leaves, and the change does.
mix_decides() {
  sql "$database" <<'SQL' || return 1
CREATE TABLE town (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(80) CHARACTER SET NONE);
CREATE TABLE town_dos852 (id INTEGER NOT NULL PRIMARY KEY, d VARCHAR(80) CHARACTER SET DOS852);
COMMIT;
INSERT INTO town_dos852 SELECT id, w FROM words WHERE form = 'dos852' AND CHAR_LENGTH(w) > 10;
INSERT INTO town_dos852 SELECT id + 100, w FROM words WHERE form = 'dos852' AND CHAR_LENGTH(w) > 10;
INSERT INTO town_dos852 VALUES (201, 'Zlín');
INSERT INTO town_dos852 VALUES (202, 'Kolín');
INSERT INTO town_dos852 VALUES (203, 'Vsetín');
INSERT INTO town_dos852 VALUES (204, 'Ústí');
INSERT INTO town_dos852 VALUES (205, 'Síla');
INSERT INTO town SELECT id, CAST(CAST(d AS VARCHAR(80) CHARACTER SET OCTETS) AS VARCHAR(80) CHARACTER SET NONE) FROM town_dos852;
COMMIT;
CREATE TABLE town_plan (row_key VARCHAR(1000) CHARACTER SET UTF8, step VARCHAR(13));
COMMIT;
INSERT INTO town_plan SELECT row_key, step FROM quelvar_repair_plan('TOWN', 'NAME');
EXECUTE PROCEDURE quelvar_repair_column('TOWN', 'NAME');
COMMIT;
SQL
  local decided
  decided=$(value "$database" <<'SQL'
SELECT COUNT(*) FROM town_plan p JOIN town_dos852 d ON CAST(d.id AS VARCHAR(20)) = p.row_key JOIN town t ON t.id = d.id
WHERE p.step = 'change' AND CAST(cs_repair(CAST(CAST(d.d AS VARCHAR(80) CHARACTER SET OCTETS) AS VARCHAR(80) CHARACTER SET NONE))
    AS VARCHAR(80) CHARACTER SET OCTETS) = CAST(d.d AS VARCHAR(80) CHARACTER SET OCTETS)
  AND CAST(t.name AS VARCHAR(80) CHARACTER SET OCTETS) = CAST(CAST(d.d AS VARCHAR(80) CHARACTER SET WIN1250) AS VARCHAR(80) CHARACTER SET OCTETS);
SQL
)
  [ "$decided" -gt 0 ] || { echo "no short name decided by the column"; return 1; }
  sql "$database" <<<"EXECUTE PROCEDURE quelvar_repair_undo_column('TOWN', 'NAME'); COMMIT;" >/dev/null
}

# The state before the change, by label, in the database itself: what the
# undo must give back, a backup and restore later too.
keep_copies() {
  {
    echo "CREATE TABLE before_rows (tab VARCHAR(100) CHARACTER SET UTF8, label VARCHAR(1000) CHARACTER SET UTF8, bytes BLOB SUB_TYPE BINARY);"
    echo "COMMIT;"
    for entry in "${tables[@]}"; do
      IFS='|' read -r table _ column label <<<"$entry"
      echo "INSERT INTO before_rows $(snapshot_sql "$table" "$column" "$label")"
    done
    echo "COMMIT;"
  } | sql "$database"
}
# Rows of a table whose bytes differ from their copy, or that lack one.
differing_sql() { # TABLE COLUMN LABEL
  printf "SELECT COUNT(*) FROM %s t FULL JOIN (SELECT * FROM before_rows WHERE tab = '%s') b ON b.label = %s
    WHERE b.label IS NULL OR t.RDB\$DB_KEY IS NULL OR CAST(t.\"%s\" AS BLOB SUB_TYPE BINARY) IS DISTINCT FROM b.bytes;\n" \
    "$1" "$(quoted_sql "$1")" "$3" "${2//\"/\"\"}"
}
same_as_copies() { # DATABASE [TABLE...]: the tables' bytes are their copies'
  local entry table column label ok=0
  for entry in "${tables[@]}"; do
    IFS='|' read -r table _ column label <<<"$entry"
    [ $# -lt 2 ] || [[ " ${*:2} " == *" $table "* ]] || continue
    n=$(value "$1" <<<"$(differing_sql "$table" "$column" "$label")")
    [ "$n" = 0 ] || { echo "$table: $n rows differ from the copy"; ok=1; }
  done
  return $ok
}

# The change, each table in its own transaction; the quoted one on a NONE
# connection, as isql connects by default.
change_all() {
  local entry table name column
  for entry in "${tables[@]}"; do
    IFS='|' read -r table name column _ <<<"$entry"
    charset=UTF8
    [[ $table != \"* ]] || charset=NONE
    charset=$charset sql "$database" <<<"SET LIST ON; EXECUTE PROCEDURE quelvar_repair_column('$(quoted_sql "$name")', '$(quoted_sql "$column")'); COMMIT;" ||
      return 1
  done
}
changes_what_was_listed() {
  local entry table column label ok=0 n
  for entry in "${tables[@]}"; do
    IFS='|' read -r table _ column label <<<"$entry"
    # The rows that differ from their copy are the plan's, each holding the
    # text the plan showed (a memo's first 2000 bytes; a CHAR padded).
    n=$(value "$database" <<SQL
SELECT COUNT(*) FROM (
  SELECT b.label FROM $table t JOIN (SELECT * FROM before_rows WHERE tab = '$(quoted_sql "$table")') b ON b.label = $label
    WHERE CAST(t."${column//\"/\"\"}" AS BLOB SUB_TYPE BINARY) IS DISTINCT FROM b.bytes) changed
  FULL JOIN (SELECT row_key, after_text FROM plan_rows WHERE tab = '$(quoted_sql "$table")' AND step = 'change') p
    ON p.row_key = changed.label
  LEFT JOIN $table t ON $label = p.row_key
  WHERE changed.label IS NULL OR p.row_key IS NULL
    OR TRIM(TRAILING FROM CAST(SUBSTRING(t."${column//\"/\"\"}" FROM 1 FOR 2000) AS VARCHAR(2000) CHARACTER SET OCTETS))
       IS DISTINCT FROM TRIM(TRAILING FROM CAST(p.after_text AS VARCHAR(2000) CHARACTER SET OCTETS));
SQL
)
    [ "$n" = 0 ] || { echo "$table: $n rows changed otherwise than the plan listed"; ok=1; }
  done
  # Where the form is known, the rows changed hold the engine's own
  # Windows-1250 text, and the rows it cannot decide were left.
  n=$(value "$database" <<'SQL'
SELECT COUNT(*) FROM customer c JOIN words w ON w.id = c.id JOIN plan_rows p ON p.tab = 'customer' AND p.row_key = c.id
WHERE p.step = 'change' AND CAST(c.name AS VARCHAR(240) CHARACTER SET OCTETS) IS DISTINCT FROM CAST(w.w AS VARCHAR(240) CHARACTER SET OCTETS);
SQL
)
  [ "$n" = 0 ] || { echo "customer: $n rows changed to another text than the engine's"; ok=1; }
  [ "$(value "$database" <<<"SELECT COUNT(*) FROM plan_rows WHERE tab = 'customer' AND step = 'change';")" -ge 8 ] ||
    { echo "customer: fewer than 8 rows changed"; ok=1; }
  return $ok
}
second_run_changes_nothing() {
  local entry table name column out ok=0
  for entry in "${tables[@]}"; do
    IFS='|' read -r table name column _ <<<"$entry"
    out=$(sql "$database" <<<"SET LIST ON; EXECUTE PROCEDURE quelvar_repair_column('$(quoted_sql "$name")', '$(quoted_sql "$column")'); COMMIT;")
    grep -q 'nothing to change: nothing was changed' <<<"$out" || { echo "$table:"; echo "$out"; ok=1; }
  done
  return $ok
}

backup_and_restore() {
  rm -f "$work/repaired.fbk" "$restored"
  gbak -b "$database" "$work/repaired.fbk" && gbak -c "$work/repaired.fbk" "$restored"
}
undo_sql() { # TABLE-ENTRY
  local name column
  IFS='|' read -r _ name column _ <<<"$1"
  echo "SET LIST ON; SET BLOB ALL; EXECUTE PROCEDURE quelvar_repair_undo_column('$(quoted_sql "$name")', '$(quoted_sql "$column")'); COMMIT;"
}
undo_restores_every_byte() {
  local entry
  for entry in "${tables[@]}"; do undo_sql "$entry" | sql "$database" || return 1; done
  same_as_copies "$database" &&
    [ "$(value "$database" <<<"SELECT COUNT(*) FROM quelvar_repair_undo;")" = 0 ]
}
# In the restored database: a row changed by hand first, which the undo
# names and leaves; the rows of the table without a key, which it refuses.
guest_bytes() { value_list "$1" <<<"SELECT CAST(name AS VARCHAR(240) CHARACTER SET OCTETS) FROM guest ORDER BY 1;"; }
value_list() { sql "$1" | sed 's/ *$//' | grep -v '^$'; }
undo_after_restore() {
  local entry table out ok=0 guest_before
  sql "$restored" <<<"UPDATE customer SET name = 'changed by hand' WHERE id = 2; COMMIT;" || return 1
  guest_before=$(guest_bytes "$restored")
  for entry in "${tables[@]}"; do
    table=$(field "$entry" 1)
    out=$(undo_sql "$entry" | sql "$restored") || return 1
    case $table in
      customer) grep -q "^2: changed since the repair" <<<"$out" || { echo "$out"; ok=1; } ;;
      guest) { grep -q "named by RDB\$DB_KEY in a database restored since" <<<"$out" &&
          grep -q " 0 rows restored" <<<"$out"; } || { echo "$out"; ok=1; } ;;
    esac
  done
  # The table without a key keeps the repaired bytes; the others are as
  # before the repair, but the row changed by hand.
  [ "$guest_before" = "$(guest_bytes "$restored")" ] || { echo "guest: changed by the undo after the restore"; ok=1; }
  sql "$restored" <<<"UPDATE customer SET name = (SELECT CAST(bytes AS VARCHAR(240) CHARACTER SET OCTETS) FROM before_rows WHERE tab = 'customer' AND label = '2') WHERE id = 2; COMMIT;" &&
    same_as_copies "$restored" customer line_item '"Mixed ""Quoted"" Table"' memo_notes || ok=1
  return $ok
}

# Firebird 6.0: a table of a schema of its own, beside one of the same name
# in PUBLIC, is found by the schema named, repaired and undone; PUBLIC's is
# left alone.
in_a_schema() {
  firebird_can schemas || { echo "no schemas before 6.0"; return 0; }
  local db=$work/schemas.fdb
  new_database "$db" "$declaration" && sql "$db" <"$repair_script" >/dev/null && sql "$db" <<'SQL' || return 1
CREATE SCHEMA sales;
COMMIT;
CREATE TABLE sales.customer (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(60) CHARACTER SET NONE);
CREATE TABLE public.customer (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(60) CHARACTER SET NONE);
COMMIT;
INSERT INTO sales.customer VALUES (1, cs_convert(CAST(_UTF8 'Příliš žluťoučký kůň úpěl ďábelské ódy' AS VARCHAR(60) CHARACTER SET WIN1250), 4, 6));
INSERT INTO public.customer SELECT id, name FROM sales.customer;
COMMIT;
SQL
  local before plan change after undone
  before=$(value "$db" <<<"SELECT CAST(name AS VARCHAR(60) CHARACTER SET OCTETS) FROM sales.customer;")
  plan=$(sql "$db" <<<"SELECT step, row_key FROM quelvar_repair_plan('CUSTOMER', 'NAME', 'SALES') WHERE step = 'change';")
  grep -q "change" <<<"$plan" || { echo "the dry run lists no change in SALES:"; echo "$plan"; return 1; }
  change=$(sql "$db" <<<"EXECUTE PROCEDURE quelvar_repair_column('CUSTOMER', 'NAME', 'SALES'); COMMIT;")
  grep -q "1 changed" <<<"$change" || { echo "$change"; return 1; }
  after=$(sql "$db" <<<"SELECT CAST(name AS VARCHAR(60) CHARACTER SET WIN1250) FROM sales.customer;")
  grep -qF "Příliš žluťoučký kůň úpěl ďábelské ódy" <<<"$after" ||
    { echo "SALES.CUSTOMER after the change:"; echo "$after"; return 1; }
  [ "$(value "$db" <<<"SELECT CAST(name AS VARCHAR(60) CHARACTER SET OCTETS) FROM public.customer;")" = "$before" ] ||
    { echo "PUBLIC.CUSTOMER was changed"; return 1; }
  sql "$db" <<<"EXECUTE PROCEDURE quelvar_repair_undo_column('CUSTOMER', 'NAME', 'SALES'); COMMIT;" >/dev/null || return 1
  undone=$(value "$db" <<<"SELECT CAST(name AS VARCHAR(60) CHARACTER SET OCTETS) FROM sales.customer;")
  [ "$undone" = "$before" ] || { echo "the undo left $undone, not $before"; return 1; }
}

echo "quelvar_repair.sql in SQL, declared by $declaration"
rm -rf "$work" && mkdir -p "$work" || exit 1
check setup firebird_env_setup "$work/firebird" "$modules" "$udr_modules"
check "the tables of mixed rows" fixture
check "the script runs, and runs again" install_script
check engine firebird_engine_check "$database" embedded
check "the mix is detect::mix_of_counts's" mix_matches
check "refusals, each with its reason" refusals
check "a database of dialect 1 is refused" dialect_1_refused
check "a name with SQL in it is refused, not run" names_with_sql
check "the column's mix decides short names that cs_repair leaves" mix_decides
check "a table of a schema of its own (6.0)" in_a_schema
check "the copies of the tables' bytes" keep_copies
check "the dry run changes no byte" dry_run_changes_nothing
check "the change" change_all
check "the change changes the rows the dry run listed, to its text, and no other" changes_what_was_listed
check "a second run changes nothing and says so" second_run_changes_nothing
check "gbak -b and gbak -c of the repaired database" backup_and_restore
check "the undo puts back every byte, and empties the undo table" undo_restores_every_byte
check "after the restore, the undo puts back the keyed rows, names a row changed since, refuses RDB\$DB_KEY" undo_after_restore
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
