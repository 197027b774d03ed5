#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's SQL examples, each exactly as the README writes it, run
# through a client library over the network on the connection character set
# the README gives it, checking what the application receives.
#
#   tests/examples/run.sh CLIENT DATABASE quelvar_udf|quelvar_udr
#
# CLIENT is quelvar_example_client; DATABASE a remote database in which the
# seven functions are declared by the script named last. ISC_USER and
# ISC_PASSWORD give the login.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
readme=$here/../../README.md
client=$1 database=$2 kind=$3
failed=0

# Runs SQL on a CHARSET connection and compares what the client prints with
# EXPECTED (text, or hex pairs when the case says hex). On a WIN1250 or NONE
# connection the application speaks Windows-1250: the statement goes out and
# text comes back in it.
example() { # NAME CHARSET text|hex EXPECTED SQL [PARAMETER...]
  local name=$1 charset=$2 form=$3 expected=$4 sql=$5 actual
  shift 5
  if ! grep -qF -- "$sql" "$readme"; then
    echo "  FAIL  $name: the README does not show: $sql"
    failed=1
    return
  fi
  local sent=$sql decode=(cat)
  if [ "$charset" != UTF8 ]; then
    sent=$(printf '%s' "$sql" | iconv -f UTF-8 -t WINDOWS-1250)
    decode=(iconv -f WINDOWS-1250 -t UTF-8)
  fi
  if [ "$form" = hex ]; then
    actual=$(QUELVAR_EXAMPLE_HEX=1 "$client" "$database" "$charset" "$sent" "$@" 2>&1)
  else
    actual=$("$client" "$database" "$charset" "$sent" "$@" 2>&1 | "${decode[@]}")
  fi
  if [ "$actual" = "$expected" ]; then
    echo "  ok    $name"
  else
    echo "  FAIL  $name: got '$actual', expected '$expected'"
    failed=1
  fi
}

setup() { "$client" "$database" UTF8 "$1" >/dev/null || { echo "  FAIL  setup: $1"; exit 1; }; }

# žluťoučký kůň in Windows-1250 and its plain form.
win1250_text=9E6C759D6F75E86BFD206BF9F2
plain_text=7A6C75746F75636B79206B756E

setup "RECREATE TABLE customers (name VARCHAR(100) CHARACTER SET WIN1250, name_852 VARCHAR(100) CHARACTER SET DOS852)"
setup "INSERT INTO customers VALUES ('Příliš žluťoučký kůň', 'Příliš žluťoučký kůň')"

# UTF8: every text parameter and literal names its character set, every
# result is cast to the character set it is in.
example "UTF8: a parameter" UTF8 text "zlutoucky kun" \
  "SELECT CAST(cs_out(CAST(? AS VARCHAR(200) CHARACTER SET WIN1250)) AS VARCHAR(200) CHARACTER SET WIN1250) FROM rdb\$database" \
  "žluťoučký kůň"
example "UTF8: a literal" UTF8 text "ŽLUŤOUČKÝ KŮŇ" \
  "SELECT CAST(cs_upper(CAST('žluťoučký kůň' AS VARCHAR(50) CHARACTER SET WIN1250)) AS VARCHAR(50) CHARACTER SET WIN1250) FROM rdb\$database"
example "UTF8: a WIN1250 column" UTF8 text "PRILIS ZLUTOUCKY KUN" \
  "SELECT CAST(cs_out_upper(name) AS VARCHAR(100) CHARACTER SET WIN1250) FROM customers"
example "UTF8: a DOS852 column" UTF8 text "Prilis zlutoucky kun" \
  "SELECT CAST(cs_out_def(name_852, 6) AS VARCHAR(100) CHARACTER SET DOS852) FROM customers"
example "UTF8: from one encoding to another" UTF8 text "Příliš žluťoučký kůň" \
  "SELECT CAST(cs_convert(name, 4, 6) AS VARCHAR(100) CHARACTER SET DOS852) FROM customers"
# Firebird's WIN1250 lacks five bytes: a UTF8 reader gets them as NUL.
example "UTF8: the five bytes WIN1250 lacks" UTF8 hex "00 00 00 00 00" \
  "SELECT CAST(cs_out(x'8183889098') AS VARCHAR(5) CHARACTER SET WIN1250) FROM rdb\$database"
