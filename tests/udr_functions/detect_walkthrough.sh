#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the repair by hand of docs/repair.md as written, on a table of
# Czech names stored in all six codes, as UTF-8 bytes and in ISO 8859-2
# itself (by the engine's own transliteration), in embedded Firebird (the private root
# must be set up, see tests/udr_functions/detect.sh):
# - the backup command of step 1 makes a backup that restores to the mixed
#   table;
# - the SQL of steps 2 to 6, in one isql session opened by the command of
#   step 2, runs without an error and leaves every row in Windows-1250, with
#   a record of each row changed, and the rows with a NUL byte whole; a
#   second repair would change nothing;
# - the SQL of "Undoing the repair" brings the stored bytes back.
#
#   tests/udr_functions/detect_walkthrough.sh WORK_DIR DECLARATION_SCRIPT
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: $0 WORK_DIR DECLARATION_SCRIPT" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
doc=$root/docs/repair.md
source "$root/tests/support/isql.sh"
work=$1
declaration=$2
database=$work/walkthrough.fdb
backup=$work/before-repair.fbk
rm -rf "$work" && mkdir -p "$work" || exit 1

# The blocks indented by INDENT spaces in the section under HEADING.
blocks() { # HEADING INDENT
  awk -v heading="$1" -v indent="$2" '
    BEGIN { pad = substr("            ", 1, indent) }
    $0 == heading { inside = 1; next }
    inside && /^#/ { inside = 0 }
    inside && substr($0, 1, indent) == pad && length($0) > indent { print substr($0, indent + 1) }' "$doc"
}
steps=$(blocks "## Repairing a table by hand with \`cs_repair\`" 7)
undo=$(blocks "## Undoing a repair by hand" 4)
{ [ -n "$steps" ] && [ -n "$undo" ]; } || { echo "no walk-through found in $doc" >&2; exit 1; }
# The documented commands, on this test's database and backup.
for_here() { sed -e "s|localhost:/path/to/db.fdb|$database|g" -e "s|/path/to/db-before-repair.fbk|$backup|g"; }
backup_command=$(grep '^gbak ' <<<"$steps" | for_here)
session_command=$(grep '^isql-fb ' <<<"$steps" | for_here)
sql=$(grep -v -e '^gbak ' -e '^isql-fb ' <<<"$steps")
{ [ -n "$backup_command" ] && [ -n "$session_command" ]; } || { echo "walk-through lacks gbak or isql-fb" >&2; exit 1; }

isql_options=(-b) # -ch UTF8 unless told otherwise
value() { isql -ch UTF8 "$1" | awk 'NF { v = $NF } END { print v }'; } # DATABASE <<< SELECT of one value

new_database "$database" "$declaration" || exit 1
# Each name in Windows-1250 and what it is stored in: the code cs_detect
# answers for it (10 UTF-8 bytes, 9 ISO 8859-2 itself), 4 where the repair
# leaves it; code 1 without '-' or '+', which that code cannot give back.
isql -ch UTF8 "$database" <<'SQL' || exit 1
CREATE TABLE customer (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(80) CHARACTER SET WIN1250);
CREATE TABLE walkthrough_expected (id INTEGER NOT NULL PRIMARY KEY, code INTEGER NOT NULL,
                                   name VARCHAR(80) CHARACTER SET WIN1250);
CREATE TABLE walkthrough_stored (id INTEGER NOT NULL PRIMARY KEY, bytes VARCHAR(80) CHARACTER SET OCTETS);
COMMIT;
INSERT INTO walkthrough_expected VALUES (1, 4, 'Příliš žluťoučký kůň úpěl ďábelské ódy');
INSERT INTO walkthrough_expected VALUES (2, 4, 'Nová čítanka pro třetí ročník');
INSERT INTO walkthrough_expected VALUES (3, 4, 'Petr Svoboda, Brno');
INSERT INTO walkthrough_expected VALUES (4, 4, 'Dvořákova síň Rudolfina');
INSERT INTO walkthrough_expected VALUES (5, 7, 'Šťastné a veselé Vánoce');
INSERT INTO walkthrough_expected VALUES (6, 6, 'Jiří Novák, účetní');
INSERT INTO walkthrough_expected VALUES (7, 5, 'Křížová 12, Ústí nad Labem');
INSERT INTO walkthrough_expected VALUES (8, 1, 'Zelená louka, Hradec Králové');
INSERT INTO walkthrough_expected VALUES (9, 2, 'Čeněk Šlégr, herec');
INSERT INTO walkthrough_expected VALUES (10, 6, 'Řeka Vltava teče přes Prahu');
INSERT INTO walkthrough_expected VALUES (11, 5, 'Kočka leží na gauči');
INSERT INTO walkthrough_expected VALUES (12, 4, 'Jan Dvořák, vedoucí údržby');
/* Dvořák, a NUL and a CP852 sentence: the functions see the text up to the
   NUL, Windows-1250, and the repair must leave all 45 bytes. */
