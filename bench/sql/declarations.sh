#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes one script that declares, side by side in one database, everything
# the SQL benchmarks time: quelvar_udf's seven functions, quelvar_udr's
# seven renamed udr_cs_*, and the bench-only identity UDFs and trivial UDRs,
# each declared with the string length of the module it is set against.
#
#   bench/sql/declarations.sh BUILD_DIR OUTPUT
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: declarations.sh BUILD_DIR OUTPUT}
out=${2:?usage: declarations.sh BUILD_DIR OUTPUT}
udf=$build/sql/quelvar_udf.sql
udr=$build/sql/quelvar_udr.sql

length_in() { # SCRIPT PATTERN
  local n
  n=$(grep -o "$2" "$1" | sed -n '1s/[^0-9]//gp')
  [ -n "$n" ] || { echo "declarations.sh: no ${2%%(*}(n) in $1" >&2; exit 1; }
  echo "$n"
}
udf_length=$(length_in "$udf" 'CSTRING([0-9]*) CHARACTER SET NONE NULL')
udr_length=$(length_in "$udr" 'VARCHAR([0-9]*) CHARACTER SET NONE')
{
  cat "$udf"
  # The UDR statements alone, out of the script's guarded blocks: its
  # check would refuse them beside the legacy set of the same names.
  sed -n "/^'CREATE FUNCTION cs_/,/'; END^\$/p" "$udr" |
    sed -e "s/^'CREATE FUNCTION cs_/CREATE FUNCTION udr_cs_/" -e "s/'; END^\$/;/" -e "s/''/'/g"
  echo "COMMIT;"
  sed "s/@LENGTH@/$udf_length/g" "$root/bench/sql/identity_udf.sql.in"
  sed "s/@LENGTH@/$udr_length/g" "$root/bench/sql/trivial_udr.sql.in"
} >"$out"
grep -q 'CREATE FUNCTION udr_cs_out ' "$out" || { echo "declarations.sh: no CREATE FUNCTION cs_out in $udr" >&2; exit 1; }
