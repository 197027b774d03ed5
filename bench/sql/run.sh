#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Per-row cost of the functions in embedded Firebird: quelvar_udf's seven
# against the identity UDF of their shape, quelvar_udr's seven against the
# trivial UDR of theirs, beside the bare column and UPPER, all in one
# database and timed interleaved by bench/sql_bench.cpp (medians).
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
work=$build/sql-bench-$(firebird_version)

# Query lists (lines "label|expression|twin|target", see bench/sql_bench.cpp).
# Add a list, and its declarations to declarations.sh, to measure more.
query_lists=("$here/baselines.queries" "$here/quelvar_udf.queries" "$here/quelvar_udr.queries")

rm -rf "$work" && mkdir -p "$work/udr"
# Both UDR modules in one directory: Firebird 3.0 looks in the first only.
cp "$build"/udr/libquelvar_udr.so "$build"/bench-udr/libquelvar_bench_trivial.so "$work/udr/"
firebird_env_setup "$work/firebird" "$build/src" "$work/udr"
database=$work/bench.fdb
echo "CREATE DATABASE '$database' DEFAULT CHARACTER SET WIN1250;" | isql-fb -q -bail -user SYSDBA
"$here/declarations.sh" "$build" "$work/declarations.sql"
isql-fb -q -bail -user SYSDBA -i "$work/declarations.sql" "$database"
echo "Firebird $(firebird_version), embedded"
"$build/bench/quelvar_sql_bench" "$database" "$rows" "$runs" "${query_lists[@]}"
