#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What GCPolicy = cooperative costs against the shipped combined, on an
# update-heavy load: a server of its own per policy (scripts/firebird-server.sh,
# the engine firebird-env.sh picks), a table of BENCH_GC_ROWS rows with an
# expression index (over UPPER, so that combined can run at all: over a UDR
# function it crashes the server, tests/gc/run.sh), and 1 and 8 connections,
# each updating a range of its own BENCH_GC_ROUNDS times, one commit a round,
# so that each round leaves the last one's versions as garbage. Prints rows
# updated per second, the median of BENCH_GC_RUNS runs, and the ratio.
#
#   bench/gc/run.sh BUILD_DIR
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd) || exit 2
work=$build/bench-gc
rows=${BENCH_GC_ROWS:-40000}
rounds=${BENCH_GC_ROUNDS:-10}
runs=${BENCH_GC_RUNS:-3}
levels=${BENCH_GC_CONNECTIONS:-1 8}
source "$root/scripts/firebird-env.sh"
source "$root/scripts/firebird-server.sh"
trap firebird_server_stop EXIT

table() { # DATABASE
  isql-fb -q -b "$1" <<SQL
CREATE TABLE person (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(60) CHARACTER SET WIN1250, n INTEGER);
CREATE INDEX person_key ON person COMPUTED BY (UPPER(name) || n);
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < $rows) DO BEGIN INSERT INTO person VALUES (:i, 'Dvorak ' || :i, 0); i = i + 1; END
END^
SET TERM ;^
COMMIT;
SQL
}

# One connection's rounds over ids FROM to TO.
updates() { # DATABASE FROM TO
  for _ in $(seq 1 "$rounds"); do
    echo "UPDATE person SET n = n + 1 WHERE id BETWEEN $2 AND $3; COMMIT;"
  done | isql-fb -q -b "$1" >/dev/null
}

# Seconds for CONNECTIONS connections to update every row ROUNDS times.
timed_run() { # DATABASE CONNECTIONS
  local share=$((rows / $2)) c start end pids=()
  start=$(date +%s.%N)
  for c in $(seq 0 $(($2 - 1))); do
    updates "$1" $((c * share)) $((c * share + share - 1)) &
    pids+=($!)
  done
  wait "${pids[@]}" || return 1
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.3f\n", $2 - $1 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() { # POLICY CONNECTIONS: rows updated per second
  local dir=$work/$1 times=() remote
  rm -rf "$dir" && mkdir -p "$dir" || return 1
  firebird_server_prepare "$dir" "$build/src" "$build/udr" >"$dir/prepare.log" 2>&1 &&
    firebird_env_add_conf "$dir/firebird" "GCPolicy = $1" || return 1
  echo "CREATE DATABASE '$dir/gc.fdb' DEFAULT CHARACTER SET NONE;" | isql-fb -q -b && table "$dir/gc.fdb" || return 1
  firebird_server_start "$dir" || return 1
  remote=$(firebird_server_address "$dir/gc.fdb")
  for _ in $(seq 1 "$runs"); do times+=("$(timed_run "$remote" "$2")") || return 1; done
  firebird_server_stop
  printf '%s\n' "${times[@]}" | median | awk -v r=$((rows * rounds)) '{ printf "%.0f\n", r / $1 }'
}

firebird_server_files "$build" || { echo "cannot find or unpack the Firebird server" >&2; exit 1; }
echo "GCPolicy on Firebird $(firebird_version), a server of its own: $rows rows x $rounds rounds of UPDATE," \
  "rows per second (median of $runs)"
printf '%-12s %12s %12s %8s\n' connections combined cooperative ratio
for level in $levels; do
  combined=$(measure combined "$level") && cooperative=$(measure cooperative "$level") || exit 1
  printf '%-12s %12s %12s %8s\n' "$level" "$combined" "$cooperative" \
    "$(awk -v a="$cooperative" -v b="$combined" 'BEGIN { printf "%.2f", a / b }')"
done
