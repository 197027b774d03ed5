#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Shows the functions at work in a real, embedded Firebird: installs what is
# missing, builds both modules, declares the UDR module (the one to use) in a
# new database under build/demo, prints what each function makes of Czech
# sentences held in every encoding, shows what the legacy module needs in
# addition (UdfAccess), and ends with the repair of a table of mixed
# encodings by cs_repair. Touches nothing outside the build directory (no
# /etc, no server, no password). Usage: scripts/demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# udr: Boost's headers for the plugin interface.
scripts/install-deps.sh build firebird udr

demo=build/demo
# The modules alone: the demo needs none of the test frameworks.
cmake -S . -B "$demo" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQUELVAR_BUILD_TESTS=OFF >/dev/null
cmake --build "$demo" --target quelvar_udf quelvar_udr >/dev/null
[ -f "$demo/udr/libquelvar_udr.so" ] || { echo "demo.sh: the UDR module was not built" >&2; exit 1; }

# The SQL suites' harness: a new database, and nothing of the tests'.
source tests/support/isql.sh
# A private root: the UDR engine looks in the build's udr/ first, and legacy
# UDFs may load from its src/ only.
firebird_env_setup "$demo/firebird" "$demo/src" "$demo/udr"
database=$(pwd)/$demo/demo.fdb
new_database "$database" "$demo/sql/quelvar_udr.sql" >/dev/null
# isql's output with its padding and blank lines gone, a blank line before
# each line that starts with PATTERN.
show() { sed -e 's/ *$//' -e '/^$/d' -e "s/^$1/\n&/"; }

version=$(echo "SELECT rdb\$get_context('SYSTEM', 'ENGINE_VERSION') FROM rdb\$database;" |
  isql-fb -q -b -pag 0 "$database" | sed -n 's/^ *\([0-9][0-9.]*\) *$/\1/p')
echo "The UDR module libquelvar_udr.so in embedded Firebird $version, database $demo/demo.fdb,"
echo "declared by $demo/sql/quelvar_udr.sql."
echo "Each block: a sentence as held in one encoding (s), then what the functions give."
echo "Text is shown through the engine's own character sets; Kamenický, which the"
echo "engine lacks, as hex."
isql-fb -q -b -ch UTF8 -i scripts/demo.sql "$database" | show 'meant (UTF-8)\|On this UTF8 connection'
cat <<'EOF_NOTES'

A line led by ^ says why the row above it reads as it does. On this UTF8
connection a literal or parameter cast to WIN1250 reaches the functions as
Windows-1250 bytes; left in UTF-8, its bytes are stripped as if they were
Windows-1250 (the last line).
EOF_NOTES

# The legacy module gives the same bytes; what differs is that the server
# must be allowed to load UDFs at all.
legacy=$(pwd)/$demo/legacy.fdb
new_database "$legacy" "$demo/sql/quelvar_udf.sql" >/dev/null
check_call="SELECT CAST(cs_out(x'9E6C759D6F75E86BFD') AS VARCHAR(9) CHARACTER SET WIN1250) FROM rdb\$database;"
first_value() { sed -n 's/^ *\([^ =].*[^ ]\) *$/\1/p' | grep -v '^CAST$' | head -n 1; }
echo
echo "The legacy module quelvar_udf.so (declared by $demo/sql/quelvar_udf.sql in"
echo "$demo/legacy.fdb) gives the same result bytes, but only where the server may load"
echo "UDFs. This demo's firebird.conf says UdfAccess = Restrict $(pwd)/$demo/src:"
echo "  cs_out(x'9E6C759D6F75E86BFD') -> $(isql-fb -q -b <<<"$check_call" "$legacy" | first_value)"
# Debian's own setting, in a second private root.
firebird_env_setup "$demo/firebird-udf-none" "$demo/src"
firebird_env_add_conf "$demo/firebird-udf-none" "UdfAccess = None"
echo "With UdfAccess = None, as in Debian's firebird.conf, every call fails:"
echo "  cs_out(x'9E6C759D6F75E86BFD') -> $(isql-fb -q <<<"$check_call" "$legacy" 2>&1 | grep -m 1 -i 'module\|entrypoint' | sed 's/^ *-*//')"
echo "and quelvar_udf.sql, run in a new database there, declares nothing and says why:"
new_database "$(pwd)/$demo/legacy-none.fdb" >/dev/null
# It fails, as it must.
{ isql-fb -q -b -i "$demo/sql/quelvar_udf.sql" "$(pwd)/$demo/legacy-none.fdb" 2>&1 || :; } |
  sed -n 's/^-\(quelvar_udf\.sql: .*\)/\1/p' | fold -s -w 78 | sed -e 's/ *$//' -e 's/^/  /'
echo "The UDR module needs no such setting."
firebird_env_use "$demo/firebird"

echo
echo "Repairing a table of mixed encodings (scripts/demo_repair.sql): a column meant for"
echo "Windows-1250, rows written by five systems, each in its own encoding."
isql-fb -q -b -ch UTF8 -i scripts/demo_repair.sql "$database" | show 'After UPDATE'
