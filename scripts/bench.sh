#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmarks: the letter routines against memcpy, iconv and the plain column
# search; the entry points per call against malloc + copy + free; the
# functions of both modules in SQL in embedded Firebird, per row, against the
# identity UDF, the trivial UDR and UPPER; and the same aggregate query on a
# real server from 1, 2, 4 and 8 connections; what GCPolicy = cooperative
# costs on updates (bench/gc/run.sh); the functions over memo columns
# beside their controls (bench/blob/run.sh); and cs_detect's evaluation
# against uchardet and its cost per row (on the host's Firebird). Installs what is missing,
# builds Release without sanitizers in build/bench, runs them and prints the
# tables with their ratios.
# The concurrency figures of every engine measured so far (build/bench/results)
# are drawn into docs/concurrency.png.
#
# Usage: bench.sh [--quick]    --quick: a short smoke run (CI), no figures
#                               (its chart goes to build/bench/concurrency-quick.png).
# Environment: BENCH_FIREBIRD, an engine of cmake/QuelvarEngines.cmake that
# runs both modules (3.0: Debian 12's Firebird on this machine; 4.0: Debian
# 13's, in the root of scripts/firebird-debian13.sh, with the same builds;
# 5.0: the tree QUELVAR_FIREBIRD_ROOT names), BENCH_ROWS (300000), BENCH_SQL_RUNS (9), BENCH_MIN_TIME (0.2 s per
# routine benchmark), BENCH_REPETITIONS (5), and those of
# bench/concurrency/run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

engine=${BENCH_FIREBIRD:-3.0}
min_time=${BENCH_MIN_TIME:-0.2}
repetitions=${BENCH_REPETITIONS:-5}
quick=false
if [ "${1:-}" = "--quick" ]; then
  quick=true min_time=0.001 repetitions=1
  export BENCH_ROWS=2000 BENCH_SQL_RUNS=1 BENCH_RUNS=1 BENCH_CONCURRENCY_ROWS=2000 BENCH_CONCURRENCY_LEVELS="1 2"
  export BENCH_GC_ROWS=2000 BENCH_GC_ROUNDS=2 BENCH_GC_RUNS=1
  export BENCH_BLOB_SIZES="100:2000 2000:500 1048576:2" BENCH_BLOB_RUNS=1
  # cs_repair's evaluation without its peers (charset_normalizer alone takes minutes).
  export REPAIR_EVAL_NO_PEERS=1
fi
dir=build/bench
chart=docs/concurrency.png
export BENCH_RESULTS_DIR=$PWD/$dir/results
if $quick; then chart=$dir/concurrency-quick.png BENCH_RESULTS_DIR=$PWD/$dir/results-quick; fi
source scripts/firebird-env.sh
{ engine_can "$engine" legacy_udfs && engine_can "$engine" udr; } ||
  { echo "bench.sh: BENCH_FIREBIRD=$engine: the benchmarks need an engine that runs both modules" >&2; exit 2; }
# Only in_engine names a user's tree: the rest runs on the host's Firebird.
tree=""
if [ "$(engine_field "$engine" from)" = tree ]; then
  if ! tree=$(firebird_tree) || [ "$(firebird_version)" != "$engine" ]; then
    echo "bench.sh: BENCH_FIREBIRD=$engine needs QUELVAR_FIREBIRD_ROOT, a Firebird $engine tree" >&2
    exit 2
  fi
fi
unset QUELVAR_FIREBIRD_ROOT
case $(engine_field "$engine" from) in
  debian12) in_engine() { QUELVAR_FIREBIRD_VERSION=$engine "$@"; } ;;
  debian13) in_engine() { scripts/firebird-debian13.sh "$engine" run "$@"; } ;;
  tree) in_engine() { QUELVAR_FIREBIRD_ROOT=$tree "$@"; } ;;
esac

scripts/install-deps.sh build firebird bench udr detect

# The preset bench builds into $dir.
cmake --preset bench >/dev/null
cmake --build --preset bench --target quelvar_bench quelvar_sql_bench quelvar_udr \
  detect_eval repair_eval value_eval detect_bench quelvar_bench_trivial >&2

echo "=== Routines and entry points"
"$dir/bench/quelvar_bench" --benchmark_min_time="$min_time" \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_color=false

echo
echo "=== SQL in embedded Firebird $engine, per row"
in_engine bench/sql/run.sh "$dir"

echo
echo "=== SQL on a Firebird $engine server, 1 to 8 connections"
in_engine bench/concurrency/run.sh "$dir"

echo
echo "=== The functions over memo columns, embedded Firebird $engine"
in_engine bench/blob/run.sh "$dir"

echo
echo "=== GCPolicy cooperative against combined on a Firebird $engine server, update-heavy"
in_engine bench/gc/run.sh "$dir"

echo
echo "=== cs_detect and cs_repair: evaluation, cost per value, cost per row in SQL"
"$dir/bench/detect/detect_bench" --benchmark_min_time="$min_time" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_color=false
bench/detect/run.sh "$dir"

echo
echo "=== The column repair beside one UPDATE with cs_repair"
bench/repair_column/run.sh "$dir"

echo
echo "=== Chart of the concurrency figures"
bench/concurrency/chart.sh "$BENCH_RESULTS_DIR" "$chart"

if $quick; then
  echo
  echo "Quick run: everything builds and runs; its figures and verdicts mean nothing."
fi
