#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The test host (udr_host) against the real engine's results: the host run
# on a UDR module must print, byte for byte, the results.txt that the SQL
# end-to-end suite wrote from the engine (tests/sql/run.sh with
# quelvar_udr.sql), and the engine's output for the refused shapes. First
# the Linux module, which makes the host trustworthy, then each Windows
# build's DLL under wine (scripts/windows.sh builds them and the prefix).
#
#   tests/udr_host/run.sh LINUX_BUILD [WINDOWS_BUILD...]
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: $0 LINUX_BUILD [WINDOWS_BUILD...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
linux=$(cd "$1" && pwd) || exit 2
shift
engine_run=$linux/sql-e2e/quelvar_udr
work=$linux/udr-host
rm -rf "$work" && mkdir -p "$work" || exit 1
source "$root/tests/support/checks.sh"

# The results are the engine's own only if that run says which engine ran.
engine_version() { sed -n 's/^engine: Firebird \([^ ]*\) (embedded).*/\1/p' "$engine_run/out/engine.out" 2>/dev/null; }
engine_results() {
  [ -s "$engine_run/results.txt" ] || { echo "no $engine_run/results.txt: run tests/sql/run.sh first"; return 1; }
  grep -q '^3\.0\.' <<<"$(engine_version)" || { echo "the results are not from Firebird 3.0: '$(engine_version)'"; return 1; }
  echo "results of Firebird $(engine_version)"
}

same_results() { # RUNNER... HOST MODULE SCRIPT
  "$@" results >"$work/results.txt" || return 1
  cmp "$engine_run/results.txt" "$work/results.txt" && echo "$(wc -l <"$work/results.txt") lines as the engine's"
}
same_refusals() { # RUNNER... HOST MODULE SCRIPT
  "$here/same_output.sh" "$root/tests/declarations/refused_shapes.expected" "$@" refused "$shapes"
}

echo "UDR test host against the engine's results"
check engine_results engine_results
shapes=$root/tests/declarations/refused_shapes.sql
host=("$linux/tests/udr_host/udr_host" "$linux/udr/libquelvar_udr.so" "$linux/sql/quelvar_udr.sql")
check "libquelvar_udr.so: the shared SQL cases" same_results "${host[@]}"
check "libquelvar_udr.so: the refused shapes" same_refusals "${host[@]}"
check "libquelvar_udr.so: the host's checks" "${host[@]}" checks

if [ $# -gt 0 ]; then
  export WINEPREFIX=$root/build/wine-prefix
  trap 'wineserver -k 2>/dev/null || true' EXIT
fi
shapes=Z:$root/tests/declarations/refused_shapes.sql
for build in "$@"; do
  build=$(cd "$build" && pwd) || exit 2
  bitness=$(basename "$build")
  host=("$root/tests/windows/wine-run.sh" "$build/tests/udr_host/udr_host.exe" "Z:$build/udr/quelvar_udr.dll"
    "Z:$build/sql/quelvar_udr.sql")
  check "$bitness quelvar_udr.dll under wine: the shared SQL cases" same_results "${host[@]}"
  check "$bitness quelvar_udr.dll under wine: the refused shapes" same_refusals "${host[@]}"
  check "$bitness quelvar_udr.dll under wine: the host's checks" "${host[@]}" checks
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
