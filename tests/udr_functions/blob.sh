#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The functions over memo columns (the _blob functions) in embedded
# Firebird, declared by a declaration script. The SQL cases, each a ctest
# test of its own (tests/support/sql_case.sh):
# - equal to their VARCHAR twins on values up to 2000 bytes, every byte
#   value, every code, 0x00 inside; NULL, empty; WIN1250, DOS852, ISO8859_2
#   columns and a UTF8 one cast; cs_detect_blob's prefix; an UPDATE over a
#   whole table against the engine's own transliteration; cs_repair_blob
#   beside cs_repair on Czech text in every form it repairs, and on memos
#   past the 64 KiB it decides by (blob_cases.sql);
# - declarations of other shapes refused at CREATE (blob_refused.sql);
# - what the engine allows in expression indexes (blob_indexes.sql, its
#   errors in 3.0's words by blob_indexes.sed).
# This suite:
# - a WIN1250 memo's bytes as stored, under every connection character set,
#   in the database the case blob_cases left;
# - segmented blobs of segments of 1 byte to 65535 bytes and stream blobs,
#   of sizes around the module's buffer and the engine's largest segment
#   and of 3 MiB, against the reference model, cs_repair_blob's UTF-8 and
#   CP852 memos against iconv; a statement cancelled while
#   a 16 MiB memo is read (quelvar_blob_client);
# - the memo search and repair of docs/memo-columns.md, as written (blob_readme.sql);
# - the drop script removes them with the rest.
#
#   tests/udr_functions/blob.sh BUILD_DIR DECLARATION_SCRIPT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/declaration_suite_args.sh" "$@"
work=$build/udr-blob
client=$build/tests/udr_functions/quelvar_blob_client
source "$root/tests/support/isql.sh"

check_log_lines=60
source "$root/tests/support/checks.sh"

# The database of the case blob_cases (tests/support/sql_case.sh).
cases_database=$build/sql-cases/blob_cases/blob_cases.fdb

client() { # MODE
  new_database "$work/client_$1.fdb" "$declaration" >/dev/null &&
    echo "CREATE TABLE quelvar_memo (id INTEGER PRIMARY KEY, b BLOB SUB_TYPE TEXT CHARACTER SET NONE); COMMIT;" |
    isql -b "$work/client_$1.fdb" &&
    timeout 600 "$client" "$work/client_$1.fdb" "$1"
}

# A WIN1250 memo reaches the module as stored under every connection
# character set: read without parameters, the engine would transliterate
# it into the connection's (UTF-8 bytes on a UTF8 connection).
connections() {
  local charset out
  [ -f "$cases_database" ] || { echo "no $cases_database: run the case blob_cases first"; return 1; }
  for charset in NONE WIN1250 ISO8859_2 DOS852 UTF8; do
    out=$(isql -ch "$charset" "$cases_database" <<<"SET HEADING OFF;
      SELECT cs_detect_blob(w), OCTET_LENGTH(cs_out_blob(w)), OCTET_LENGTH(w) FROM quelvar_czech;" | tidy | xargs)
    [ "$out" = "4 58 58" ] || { echo "$charset: $out"; return 1; }
  done
}

# The statements of docs/memo-columns.md, each found there word for word, then run: the
# search finds the memos stored in Windows-1250 (and the ISO 8859-2 one,
# whose letters of Dvořák have the same bytes), after the repair all six,
# the UTF-8 one among them.
readme_search="SELECT id FROM orders WHERE cs_out_upper_blob(notes) LIKE '%DVORAK%';"
readme_count="SELECT cs_detect_blob(notes), COUNT(*) FROM orders GROUP BY 1;"
readme_repair="UPDATE orders SET notes = cs_repair_blob(notes) WHERE cs_detect_blob(notes) <> 4;"
readme() {
  local statement
  for statement in "$readme_search" "$readme_count" "$readme_repair"; do
    input_has -F -x "    $statement" <"$root/docs/memo-columns.md" || { echo "not in docs/memo-columns.md: $statement"; return 1; }
  done
  new_database "$work/readme.fdb" "$declaration" >/dev/null && isql -b -ch UTF8 -i "$here/blob_readme.sql" "$work/readme.fdb" || return 1
  diff -u - <(isql -ch UTF8 "$work/readme.fdb" 2>&1 <<SQL | tidy
SET HEADING OFF;
$readme_search
$readme_count
$readme_repair
COMMIT;
$readme_search
$readme_count
SELECT CAST(SUBSTRING(notes FROM 1 FOR 60) AS VARCHAR(60) CHARACTER SET WIN1250) FROM orders WHERE id <> 6 ORDER BY id;
SQL
  ) <<'EXPECTED'
           1
           4
           6
             4                     4
             5                     1
             6                     1
            10                     1
           1
           2
           3
           4
           6
           7
             4                     7
Zákazník Antonín Dvořák, dodáno včas.
Zákazník Antonín Dvořák, vráceno zboží.
Zákazník Antonín Dvořák, čeká na dobírku.
Zákazník Antonín Dvořák, účet zaplacen.
Zákaznice Božena Němcová, dodáno včas.
Zákazník Antonín Dvořák, zaplaceno kartou.
EXPECTED
}

# quelvar_udr_drop.sql takes the _blob functions with the others.
dropped() {
  local drop=${declaration%.sql}_drop.sql
  new_database "$work/drop.fdb" "$declaration" >/dev/null && isql -b -i "$drop" "$work/drop.fdb" &&
    diff -u <(echo 0) <(echo "SET HEADING OFF; SELECT COUNT(*) FROM rdb\$functions WHERE rdb\$function_name STARTING WITH 'CS_';" |
      isql "$work/drop.fdb" | tidy | tr -d ' ')
}

echo "The functions over memo columns in SQL, declared by $declaration"
rm -rf "$work" && mkdir -p "$work" || exit 1
check setup firebird_env_setup "$work/firebird" "$modules" "$udr_modules"
check connections connections
check segments client segments
check engine firebird_engine_check "$work/client_segments.fdb" embedded
check cancel client cancel
check readme readme
check dropped dropped
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