INSERT INTO walkthrough_expected VALUES (13, 4, CAST(x'44766ff8e16b00' || cs_convert(CAST('Příliš žluťoučký kůň úpěl ďábelské ódy'
  AS VARCHAR(80) CHARACTER SET WIN1250), 4, 6) AS VARCHAR(80) CHARACTER SET WIN1250));
/* Dvořák in CP852, a NUL and more: read as 6, but the repair would cut it at
   the NUL, so step 4 leaves it (hence 4 here: stored as it is, not repaired). */
INSERT INTO walkthrough_expected VALUES (14, 4, CAST(cs_convert(CAST('Dvořák' AS VARCHAR(80) CHARACTER SET WIN1250), 4, 6)
  || x'00' || CAST('Příliš žluťoučký kůň' AS VARCHAR(80) CHARACTER SET WIN1250) AS VARCHAR(80) CHARACTER SET WIN1250));
INSERT INTO walkthrough_expected VALUES (15, 10, 'Žluťoučký kůň, Ústí nad Labem');
INSERT INTO walkthrough_expected VALUES (16, 9, 'Muže a ženy, Plzeň');
INSERT INTO walkthrough_expected VALUES (17, 10, '„Grüß Gott“ – Müller, Šťáva');
INSERT INTO walkthrough_expected VALUES (18, 7, 'Šťastná cesta');
INSERT INTO customer SELECT id, IIF(code = 4, name, IIF(code = 10,
    CAST(CAST(CAST(name AS VARCHAR(80) CHARACTER SET UTF8) AS VARCHAR(240) CHARACTER SET OCTETS) AS VARCHAR(240) CHARACTER SET NONE),
    IIF(code IN (7, 9),
        CAST(CAST(CAST(name AS VARCHAR(80) CHARACTER SET ISO8859_2) AS VARCHAR(80) CHARACTER SET OCTETS) AS VARCHAR(80) CHARACTER SET NONE),
        cs_convert(name, 4, code))))
  FROM walkthrough_expected;
INSERT INTO walkthrough_stored SELECT id, name FROM customer;
COMMIT;
SQL

echo "--- step 1: $backup_command"
bash -c "$backup_command" || exit 1
echo "--- steps 2 to 6 through: $session_command"
bash -c "$session_command" <<<"$sql" >"$work/session.out" 2>&1
cat "$work/session.out"
! grep -q 'Statement failed' "$work/session.out" || { echo "a statement of the walk-through failed" >&2; exit 1; }

status=0
expect() { # WHAT WANTED GOT
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: wanted $2, got $3"; status=1; fi
}
expect "rows in Windows-1250 after the repair" 0 "$(value "$database" <<'SQL'
SELECT COUNT(*) FROM customer c JOIN walkthrough_expected e ON e.id = c.id
WHERE CAST(c.name AS VARCHAR(80) CHARACTER SET OCTETS) IS DISTINCT FROM CAST(e.name AS VARCHAR(80) CHARACTER SET OCTETS);
SQL
)"
expect "rows recorded, with their codes" 0 "$(value "$database" <<'SQL'
SELECT (SELECT COUNT(*) FROM walkthrough_expected WHERE code <> 4) - (SELECT COUNT(*) FROM customer_repair r
  JOIN walkthrough_expected e ON e.id = r.id AND e.code = r.code) FROM rdb$database;
SQL
)"
expect "a second repair changes nothing" 0 "$(value "$database" <<'SQL'
SELECT COUNT(*) FROM customer
WHERE CAST(cs_repair(name) AS VARCHAR(80) CHARACTER SET OCTETS) <> CAST(name AS VARCHAR(80) CHARACTER SET OCTETS);
SQL
)"
rm -f "$work/restored.fdb"
gbak -c "$backup" "$work/restored.fdb" || exit 1
expect "the backup holds the stored bytes" 0 "$(value "$work/restored.fdb" <<'SQL'
SELECT COUNT(*) FROM customer c JOIN walkthrough_stored s ON s.id = c.id
WHERE CAST(c.name AS VARCHAR(80) CHARACTER SET OCTETS) IS DISTINCT FROM s.bytes;
SQL
)"
isql -ch UTF8 "$database" <<<"$undo" || exit 1
expect "the undo brings the stored bytes back" 0 "$(value "$database" <<'SQL'
SELECT COUNT(*) FROM customer c JOIN walkthrough_stored s ON s.id = c.id
WHERE CAST(c.name AS VARCHAR(80) CHARACTER SET OCTETS) IS DISTINCT FROM s.bytes;
SQL
)"
exit "$status"
