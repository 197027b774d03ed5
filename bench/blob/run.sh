#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The functions over memo columns in embedded Firebird, side by side in one
# run: cs_out_blob against a do-nothing BLOB UDR that copies its argument
# (bench_trivial_blob, the floor of any such function) and against the
# engine's own UPPER(notes), on memos of 1 MiB and of 2 KiB of Czech text in
# a WIN1250 column. Each query is SELECT SUM(OCTET_LENGTH(f(notes))) FROM t,
# so each call writes its whole result blob; the bare column is timed too.
# Best of BENCH_RUNS (5) runs, in rows/s and MiB/s of memo read. Run it on an
# otherwise idle machine: the times are wall-clock.
#
#   bench/blob/run.sh BUILD_DIR      (a build with QUELVAR_BUILD_BENCHMARKS)
# Environment: BENCH_RUNS (5), BENCH_BIG_ROWS (64), BENCH_SMALL_ROWS (20000).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
runs=${BENCH_RUNS:-5}
big_rows=${BENCH_BIG_ROWS:-64}
small_rows=${BENCH_SMALL_ROWS:-20000}
work=$build/blob-bench
source "$root/scripts/firebird-env.sh"
rm -rf "$work" && mkdir -p "$work/udr"
cp "$build"/udr/libquelvar_udr.so "$build"/bench-udr/libquelvar_bench_trivial.so "$work/udr/"
firebird_env_setup "$work/firebird" "$build/src" "$work/udr"
isql() { timeout 3600 isql-fb -q -bail "$@"; }

db=$work/blob.fdb
echo "CREATE DATABASE '$db' DEFAULT CHARACTER SET NONE;" | isql -ch NONE
isql -ch NONE -i "$build/sql/quelvar_udr.sql" "$db" >/dev/null
# Each table's memos: a Czech sentence doubled up to the size, then cut.
isql -ch UTF8 "$db" <<SQL
CREATE FUNCTION bench_trivial_blob (b BLOB SUB_TYPE TEXT CHARACTER SET NONE)
  RETURNS BLOB SUB_TYPE TEXT CHARACTER SET NONE EXTERNAL NAME 'quelvar_bench_trivial!bench_trivial_blob' ENGINE UDR;
CREATE TABLE big (notes BLOB SUB_TYPE TEXT CHARACTER SET WIN1250);
CREATE TABLE small (notes BLOB SUB_TYPE TEXT CHARACTER SET WIN1250);
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE memo BLOB SUB_TYPE TEXT CHARACTER SET WIN1250 = 'Příliš žluťoučký kůň úpěl ďábelské ódy. Dvořák. ';
  DECLARE i INTEGER = 0;
BEGIN
  WHILE (OCTET_LENGTH(memo) < 1048576) DO memo = memo || memo;
  WHILE (i < $big_rows) DO BEGIN INSERT INTO big VALUES (SUBSTRING(:memo FROM 1 FOR 1048576)); i = i + 1; END
  i = 0;
  WHILE (i < $small_rows) DO BEGIN INSERT INTO small VALUES (SUBSTRING(:memo FROM 1 + MOD(:i, 97) FOR 2048)); i = i + 1; END
END^
SET TERM ;^
COMMIT;
SQL

queries=("notes" "bench_trivial_blob(notes)" "cs_out_blob(notes)" "UPPER(notes)")
# One line per query and table: its elapsed seconds, as isql's statistics
# give them (every other line: the commits have theirs too).
time_queries() {
  {
    echo "SET STATS ON;"
    for table in big small; do
      # Each in a transaction of its own: the temporary blobs of a query
      # live until its transaction ends, and must not slow the next.
      for q in "${queries[@]}"; do echo "SELECT SUM(OCTET_LENGTH($q)) FROM $table; COMMIT;"; done
    done
  } | isql -ch NONE "$db" | sed -n 's/^Elapsed time *= *\([0-9.]*\) sec$/\1/p' | awk 'NR % 2 == 1'
}
mkdir -p "$work/runs"
for run in $(seq "$runs"); do time_queries >"$work/runs/$run"; done

echo "Memos: $big_rows of 1 MiB, $small_rows of 2 KiB; best of $runs runs"
paste "$work"/runs/* | awk -v big="$big_rows" -v small="$small_rows" -v names="${queries[*]}" '
  BEGIN { n = split(names, q, " ") }
  { m = $1; for (i = 2; i <= NF; i++) if ($i < m) m = $i; t[NR] = m }
  END {
    printf "%-28s %14s %10s %14s %10s\n", "", "1 MiB rows/s", "MiB/s", "2 KiB rows/s", "MiB/s"
    for (i = 1; i <= n; i++) {
      b = t[i]; s = t[n + i]
      printf "%-28s %14.0f %10.0f %14.0f %10.0f\n", q[i], big / b, big / b, small / s, small * 2 / 1024 / s
    }
    printf "cs_out_blob / copy: %.2f (1 MiB), %.2f (2 KiB); UPPER / cs_out_blob: %.2f, %.2f\n",
      t[3] / t[2], t[n + 3] / t[n + 2], t[4] / t[3], t[n + 4] / t[n + 3]
  }'
