#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The build holds the hand-written declaration scripts to the list of the
# functions (cmake/check_declarations.cmake). It must pass the scripts as
# they are and refuse each altered copy below: a check that passes
# everything would let a script drift from the modules unseen.
# Usage: declaration_check.sh SOURCE_DIR BUILD_DIR UDR_TEXT_LENGTH
set -uo pipefail
src=$1 build=$2 length=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
udf=$build/sql/quelvar_udf.sql
udr=$build/sql/quelvar_udr.sql

check() { # KIND FILE
  cmake -DSCRIPT="$2" -DKIND="$1" -DLENGTH="$length" -P "$src/cmake/check_declarations.cmake" >"$work/out" 2>&1
}

# One function's whole block, from its guard to its END^; these two run
# through eval below.
# shellcheck disable=SC2317
statement() { # FILE OPENING NAME
  sed -n "/^EXECUTE BLOCK .*'QUELVAR_HAS_${3^^}'/,/ END^\$/p" "$1"
}
# shellcheck disable=SC2317
without() { # FILE OPENING NAME
  sed "/^EXECUTE BLOCK .*'QUELVAR_HAS_${3^^}'/,/ END^\$/d" "$1"
}
udf_open="DECLARE EXTERNAL FUNCTION"
udr_open="CREATE FUNCTION"

# NAME|KIND|how the copy is made (a command whose output is the copy)
cases=(
  "entry point of another function|udf|sed \"s/ENTRY_POINT ''cs_out_def''/ENTRY_POINT ''cs_out''/\" $udf"
  "a guard of another function|udr|sed \"s/'QUELVAR_HAS_CS_OUT')/'QUELVAR_HAS_CS_UPPER')/\" $udr"
  "one code argument too few|udf|sed 's/NULL, INTEGER, INTEGER\$/NULL, INTEGER/' $udf"
  "a function renamed|udf|sed 's/^\\(.\\)$udf_open cs_out\$/\\1$udf_open cs_outx/' $udf"
  "a function missing|udf|without $udf '$udf_open' cs_upper"
  "a function declared twice|udf|cat $udf <(statement $udf '$udf_open' cs_out)"
  "the first function moved to the end|udr|cat <(without $udr '$udr_open' cs_convert) <(statement $udr '$udr_open' cs_convert)"
  "another module|udr|sed \"s/''quelvar_udr!cs_upper''/''quelvar_udf!cs_upper''/\" $udr"
  "one result of another length|udr|sed '0,/RETURNS VARCHAR($length)/s//RETURNS VARCHAR(10)/' $udr"
  "cs_detect giving text|udr|sed 's/^  RETURNS INTEGER\$/  RETURNS VARCHAR($length) CHARACTER SET NONE/' $udr"
  "a code parameter renamed|udr|sed 's/, code INTEGER)/, c INTEGER)/' $udr"
  "the mix renamed to a code|udr|sed 's/, mix INTEGER)/, code INTEGER)/' $udr"
)

status=0
for kind_file in "udf $udf" "udr $udr"; do
  # shellcheck disable=SC2086  # KIND FILE
  if ! check $kind_file; then
    echo "FAIL: the script as it is was refused ($kind_file):"; cat "$work/out"; status=1
  fi
done
for case in "${cases[@]}"; do
  IFS='|' read -r name kind make <<<"$case"
  eval "$make" >"$work/copy.sql"
  if cmp -s "$work/copy.sql" "$([ "$kind" = udf ] && echo "$udf" || echo "$udr")"; then
    echo "FAIL: $name: the copy is not altered"; status=1
  elif check "$kind" "$work/copy.sql"; then
    echo "FAIL: $name: passed the check"; status=1
  else
    echo "refused as it must be: $name: $(grep -v "CMake Error" "$work/out" | grep -m1 . | sed "s/^ *//")"
  fi
done
exit "$status"
