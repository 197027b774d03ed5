#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One SQL case, as pg_regress runs one: CASE.sql through isql on a new
# database declared by DECLARATION_SCRIPT, in embedded Firebird, its output
# tidied (and filtered by CASE.sed where there is one) and held to
# CASE.expected in the engine's wording. Several CASEs run in their order on
# the same database, each held to its own file.
#
#   tests/support/sql_case.sh BUILD_DIR DECLARATION_SCRIPT CHARSET CASE...
#
# CHARSET is the connection's character set. Work files go to
# BUILD_DIR/sql-cases/NAME/, NAME the first CASE's. Status 77 where the
# engine cannot load the declared module (no UDR on 2.5, no legacy UDF call
# on 6.0).
set -uo pipefail
[ $# -ge 4 ] || { echo "usage: $0 BUILD_DIR DECLARATION_SCRIPT CHARSET CASE..." >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/declaration_suite_args.sh" "$1" "$2"
charset=$3
shift 3
source "$root/tests/support/isql.sh"

case $kind in
  *udr*) needs=udr ;;
  *) needs=legacy_udfs ;;
esac
firebird_can "$needs" || { echo "SKIPPED: Firebird $(firebird_version) does not run $needs"; exit 77; }

name=$(basename "$1")
work=$build/sql-cases/$name
rm -rf "$work" && mkdir -p "$work" || exit 1
firebird_env_setup "$work/firebird" "$modules" "$udr_modules" >"$work/setup.log" 2>&1 || { cat "$work/setup.log"; exit 1; }
new_database "$work/$name.fdb" "$declaration" >"$work/declaration.log" 2>&1 || { cat "$work/declaration.log"; exit 1; }

# Without a filter of its own, the output as isql gave it.
filter() { # CASE
  if [ -f "$1.sed" ]; then sed -f "$1.sed"; else cat; fi
}

failed=0
for case_base in "$@"; do
  out=$work/$(basename "$case_base").out
  isql -ch "$charset" -i "$case_base.sql" "$work/$name.fdb" 2>&1 | tidy | filter "$case_base" >"$out"
  if against_expected "$case_base" <"$out" >"$out.diff"; then
    echo "  ok    $(basename "$case_base")"
  else
    echo "  FAIL  $(basename "$case_base")"
    sed 's/^/        /' "$out.diff" | head -n 60
    failed=1
  fi
done
firebird_engine_check "$work/$name.fdb" embedded || failed=1
exit "$failed"
