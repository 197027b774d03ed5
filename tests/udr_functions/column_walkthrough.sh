#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the column repair of docs/repair.md ("Repairing a column, step by
# step", "Undoing the repair") and of docs/memo-columns.md ("Repairing a
# memo column") as written, in embedded Firebird (the private root must be
# set up, see tests/udr_functions/detect.sh), on a table of Czech names and
# a table of memos stored in several forms:
# - the backup command makes a backup that restores to the mixed tables;
# - the command that makes the procedures runs, the statements of the
#   steps run in one isql session opened by the documented command without
#   an error, the check of step 5 says there is nothing left to change, and
#   each row changed holds its Windows-1250 text;
# - the undo puts every stored byte back.
# NAME_CHARSET (WIN1250 unless given) is the character set of the names'
# column: in a NONE one, step 5 must still show the names as text on its
# UTF8 connection.
#
#   tests/udr_functions/column_walkthrough.sh WORK_DIR DECLARATION_SCRIPT REPAIR_SCRIPT
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: $0 WORK_DIR DECLARATION_SCRIPT REPAIR_SCRIPT" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/support/isql.sh"
work=$1
declaration=$2
repair_script=$3
database=$work/walkthrough.fdb
backup=$work/before-repair.fbk
rm -rf "$work" && mkdir -p "$work" || exit 1

# The code blocks of the section under HEADING of DOC, indented by INDENT,
# each ended by a line "--".
blocks() { # DOC HEADING INDENT
  awk -v heading="$2" -v indent="$3" '
    BEGIN { pad = substr("            ", 1, indent) }
    $0 == heading { inside = 1; next }
    inside && /^#/ { inside = 0 }
    !inside { next }
    substr($0, 1, indent) == pad && length($0) > indent { print substr($0, indent + 1); open = 1; next }
    open && $0 != "" { print "--"; open = 0 }
    END { if (open) print "--" }' "$1"
}
block() { awk -v n="$1" '$0 == "--" { i++; next } i == n - 1'; } # N < BLOCKS
for_here() {
  sed -e "s|localhost:/path/to/db.fdb|$database|g" -e "s|/path/to/db-before-repair.fbk|$backup|g" \
    -e "s|/usr/share/quelvar_udf/quelvar_repair.sql|$repair_script|g"
}

steps=$(blocks "$root/docs/repair.md" "## Repairing a column, step by step" 7)
undo=$(blocks "$root/docs/repair.md" "## Undoing the repair" 4)
memo=$(blocks "$root/docs/memo-columns.md" "## Repairing a memo column" 4)
backup_command=$(block 1 <<<"$steps" | for_here)
script_command=$(block 2 <<<"$steps" | for_here)
session_command=$(block 3 <<<"$steps" | for_here)
session_sql=$(awk -v n=3 '$0 == "--" { i++; next } i >= n' <<<"$steps")
# The memo's backup, taken once the names are repaired, goes to a file of
# its own.
memo_backup=$(block 1 <<<"$memo" | sed "s|/path/to/db-before-repair.fbk|$work/memos-before-repair.fbk|" | for_here)
memo_sql=$(block 2 <<<"$memo")
memo_undo=$(block 3 <<<"$memo")
for part in "$backup_command" "$script_command" "$session_command" "$session_sql" "$undo" "$memo_backup" "$memo_sql" "$memo_undo"; do
  [ -n "$part" ] || { echo "a part of the walk-through is missing from docs/repair.md or docs/memo-columns.md" >&2; exit 1; }
done
[[ $backup_command == gbak\ * && "$(block 1 <<<"$memo")" == "$(block 1 <<<"$steps")" && $script_command == isql-fb\ * &&
   $session_command == isql-fb\ * ]] || { echo "the walk-through's commands are not where they were" >&2; exit 1; }

isql_options=(-b)
value() { isql -ch UTF8 "$1" | awk 'NF { v = $NF } END { print v }'; } # DATABASE <<< SELECT of one value

new_database "$database" "$declaration" || exit 1
# Each name in Windows-1250 and the form it is stored in; the stored bytes
# kept apart, the backup and the undo are held to them.
sed "s/@NAME_CHARSET@/${NAME_CHARSET:-WIN1250}/" <<'SQL' | isql -ch UTF8 "$database" || exit 1
CREATE TABLE customer (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(80) CHARACTER SET @NAME_CHARSET@);
CREATE TABLE orders (id INTEGER NOT NULL PRIMARY KEY, notes BLOB SUB_TYPE TEXT CHARACTER SET WIN1250);
CREATE TABLE expected (id INTEGER NOT NULL PRIMARY KEY, form VARCHAR(10), name VARCHAR(80) CHARACTER SET WIN1250);
CREATE TABLE in_dos852 (id INTEGER NOT NULL PRIMARY KEY, d VARCHAR(80) CHARACTER SET DOS852);
CREATE TABLE stored (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(240) CHARACTER SET OCTETS,
                     notes BLOB SUB_TYPE BINARY);
