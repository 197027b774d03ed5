#!/usr/bin/env bash
# Shows the seven functions at work in a real, embedded Firebird 3: installs
# what is missing, builds the module, declares it in a new database under
# build/demo and prints what each function makes of Czech sentences held in
# every encoding. Touches nothing outside the build directory (no /etc, no
# server, no password). Usage: scripts/demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build firebird

dir=build/demo
# The module alone: the demo needs none of the test frameworks.
cmake -S . -B "$dir" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQUELVAR_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" --target quelvar_udf >/dev/null

source scripts/firebird-env.sh
firebird_env_setup "$dir/firebird" "$dir/src"
database=$(pwd)/$dir/demo.fdb
rm -f "$database"
echo "CREATE DATABASE '$database' DEFAULT CHARACTER SET NONE;" | isql-fb -q -b
isql-fb -q -b -i "$dir/sql/quelvar_udf.sql" "$database" >/dev/null

echo "quelvar_udf in Firebird $(isql-fb -z -q </dev/null 2>/dev/null | sed -n 's/.*V\([0-9.]*\).*/\1/p' | head -n 1), database $dir/demo.fdb"
echo "Each block: a sentence as held in one encoding (s), then what the functions give."
echo "Text is shown through the engine's own character sets; Kamenický, which the"
echo "engine lacks, as hex."
isql-fb -q -b -ch UTF8 -i scripts/demo.sql "$database" |
  sed -e 's/ *$//' -e '/^$/d' -e 's/^meant (UTF-8)/\n&/' -e 's/^On this UTF8 connection/\n&/'
cat <<'EOF'

Worth a look:
- cs_upper keeps ä, ö, ü in lower case (only the Czech letters and a-z);
  cs_out_upper upper-cases by the Windows-1250 code page, so they become Ä, Ö, Ü.
- Code 7 (ISO 8859-2) holds ľ and Ľ at 0xBE and 0xBC, as Windows-1250 does, and
  Ť at 0xCB. So ISO 8859-2's own ž (0xBE) is read as ľ, and its own Ť (0xAB)
  is left alone.
- The demo's connection is UTF8, as most client libraries connect: a
  literal or parameter cast to WIN1250 reaches the functions as Windows-1250
  bytes; left in UTF-8, its bytes are stripped as if they were Windows-1250.
- Code 1 reads '-' and '+' as Á and Č: a CP852 conversion turned several
  Windows-1250 capitals into these two, so Í comes back as Á, and É, Ľ, Ú, Ů
  as Č (sentence 2).
EOF
