#!/usr/bin/env bash
# Benchmarks: the letter routines against memcpy, iconv and the plain column
# search; the entry points per call against malloc + copy + free; and the
# seven functions in SQL in embedded Firebird against an identity UDF; and
# the UDR module's functions per row against the legacy ones and UPPER; and
# cs_detect's evaluation against uchardet and its cost per row.
# Installs what is missing, builds Release without sanitizers in build/bench,
# runs them all and prints the tables with their ratios.
#
# Usage: bench.sh [--quick]    --quick: a short smoke run (CI), no figures.
# Environment: BENCH_ROWS (1000000), BENCH_SQL_RUNS (5), BENCH_MIN_TIME (0.2 s
# per routine benchmark), BENCH_REPETITIONS (5).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

rows=${BENCH_ROWS:-1000000}
sql_runs=${BENCH_SQL_RUNS:-5}
min_time=${BENCH_MIN_TIME:-0.2}
repetitions=${BENCH_REPETITIONS:-5}
quick=false
if [ "${1:-}" = "--quick" ]; then
  quick=true rows=2000 sql_runs=1 min_time=0.001 repetitions=1
fi

# Declaration sets to measure: a declaration script and its query list
# (lines "label|expression|twin", see bench/sql_bench.cpp). Add a pair here
# to measure another set of functions beside quelvar_udf's.
dir=build/bench
sql_sets=(
  "$dir/sql/quelvar_udf.sql bench/sql/quelvar_udf.queries"
)

scripts/install-deps.sh build firebird bench udr detect

cmake -S . -B "$dir" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_BUILD_TYPE=Release -DQUELVAR_SANITIZE= \
  -DQUELVAR_BUILD_TESTS=OFF -DQUELVAR_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$dir" --target quelvar_bench quelvar_sql_bench quelvar_udr \
  detect_eval detect_bench quelvar_bench_trivial_udr >&2

echo "=== Routines and entry points"
"$dir/bench/quelvar_bench" --benchmark_min_time="$min_time" \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_color=false

echo
echo "=== SQL in embedded Firebird"
# shellcheck source=firebird-env.sh
source scripts/firebird-env.sh
firebird_env_setup "$dir/fbroot" "$dir/src"
sql_dir=$root/$dir/sql-bench
database=$sql_dir/bench.fdb
mkdir -p "$sql_dir"
rm -f "$database"
echo "CREATE DATABASE '$database' DEFAULT CHARACTER SET WIN1250;" | isql-fb -q -user SYSDBA

# The identity UDF is declared with the same string length as the module.
length=$(grep -o 'CSTRING([0-9]*) CHARACTER SET NONE NULL' "$dir/sql/quelvar_udf.sql" | sed -n '1s/ .*//; 1s/[^0-9]//gp')
[ -n "$length" ] || { echo "bench.sh: no CSTRING(n) in $dir/sql/quelvar_udf.sql" >&2; exit 1; }
sed "s/@LENGTH@/$length/g" bench/sql/identity_udf.sql.in >"$sql_dir/identity_udf.sql"
isql-fb -q -bail -user SYSDBA -i "$sql_dir/identity_udf.sql" "$database"

query_lists=(bench/sql/baselines.queries)
for set in "${sql_sets[@]}"; do
  read -r declarations queries <<<"$set"
  isql-fb -q -bail -user SYSDBA -i "$declarations" "$database"
  query_lists+=("$queries")
done
"$dir/bench/quelvar_sql_bench" "$database" "$rows" "$sql_runs" "${query_lists[@]}"

echo
echo "=== SQL in embedded Firebird, UDR module against the legacy one"
BENCH_ROWS=$rows BENCH_RUNS=$sql_runs bench/sql_udr/run.sh "$dir"

echo
echo "=== cs_detect: evaluation, cost per value, cost per row in SQL"
"$dir/bench/detect/detect_bench" --benchmark_min_time="$min_time" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_color=false
BENCH_ROWS=$rows BENCH_RUNS=$((sql_runs + 2)) bench/detect/run.sh "$dir"

if $quick; then
  echo
  echo "Quick run: everything builds and runs; its figures and verdicts mean nothing."
fi
