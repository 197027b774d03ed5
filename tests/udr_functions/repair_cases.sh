#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cs_repair in SQL against iconv and against the engine's own
# transliteration: text with Czech letters and with ä, ö, ü, ß, „ “ – —
# stored as UTF-8, CP852 and ISO 8859-2 (each as much as it holds), as
# Kamenický and codes 1 and 2 (by cs_convert), and in columns the engine
# filled itself; the values it leaves alone; NULL, '', the declared length;
# and cs_detect's answer for UTF-8, from which the old repair
# cs_convert(s, cs_detect(s), 4) leaves the value as it is. Every line of
# the output must say "right".
#
#   tests/udr_functions/repair_cases.sh DATABASE   (declared by quelvar_udr.sql)
set -euo pipefail
database=$1
hex() { od -An -tx1 -v | tr -d ' \n'; }
# The UTF-8 text in CHARSET, in hex; nothing where CHARSET cannot hold it.
stored() {
  local bytes
  bytes=$(printf '%s' "$2" | iconv -f UTF-8 -t "$1" 2>/dev/null | hex) || return 0  # pipefail: iconv refused
  printf '%s' "$bytes"
}

# shellcheck disable=SC1111  # the quotes are text to repair
texts=(
  "Příliš žluťoučký kůň úpěl ďábelské ódy, ať se Ťapka s Ďurou ráno diví"
  "Muže a ženy"
  "Škoda, že „Grüß Gott“ – řekl – nestačí: ä, ö, ü — a žádné č"
  "ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY"
  "Grüß dich, Müller: ä, ö, ü, ß a žluťoučký kůň"
)

sql() {
  echo "SET HEADING OFF;"
  local i=0 text win form value
  for text in "${texts[@]}"; do
    i=$((i + 1))
    win=$(stored WINDOWS-1250 "$text")
    for form in UTF-8 CP852 ISO-8859-2; do
      value=$(stored "$form" "$text")
      [ -n "$value" ] || continue
      echo "SELECT 'text $i from $form: ' || IIF(cs_repair(x'$value') = x'$win', 'right',
        IIF(cs_repair(x'$value') = x'$value', 'left', 'wrong')) FROM rdb\$database;"
    done
    # Only where the code gives the text back (code 1 writes Á as '-').
    for code in 1 2 5; do
      echo "SELECT 'text $i from code $code: ' || IIF(cs_convert(cs_convert(x'$win', 4, $code), $code, 4) <> x'$win',
        'right (the code cannot hold it)', IIF(cs_repair(cs_convert(x'$win', 4, $code)) = x'$win', 'right', 'wrong'))
        FROM rdb\$database;"
    done
    echo "SELECT 'text $i in Windows-1250: ' || IIF(cs_repair(x'$win') = x'$win', 'right', 'wrong') FROM rdb\$database;"
    value=$(stored UTF-8 "$text")
    echo "SELECT 'text $i in UTF-8 detected: ' || IIF(cs_detect(x'$value') = 10 AND cs_convert(x'$value', cs_detect(x'$value'), 4) = x'$value', 'right', 'wrong') FROM rdb\$database;"
  done
  # Left alone: a character Windows-1250 lacks, box drawing in CP852.
  value=$(stored UTF-8 "žluťoučký kůň → vpravo")
  echo "SELECT 'arrow in UTF-8 left alone: ' || IIF(cs_repair(x'$value') = x'$value', 'right', 'wrong') FROM rdb\$database;"
  value=$(stored CP852 "žluťoučký kůň ╔═╗")
  echo "SELECT 'box drawing in CP852 left alone: ' || IIF(cs_repair(x'$value') = x'$value', 'right', 'wrong') FROM rdb\$database;"
  cat <<'SQL'
SELECT 'NULL: ' || IIF(cs_repair(NULL) IS NULL, 'right', 'wrong') FROM rdb$database;
SELECT 'empty: ' || IIF(cs_repair('') = '', 'right', 'wrong') FROM rdb$database;
/* The engine's own transliteration into each column, and UTF-8 bytes in a
   NONE column as a UTF-8 client writes them there. */
CREATE TABLE latin (w VARCHAR(100) CHARACTER SET WIN1250, d VARCHAR(100) CHARACTER SET DOS852,
                    i VARCHAR(100) CHARACTER SET ISO8859_2, u VARCHAR(300) CHARACTER SET NONE);
COMMIT;
INSERT INTO latin VALUES ('Příliš žluťoučký kůň úpěl ďábelské ódy', 'Příliš žluťoučký kůň úpěl ďábelské ódy',
                          'Příliš žluťoučký kůň úpěl ďábelské ódy',
                          CAST(CAST('Příliš žluťoučký kůň úpěl ďábelské ódy' AS VARCHAR(100) CHARACTER SET UTF8)
                               AS VARCHAR(300) CHARACTER SET OCTETS));
SELECT 'DOS852 column: ' || IIF(cs_repair(d) = CAST(w AS VARCHAR(100) CHARACTER SET OCTETS), 'right', 'wrong') FROM latin;
SELECT 'ISO8859_2 column: ' || IIF(cs_repair(i) = CAST(w AS VARCHAR(100) CHARACTER SET OCTETS), 'right', 'wrong') FROM latin;
SELECT 'UTF-8 bytes in a NONE column: ' || IIF(cs_repair(u) = CAST(w AS VARCHAR(100) CHARACTER SET OCTETS), 'right', 'wrong') FROM latin;
SELECT 'WIN1250 column: ' || IIF(cs_repair(w) = CAST(w AS VARCHAR(100) CHARACTER SET OCTETS), 'right', 'wrong') FROM latin;
/* The declared length, 2000 bytes, the telling word (žluťoučký in CP852) at its very end. */
SELECT 'declared length: ' || IIF(cs_repair(v) = CAST(RPAD(CAST('' AS VARCHAR(1) CHARACTER SET NONE), 1991) || x'9e6c759d6f75e86bfd' AS VARCHAR(2000) CHARACTER SET NONE), 'right', 'wrong')
FROM (SELECT CAST(RPAD(CAST('' AS VARCHAR(1) CHARACTER SET NONE), 1991) || cs_convert(x'9e6c759d6f75e86bfd', 4, 6)
              AS VARCHAR(2000) CHARACTER SET NONE) v
      FROM rdb$database);
SQL
}

output=$(sql | isql-fb -q -b -ch UTF8 "$database" 2>&1) || { echo "$output"; exit 1; }
lines=$(grep -c ': ' <<<"$output" || true)
echo "$output" | grep -v '^$'
# Left as it is only where nothing decides it: capitals alone, in ISO 8859-2,
# read as that code page (Ť at 0xAB) or as the letter table's code 7 score
# too close together.
left_unexpected=$(grep ': left' <<<"$output" | grep -v '^text 4 from ISO-8859-2: left' || true)
if grep -q ': wrong' <<<"$output" || [ -n "$left_unexpected" ] || [ "$lines" -lt 45 ]; then
  echo "FAIL: a repair above is wrong (or lines are missing)"
  exit 1
fi
