#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cs_detect in embedded Firebird, declared by a declaration script. The SQL
# cases, each a ctest test of its own (tests/support/sql_case.sh):
# - its answers in SQL (detect_cases.expected), also on columns the engine
#   itself transliterated into WIN1250, DOS852 and ISO8859_2;
# - a value longer than declared fails at the call, and the attachment goes
#   on (detect_refused.expected; the declarations it cannot serve are
#   refused in tests/declarations/refused_shapes.sql).
# This suite:
# - cs_repair against iconv and the engine's own transliteration
#   (repair_cases.sh);
# - the repair by hand of docs/repair.md, run as written on a table of
#   mixed rows (detect_walkthrough.sh);
# - the column repair of docs/repair.md and docs/memo-columns.md, run as
#   written on tables of mixed names and memos (column_walkthrough.sh;
#   tests/udr_functions/repair_column.sh tests the procedures).
#
#   tests/udr_functions/detect.sh BUILD_DIR DECLARATION_SCRIPT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/declaration_suite_args.sh" "$@"
work=$build/udr-detect
source "$root/tests/support/isql.sh"

check_log_lines=60
source "$root/tests/support/checks.sh"


repair() { new_database "$work/repair.fdb" "$declaration" && "$here/repair_cases.sh" "$work/repair.fdb"; }

walkthrough() { "$here/detect_walkthrough.sh" "$work/walkthrough" "$declaration"; }

column_walkthrough() { # [NAME_CHARSET]
  NAME_CHARSET=${1:-WIN1250} "$here/column_walkthrough.sh" "$work/column-walkthrough" "$declaration" \
    "$(dirname "$declaration")/quelvar_repair.sql"
}

echo "cs_detect and cs_repair in SQL, and the repairs of the docs, declared by $declaration"
rm -rf "$work" && mkdir -p "$work" || exit 1
check setup firebird_env_setup "$work/firebird" "$modules" "$udr_modules"
check repair repair
check engine firebird_engine_check "$work/repair.fdb" embedded
check walkthrough walkthrough
check "column walkthrough" column_walkthrough
check "column walkthrough, a column of character set NONE" column_walkthrough NONE
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