# An introducer takes the literal's bytes as they are: UTF-8 bytes, read
# as Windows-1250 (C5 BE: Ĺ ľ, and ľ upper-cased is Ľ).
example "UTF8: an introduced literal goes wrong" UTF8 text "ĹĽLUĹĄOUÄŤKĂ˝" \
  "SELECT CAST(cs_upper(_WIN1250 'žluťoučký') AS VARCHAR(50) CHARACTER SET WIN1250) FROM rdb\$database"
# Without the character set, the parameter is UTF8 and cs_out strips the
# UTF-8 bytes as if they were Windows-1250 (C5 BE: Ĺ ľ, ľ becomes l).
example "UTF8: a parameter without its character set goes wrong" UTF8 text "ĹlluĹĄouÄTkĂ˝" \
  "SELECT CAST(cs_out(CAST(? AS VARCHAR(200))) AS VARCHAR(200) CHARACTER SET WIN1250) FROM rdb\$database" \
  "žluťoučký"

# WIN1250 and NONE: the application's text is Windows-1250 already, and the
# results' bytes are it too.
for charset in WIN1250 NONE; do
  example "$charset: a parameter" $charset hex "$(sed 's/../& /g; s/ $//' <<<"$plain_text")" \
    "SELECT cs_out(CAST(? AS VARCHAR(200))) FROM rdb\$database" "x:$win1250_text"
  example "$charset: a literal" $charset text "ŽLUŤOUČKÝ KŮŇ" \
    "SELECT cs_upper('žluťoučký kůň') FROM rdb\$database"
  example "$charset: a column" $charset text "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ" \
    "SELECT cs_upper(name) FROM customers"
  example "$charset: the five bytes WIN1250 lacks" $charset hex "81 83 88 90 98" \
    "SELECT cs_out(x'8183889098') FROM rdb\$database"
done
# NULL through a parameter. A bare one is described as the argument is
# declared: a legacy CSTRING ... NULL argument nullable, a UDR's (or any
# CREATE FUNCTION's) not nullable before Firebird 6.0, so that client
# libraries refuse to send NULL there; a cast one is nullable on both sets.
engine_major=$("$client" "$database" NONE "SELECT rdb\$get_context('SYSTEM', 'ENGINE_VERSION') FROM rdb\$database" | cut -d. -f1)
bare_described=nullable
[ "$kind" = quelvar_udf ] || [ "${engine_major:-0}" -ge 6 ] || bare_described="not nullable"
QUELVAR_EXAMPLE_DESCRIBE=1 example "a bare parameter is described $bare_described" NONE text "$bare_described" \
  "SELECT cs_out(?) FROM rdb\$database"
# A legacy code argument, by reference, is described not nullable too.
bare_code_described=$([ "$kind" = quelvar_udf ] && echo nullable || echo "$bare_described")$'\n'
bare_code_described+=$([ "$kind" = quelvar_udf ] && echo "not nullable" || echo "$bare_described")
QUELVAR_EXAMPLE_DESCRIBE=1 example "bare text and code parameters are described" NONE text "$bare_code_described" \
  "SELECT cs_out_def(?, ?) FROM rdb\$database"
QUELVAR_EXAMPLE_DESCRIBE=1 example "cast parameters are described nullable" NONE text $'nullable\nnullable' \
  "SELECT cs_out_def(CAST(? AS VARCHAR(200)), CAST(? AS INTEGER)) FROM rdb\$database"
example "NULL through a cast parameter gives NULL" NONE text NULL \
  "SELECT cs_out(CAST(? AS VARCHAR(200))) FROM rdb\$database" null:
example "a NULL code through a cast parameter means 8" NONE hex "$(sed 's/../& /g; s/ $//' <<<"$win1250_text")" \
  "SELECT cs_out_def(CAST(? AS VARCHAR(200)), CAST(? AS INTEGER)) FROM rdb\$database" "x:$win1250_text" null:
# A bare parameter takes the argument's declared type: for the legacy
# CSTRING(32765) a CHAR(32765), which the value fills with blanks.
if [ "$kind" = quelvar_udf ]; then
  example "NONE: a bare parameter is padded" NONE text 32765 "SELECT OCTET_LENGTH(cs_out(?)) FROM rdb\$database" abc
fi
exit $failed
