#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Rows per second of one aggregate query on a real Firebird server from 1, 2,
# 4 and 8 connections at once, each connection reading a database of its own:
# SELECT SUM(CHAR_LENGTH(f(txt))) for the bare column, UPPER, cs_out of both
# modules and the bench-only functions of the same declarations (the legacy
# identity UDF and the trivial UDR), which show what the engine's call itself
# allows. Total rows per second of all the connections, from isql's elapsed
# time of each statement; median of the runs, the grid of runs interleaved.
# Run it on an otherwise idle machine with at least 8 cores to spare.
#
#   bench/concurrency/run.sh BUILD_DIR
#
# BUILD_DIR is a benchmark build (scripts/bench.sh makes build/bench). The
# figures are also written to concurrency-<engine version>.tsv (expression,
# connections, million rows a second) in BENCH_RESULTS_DIR (BUILD_DIR/results)
# for the chart (bench/concurrency/chart.sh).
# Environment: BENCH_CONCURRENCY_ROWS (300000 rows in each database),
# BENCH_CONCURRENCY_LEVELS ("1 2 4 8"), BENCH_RUNS (3), BENCH_QUERIES_EACH
# (2 statements a connection and run).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
rows=${BENCH_CONCURRENCY_ROWS:-300000}
levels=${BENCH_CONCURRENCY_LEVELS:-1 2 4 8}
runs=${BENCH_RUNS:-3}
each=${BENCH_QUERIES_EACH:-2}
work=$build/concurrency-bench
source "$root/scripts/firebird-env.sh"
source "$root/scripts/firebird-server.sh"

queries=(
  "txt" "UPPER(txt)"
  "bench_identity(txt)" "cs_out(txt)"
  "bench_trivial(txt)" "udr_cs_out(txt)"
)
max_level=0
for n in $levels; do [ "$n" -le "$max_level" ] || max_level=$n; done

rm -rf "$work" && mkdir -p "$work/udr" "$work/runs"
# Both UDR modules in one directory: Firebird 3.0 looks in the first only.
cp "$build"/udr/libquelvar_udr.so "$build"/bench-udr/libquelvar_bench_trivial.so "$work/udr/"
firebird_server_files "$build"
firebird_server_prepare "$work" "$build/src" "$work/udr"
trap firebird_server_stop EXIT
trap 'exit 1' INT TERM
"$root/bench/sql/declarations.sh" "$build" "$work/declarations.sql"

source "$root/bench/sentences.sh"
{
  echo "CREATE DATABASE '$work/db1.fdb' DEFAULT CHARACTER SET NONE;"
  sentence_table_sql "$rows"
} | isql-fb -q -bail
isql-fb -q -bail -i "$work/declarations.sql" "$work/db1.fdb"
for i in $(seq 2 "$max_level"); do cp "$work/db1.fdb" "$work/db$i.fdb"; done
firebird_server_start "$work" || { tail "$work/server.log" >&2; echo "the server did not start" >&2; exit 1; }

# One connection: the elapsed seconds of its statements, summed (isql 3.0
# prints "Elapsed time= 0.1 sec", 4.0 "Elapsed time = 0.1 sec").
connection() { # DATABASE-NUMBER QUERY
  {
    echo "SET STATS ON;"
    for _ in $(seq "$each"); do echo "SELECT SUM(CHAR_LENGTH($2)) FROM t;"; done
  } | isql-fb -q -bail "$(firebird_server_address "$work/db$1.fdb")" |
    awk '/^Elapsed time *=/ { sub(/^Elapsed time *= */, ""); s += $1 } END { printf "%.4f\n", s }'
}

# N connections at once; the slowest one's time spans the run.
concurrent() { # N QUERY
  local i pids=()
  for i in $(seq "$1"); do
    connection "$i" "$2" >"$work/conn.$i" &
    pids+=($!)
  done
  wait "${pids[@]}"
  cat "$work"/conn.[0-9]* | sort -g | tail -n 1
  rm -f "$work"/conn.[0-9]*
}

# Loads the modules and reads every database once before anything is timed.
for q in "${queries[@]}"; do concurrent "$max_level" "$q" >/dev/null; done
grid=()
for q in "${!queries[@]}"; do for n in $levels; do grid+=("$q $n"); done; done
for run in $(seq "$runs"); do
  for k in "${!grid[@]}"; do
    read -r q n <<<"${grid[$(((k + run * 7) % ${#grid[@]}))]}"
    concurrent "$n" "${queries[$q]}" >>"$work/runs/$q.$n"
  done
  echo "run $run of $runs done" >&2
done

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

firebird_engine_check "$(firebird_server_address "$work/db1.fdb")" remote >&2
version=$(echo "SELECT rdb\$get_context('SYSTEM', 'ENGINE_VERSION') FROM rdb\$database;" |
  isql-fb -q "$(firebird_server_address "$work/db1.fdb")" | awk 'NF == 1 && $1 ~ /^[0-9.]+$/ { print $1 }')
mkdir -p "${BENCH_RESULTS_DIR:=$build/results}"
results=$BENCH_RESULTS_DIR/concurrency-$version.tsv
: >"$results"
echo "Firebird $version server, SELECT SUM(CHAR_LENGTH(f(txt))) over $rows rows from each connection's"
echo "own database: million rows a second, all connections together (median of $runs runs)"
printf '%-22s' expression
for n in $levels; do printf ' %7s' "$n conn"; done
printf ' %8s\n' "$max_level/1"
for q in "${!queries[@]}"; do
  printf '%-22s' "${queries[$q]}"
  first="" last=""
  for n in $levels; do
    rate=$(awk -v s="$(median "$work/runs/$q.$n")" -v n="$n" -v r="$rows" -v e="$each" \
      'BEGIN { printf "%.2f", (s > 0 ? n * r * e / s / 1e6 : 0) }')
    printf ' %7s' "$rate"
    printf '%s\t%s\t%s\n' "${queries[$q]}" "$n" "$rate" >>"$results"
    [ -n "$first" ] || first=$rate
    last=$rate
  done
  awk -v a="$first" -v b="$last" 'BEGIN { printf " %8s\n", (a > 0 ? sprintf("%.2f", b / a) : "-") }'
done
