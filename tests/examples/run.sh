#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's SQL examples, each exactly as the README writes it, run
# through a client library over the network on the connection character set
# the README gives it, checking what the application receives.
#
#   tests/examples/run.sh CLIENT DATABASE quelvar_udf|quelvar_udr [LIBRARY]
#
# CLIENT is quelvar_example_client (libfbclient itself), or with LIBRARY
# sqldb or qt the client of that library (sqldb_client.pas, qt_client.cpp),
# which takes the same arguments; DATABASE a remote database in which the
# seven functions are declared by the script named last. ISC_USER and
# ISC_PASSWORD give the login. Where a library gives the application
# something else than libfbclient's bytes, the case says what, as the
# README does; Qt runs the UTF8 connection's cases only (the README's
# client section says why).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
readme=$here/../../README.md
client=$1 database=$2 kind=$3 library=${4:-libfbclient}
failed=0

# Runs SQL on a CHARSET connection (default: the client's own, not told)
# and compares what the client prints with EXPECTED (text, or hex pairs when
# the case says hex). On a WIN1250 or NONE connection the application
# speaks Windows-1250: the statement goes out and text comes back in it;
# with QUELVAR_EXAMPLE_UTF8_TEXT=1 the statement goes out in UTF-8, as an
# application whose text is UTF-8 sends it.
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
    [ -n "${QUELVAR_EXAMPLE_UTF8_TEXT:-}" ] || sent=$(printf '%s' "$sql" | iconv -f UTF-8 -t WINDOWS-1250)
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

# Whether this client runs the cases of a connection character set.
runs() { [ "$library" != qt ] || [ "$1" = UTF8 ]; } # CHARSET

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
# Firebird's WIN1250 lacks five bytes: a UTF8 reader gets them as NUL,
# and SQLdb's text ends at the first NUL.
five_nuls="00 00 00 00 00"
[ "$library" != sqldb ] || five_nuls=""
example "UTF8: the five bytes WIN1250 lacks" UTF8 hex "$five_nuls" \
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

# Which character set a connection has where the application does not
# ask for one, and where it asks for UTF8.
charset_query="SELECT TRIM(c.rdb\$character_set_name) FROM mon\$attachments a JOIN rdb\$character_sets c ON c.rdb\$character_set_id = a.mon\$character_set_id WHERE a.mon\$attachment_id = CURRENT_CONNECTION"
default_charset=NONE
[ "$library" != qt ] || default_charset=UTF8
example "not told, the connection is $default_charset" default text $default_charset "$charset_query"
example "told UTF8, the connection is UTF8" UTF8 text UTF8 "$charset_query"
# UTF-8 on a connection that is NONE: the cast parameter is taken as
# Windows-1250 bytes, and gives what the parameter without its character
# set gives on UTF8.
if runs NONE; then
  QUELVAR_EXAMPLE_UTF8_TEXT=1 example "NONE: the UTF8 connection's parameter goes wrong" NONE text "ĹlluĹĄouÄTkĂ˝" \
    "SELECT CAST(cs_out(CAST(? AS VARCHAR(200) CHARACTER SET WIN1250)) AS VARCHAR(200) CHARACTER SET WIN1250) FROM rdb\$database" \
    "žluťoučký"
fi
# SQLdb on WIN1250: a parameter is turned from the program's UTF-8 into
# Windows-1250, the statement's text is not.
if [ "$library" = sqldb ]; then
  example "WIN1250: SQLdb turns a UTF-8 parameter into Windows-1250" WIN1250 text "zlutoucky kun" \
    "SELECT cs_out(CAST(? AS VARCHAR(200))) FROM rdb\$database" "žluťoučký kůň"
  QUELVAR_EXAMPLE_UTF8_TEXT=1 example "WIN1250: SQLdb sends a UTF-8 literal as it is" WIN1250 text "ĹĽLUĹĄOUÄŤKĂ˝" \
    "SELECT cs_upper('žluťoučký') FROM rdb\$database"
fi

# WIN1250 and NONE: the application's text is Windows-1250 already, and the
# results' bytes are it too.
for charset in WIN1250 NONE; do
  runs $charset || continue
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
engine_major=$("$client" "$database" UTF8 "SELECT rdb\$get_context('SYSTEM', 'ENGINE_VERSION') FROM rdb\$database" | cut -d. -f1)
bare_described=nullable
[ "$kind" = quelvar_udf ] || [ "${engine_major:-0}" -ge 6 ] || bare_described="not nullable"
if [ "$library" = libfbclient ]; then
  QUELVAR_EXAMPLE_DESCRIBE=1 example "a bare parameter is described $bare_described" NONE text "$bare_described" \
    "SELECT cs_out(?) FROM rdb\$database"
  # A legacy code argument, by reference, is described not nullable too.
  bare_code_described=$([ "$kind" = quelvar_udf ] && echo nullable || echo "$bare_described")$'\n'
  bare_code_described+=$([ "$kind" = quelvar_udf ] && echo "not nullable" || echo "$bare_described")
  QUELVAR_EXAMPLE_DESCRIBE=1 example "bare text and code parameters are described" NONE text "$bare_code_described" \
    "SELECT cs_out_def(?, ?) FROM rdb\$database"
  QUELVAR_EXAMPLE_DESCRIBE=1 example "cast parameters are described nullable" NONE text $'nullable\nnullable' \
    "SELECT cs_out_def(CAST(? AS VARCHAR(200)), CAST(? AS INTEGER)) FROM rdb\$database"
else
  # What the library does with the description: SQLdb sends the NULL all
  # the same, Qt sends '' in its place where it is described not nullable.
  bare_null=NULL
  [ "$library:$bare_described" != "qt:not nullable" ] || bare_null=""
  example "NULL through a bare parameter gives $([ -n "$bare_null" ] && echo NULL || echo "''")" UTF8 text "$bare_null" \
    "SELECT cs_out(?) FROM rdb\$database" null:
fi
# On a NONE connection the bytes go as they are; Qt's go on UTF8, where a
# code 8 leaves the UTF-8 bytes as they are too.
null_charset=NONE code_8=(hex "$(sed 's/../& /g; s/ $//' <<<"$win1250_text")") text_8="x:$win1250_text"
runs NONE || null_charset=UTF8 code_8=(text "žluťoučký kůň") text_8="žluťoučký kůň"
example "NULL through a cast parameter gives NULL" $null_charset text NULL \
  "SELECT cs_out(CAST(? AS VARCHAR(200))) FROM rdb\$database" null:
# SQLdb takes every ? of a statement as one parameter: its form names them.
two_parameters="SELECT cs_out_def(CAST(? AS VARCHAR(200)), CAST(? AS INTEGER)) FROM rdb\$database"
[ "$library" != sqldb ] || two_parameters="SELECT cs_out_def(CAST(:s AS VARCHAR(200)), CAST(:code AS INTEGER)) FROM rdb\$database"
example "a NULL code through a cast parameter means 8" $null_charset "${code_8[@]}" "$two_parameters" "$text_8" null:
# A bare parameter takes the argument's declared type: for the legacy
# CSTRING(32765) a CHAR(32765), which the value fills with blanks.
if [ "$kind" = quelvar_udf ]; then
  example "$null_charset: a bare parameter is padded" $null_charset text 32765 "SELECT OCTET_LENGTH(cs_out(?)) FROM rdb\$database" abc
fi
exit $failed
