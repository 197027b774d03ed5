#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cs_detect in embedded Firebird, declared by a declaration script:
# - its answers in SQL (detect_cases.expected), also on columns the engine
#   itself transliterated into WIN1250, DOS852 and ISO8859_2;
# - a value longer than declared fails at the call, and the attachment goes
#   on (detect_refused.expected; the declarations it cannot serve are
#   refused in tests/udr/run.sh);
# - cs_repair against iconv and the engine's own transliteration
#   (repair_cases.sh);
# - the repair walk-through of docs/repair.md, run as written on a table
#   of mixed rows (detect_walkthrough.sh).
#
#   tests/udr/detect.sh BUILD_DIR DECLARATION_SCRIPT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/declaration_suite_args.sh" "$@"
work=$build/udr-detect
source "$root/scripts/firebird-env.sh"

check_log_lines=60
source "$root/tests/support/checks.sh"

isql() { isql-fb -q "$@"; }
new_database() { # PATH
  rm -f "$1"
  echo "CREATE DATABASE '$1' DEFAULT CHARACTER SET NONE;" | isql -b -ch NONE &&
    isql -b -ch NONE -i "$declaration" "$1"
}
tidy() { grep -v '^After line' | sed 's/ *$//' | grep -v '^$'; }

cases() {
  new_database "$work/cases.fdb" &&
    diff -u "$here/detect_cases.expected" <(isql -b -ch UTF8 -i "$here/detect_cases.sql" "$work/cases.fdb" 2>&1 | tidy)
}

refused() {
  new_database "$work/refused.fdb" &&
    diff -u "$(firebird_expected_file "$here/detect_refused")" <(isql -ch NONE -i "$here/detect_refused.sql" "$work/refused.fdb" 2>&1 | tidy)
}

repair() { new_database "$work/repair.fdb" && "$here/repair_cases.sh" "$work/repair.fdb"; }

walkthrough() { "$here/detect_walkthrough.sh" "$work/walkthrough" "$declaration"; }

echo "cs_detect and cs_repair in SQL, declared by $declaration"
rm -rf "$work" && mkdir -p "$work" || exit 1
check setup firebird_env_setup "$work/firebird" "$modules" "$udr_modules"
check cases cases
check engine firebird_engine_check "$work/cases.fdb" embedded
check refused refused
check repair repair
check walkthrough walkthrough
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
