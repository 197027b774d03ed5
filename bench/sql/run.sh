#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Per-row cost of the functions in embedded Firebird: quelvar_udf's seven
# against the identity UDF of their shape, quelvar_udr's seven against the
# trivial UDR of theirs, beside the bare column and UPPER, all in one
# database and timed interleaved by bench/sql_bench.cpp. For each query the
# median over the runs of its time and of its cost per row beyond the bare
# column, and for each function the median, quartiles and range of each
# run's ratio of that cost to its twin's; the machine's load beside them.
#
#   bench/sql/run.sh BUILD_DIR    (a benchmark build: scripts/bench.sh)
#
# Environment: BENCH_ROWS (300000), BENCH_SQL_RUNS (9).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
rows=${BENCH_ROWS:-300000}
runs=${BENCH_SQL_RUNS:-9}
source "$root/scripts/firebird-env.sh"
source "$root/bench/stats.sh"
work=$build/sql-bench-$(firebird_version)
times=$work/times

# Query lists (lines "label|expression|twin|target", see bench/sql_bench.cpp).
# Add a list, and its declarations to declarations.sh, to measure more.
query_lists=("$here/baselines.queries" "$here/quelvar_udf.queries" "$here/quelvar_udr.queries")

# A fresh work directory, so that no database of an earlier run is attached.
rm -rf "$work" && mkdir -p "$work/udr"
# Both UDR modules in one directory: Firebird 3.0 looks in the first only.
cp "$build"/udr/libquelvar_udr.so "$build"/bench-udr/libquelvar_bench_trivial.so "$work/udr/"
firebird_env_setup "$work/firebird" "$build/src" "$work/udr"
database=$work/bench.fdb
echo "CREATE DATABASE '$database' DEFAULT CHARACTER SET WIN1250;" | isql-fb -q -bail -user SYSDBA
"$here/declarations.sh" "$build" "$work/declarations.sql"
isql-fb -q -bail -user SYSDBA -i "$work/declarations.sql" "$database"

load=$(stats_load)
"$build/bench/quelvar_sql_bench" "$database" "$rows" "$runs" "${query_lists[@]}" >"$times"

# One figure a run of query LABEL: its milliseconds (ms), its nanoseconds a
# row beyond the bare column (extra), or that cost against TWIN's (ratio;
# "none" where TWIN's is not above 0).
per_run() { # ms|extra|ratio LABEL [TWIN]
  awk -v kind="$1" -v q="$2" -v t="${3:-}" -v rows="$rows" '
    { s[$1, $2] = $3; if ($1 > last) last = $1 }
    END {
      for (r = 1; r <= last; r++) {
        extra = (s[r, q] - s[r, "bare"]) / rows * 1e9
        twin = (s[r, t] - s[r, "bare"]) / rows * 1e9
        if (kind == "ms") print s[r, q] * 1e3
        else if (kind == "extra") print extra
        else print (twin > 0 ? extra / twin : "none")
      }
    }' "$times"
}

# "met" when the median of the per-run ratios is at most TARGET.
verdict() { # RATIOS TARGET
  awk -v m="$(stats_summary <<<"$1" | cut -d' ' -f1)" -v target="$2" \
    'BEGIN { if (m != "-" && m <= target) print "met"; else printf "MISSED (target <= %.2f)\n", target }'
}

query_row() { # LABEL EXPRESSION [TWIN [TARGET]]
  local ratios
  printf '%-20s %-28s %9s %12s' "$1" "$2" "$(per_run ms "$1" | stats_format '%.1f')" \
    "$(per_run extra "$1" | stats_format '%.1f')"
  if [ -n "${3:-}" ]; then
    ratios=$(per_run ratio "$1" "$3")
    printf ' %s  %s' "$(stats_format '%6.3f %6.3f..%-6.3f %6.3f..%-6.3f' 1 6 <<<"$ratios")" \
      "$(verdict "$ratios" "${4:-1.05}")"
  fi
  printf '\n'
}

echo "Firebird $(firebird_version), embedded"
echo
echo "SQL, embedded Firebird: SELECT SUM(CHAR_LENGTH(f(txt))) over $rows rows, $runs interleaved runs"
stats_load_line "$load"
echo "ms and ns/row extra (beyond the bare column): medians over the runs; x twin: each run's"
echo "ns/row extra over its twin's, median, quartiles and min..max over the runs"
printf '%-20s %-28s %9s %12s %6s  %-13s  %s\n' label expression "median ms" "ns/row extra" "x twin" quartiles min..max
grep -hv '^#' "${query_lists[@]}" | while IFS='|' read -r label expression twin target; do
  [ -n "$label" ] || continue
  query_row "$label" "$expression" "$twin" "$target"
done