COMMIT;
INSERT INTO expected VALUES (1, 'win1250', 'Příliš žluťoučký kůň úpěl ďábelské ódy');
INSERT INTO expected VALUES (2, 'dos852', 'Nová čítanka pro třetí ročník');
INSERT INTO expected VALUES (3, 'utf8', 'Dvořákova síň Rudolfina');
INSERT INTO expected VALUES (4, 'dos852', 'Jiří Novák, účetní');
INSERT INTO expected VALUES (5, '5', 'Křížová 12, Ústí nad Labem');
INSERT INTO expected VALUES (6, 'win1250', 'Petr Svoboda, Brno');
INSERT INTO expected VALUES (7, 'utf8', 'Žena s dítětem');
INSERT INTO expected VALUES (8, 'dos852', 'Dědeček řeže dříví');
INSERT INTO expected VALUES (9, 'win1250', 'Šťastné a veselé Vánoce');
INSERT INTO in_dos852 SELECT id, name FROM expected WHERE form = 'dos852';
INSERT INTO customer SELECT e.id, CASE e.form
    WHEN 'dos852' THEN (SELECT CAST(CAST(d AS VARCHAR(80) CHARACTER SET OCTETS) AS VARCHAR(80) CHARACTER SET NONE)
                        FROM in_dos852 x WHERE x.id = e.id)
    WHEN 'utf8' THEN CAST(CAST(CAST(e.name AS VARCHAR(80) CHARACTER SET UTF8) AS VARCHAR(80) CHARACTER SET OCTETS)
                          AS VARCHAR(80) CHARACTER SET NONE)
    WHEN 'win1250' THEN e.name
    ELSE cs_convert(e.name, 4, CAST(e.form AS INTEGER)) END
  FROM expected e;
INSERT INTO orders SELECT id, name FROM customer;
INSERT INTO stored SELECT c.id, c.name, o.notes FROM customer c JOIN orders o ON o.id = c.id;
COMMIT;
SQL
# Rows that hold other bytes than stored ones (TABLE COLUMN TYPE).
differ() { printf 'SELECT COUNT(*) FROM %s t JOIN stored s ON s.id = t.id WHERE CAST(t.%s AS %s) IS DISTINCT FROM s.%s;\n' "$1" "$2" "$3" "$2"; }

status=0
expect() { # WHAT WANTED GOT
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: wanted $2, got $3"; status=1; fi
}
echo "--- the backup: $backup_command"
bash -c "$backup_command" || exit 1
echo "--- the procedures: $script_command"
bash -c "$script_command" || exit 1
echo "--- steps 3 to 6 through: $session_command"
bash -c "$session_command" <<<"$session_sql" >"$work/session.out" 2>&1
cat "$work/session.out"
! grep -q 'Statement failed' "$work/session.out" || { echo "a statement of the walk-through failed" >&2; exit 1; }
expect "the check of step 5 finds nothing left to change" 1 \
  "$(grep -c 'quelvar_repair_plan: CUSTOMER.NAME: .* nothing to change, ' "$work/session.out")"
expect "each row changed holds its Windows-1250 text" 0 "$(value "$database" <<'SQL'
SELECT COUNT(*) FROM customer c JOIN expected e ON e.id = c.id JOIN stored s ON s.id = c.id
WHERE CAST(c.name AS VARCHAR(80) CHARACTER SET OCTETS) <> s.name
  AND CAST(c.name AS VARCHAR(80) CHARACTER SET OCTETS) <> CAST(e.name AS VARCHAR(80) CHARACTER SET OCTETS);
SQL
)"
expect "rows changed" 6 "$(value "$database" <<<"$(differ customer name 'VARCHAR(80) CHARACTER SET OCTETS')")"
expect "step 5 shows a repaired name as its text" 1 "$(grep -cE '^NAME +Nová čítanka pro třetí ročník$' "$work/session.out")"

echo "--- the memos, through: $session_command"
bash -c "$memo_backup" || exit 1
bash -c "$session_command" <<<"$memo_sql" >"$work/memo.out" 2>&1
cat "$work/memo.out"
! grep -q 'Statement failed' "$work/memo.out" || { echo "a statement of the memo walk-through failed" >&2; exit 1; }
expect "memos changed, as the names" "$(value "$database" <<<"$(differ customer name 'VARCHAR(80) CHARACTER SET OCTETS')")" \
  "$(value "$database" <<<"$(differ orders notes 'BLOB SUB_TYPE BINARY')")"

rm -f "$work/restored.fdb"
gbak -c "$backup" "$work/restored.fdb" || exit 1
expect "the backup holds the stored bytes" 0 "$(value "$work/restored.fdb" <<<"$(differ customer name 'VARCHAR(80) CHARACTER SET OCTETS')")"

bash -c "$session_command" <<<"$undo" || exit 1
bash -c "$session_command" <<<"$memo_undo" || exit 1
expect "the undo brings the stored names back" 0 "$(value "$database" <<<"$(differ customer name 'VARCHAR(80) CHARACTER SET OCTETS')")"
expect "the undo brings the stored memos back" 0 "$(value "$database" <<<"$(differ orders notes 'BLOB SUB_TYPE BINARY')")"
exit "$status"
