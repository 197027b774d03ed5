#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Per-row cost of the seven functions in embedded Firebird, the UDR module
# against the legacy module and the engine's own UPPER:
# SELECT SUM(CHAR_LENGTH(f(txt))) over a table of Czech sentences in
# WIN1250, each module in its own database declared by its own script (the
# two use the same function names), runs interleaved, best run kept.
# Run it on an otherwise idle machine: the times are wall-clock.
#
#   bench/sql_udr/run.sh BUILD_DIR [--lengths]
#
# --lengths also times cs_out declared as a UDR at several string lengths:
# the engine copies each call's messages whole, so the declared length costs.
# Environment: BENCH_ROWS (1000000), BENCH_RUNS (5).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR [--lengths]}" && pwd)
lengths=false
[ "${2:-}" = --lengths ] && lengths=true
rows=${BENCH_ROWS:-1000000}
runs=${BENCH_RUNS:-5}
work=$build/sql-udr-bench
modules=$build/src
udr_modules=$build/udr

source "$root/scripts/firebird-env.sh"
rm -rf "$work" && mkdir -p "$work"
firebird_env_setup "$work/firebird" "$modules" "$udr_modules"
isql() { isql-fb -q -bail "$@"; }

source "$root/bench/sentences.sh"
new_database() { # PATH DECLARATION-SCRIPT
  {
    echo "CREATE DATABASE '$1' DEFAULT CHARACTER SET NONE;"
    sentence_table_sql "$rows"
  } | isql
  isql -i "$2" "$1"
}

queries=(
  "txt" "UPPER(txt)"
  "cs_convert(txt, 4, 6)" "cs_upper_def(txt, 4)" "cs_out_upper_def(txt, 4)" "cs_out_def(txt, 4)"
  "cs_upper(txt)" "cs_out_upper(txt)" "cs_out(txt)"
)
if $lengths; then
  for n in 100 255 1000 2000 4000 8191 16383 32765; do
    queries+=("cs_out_$n(txt)")
    echo "CREATE FUNCTION cs_out_$n (s VARCHAR($n) CHARACTER SET NONE) RETURNS VARCHAR($n) CHARACTER SET NONE
          EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;"
  done >"$work/lengths.sql"
fi

new_database "$work/udf.fdb" "$build/sql/quelvar_udf.sql"
new_database "$work/udr.fdb" "$build/sql/quelvar_udr.sql"
! $lengths || isql -i "$work/lengths.sql" "$work/udr.fdb"

# One line per query: its elapsed seconds, as isql's statistics give them.
# Not isql's Cpu figure: that is user time only, and leaves out the system
# calls that a legacy UDF call makes.
time_queries() { # DATABASE
  {
    echo "SET STATS ON;"
    for q in "${queries[@]}"; do
      case $q in cs_out_[0-9]*) [[ $1 == *udr.fdb ]] || { echo "SELECT 0 FROM rdb\$database;"; continue; } ;; esac
      echo "SELECT SUM(CHAR_LENGTH($q)) FROM t;"
    done
  } | isql "$1" | sed -n 's/^Elapsed time *= *\([0-9.]*\) sec$/\1/p'
}

mkdir -p "$work/runs"
for run in $(seq "$runs"); do
  time_queries "$work/udf.fdb" >"$work/runs/udf.$run"
  time_queries "$work/udr.fdb" >"$work/runs/udr.$run"
done

# Best of the runs, less the bare column, per row in microseconds.
best() { # KIND
  paste "$work/runs/$1".* | awk -v rows="$rows" '
    { m = $1; for (i = 2; i <= NF; i++) if ($i < m) m = $i; t[NR] = m }
    END { for (i = 1; i <= NR; i++) printf "%.3f\n", (t[i] - t[1]) * 1e6 / rows }'
}
best udf >"$work/udf.best"
best udr >"$work/udr.best"
printf '%s\n' "${queries[@]}" >"$work/labels"

echo "Per-row cost beyond reading the column, microseconds ($rows rows, best of $runs, elapsed time)"
paste -d'|' "$work/labels" "$work/udf.best" "$work/udr.best" | awk -F'|' '
  function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
  NR == 2 { upper = $3 }
  NR == 1 { printf "%-26s %8s %8s %10s %11s\n", "expression", "legacy", "UDR", "UDR/UPPER", "legacy/UDR"; next }
  NR == 2 { printf "%-26s %8.3f\n", $1, $3; next }
  $1 ~ /^cs_out_[0-9]/ { printf "%-26s %8s %8.3f %10s\n", $1, "", $3, ratio($3, upper); next }
  { printf "%-26s %8.3f %8.3f %10s %11s\n", $1, $2, $3, ratio($3, upper), ratio($2, $3) }'
