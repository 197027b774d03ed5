#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The column repair's cost beside the one UPDATE it stands for: over a
# table of ROWS rows (customer, with a primary key) of Czech sentences, 90 %
# Windows-1250 and the rest in the six other codes and UTF-8 bytes, in
# embedded Firebird, each run in its own isql session on a fresh copy of
# the database, and rolled back:
#   UPDATE customer SET name = cs_repair(name)
#   EXECUTE PROCEDURE quelvar_repair_column('CUSTOMER', 'NAME')  (its two passes, the undo rows, the UPDATEs)
# Runs alternate; prints each one's seconds, their medians and spread, the
# median of the runs' ratios, and the load.
#
#   bench/repair_column/run.sh BUILD_DIR    (built with -DQUELVAR_BUILD_BENCHMARKS=ON)
# Environment: BENCH_ROWS (1000000), BENCH_RUNS (5).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
rows=${BENCH_ROWS:-1000000}
runs=${BENCH_RUNS:-5}
work=$build/repair-column-bench
source "$root/bench/stats.sh"
source "$root/scripts/firebird-env.sh"
rm -rf "$work" && mkdir -p "$work/no-udf" "$work/udr"
cp "$build"/udr/libquelvar_udr.so "$work/udr/"
firebird_env_setup "$work/firebird" "$work/no-udf" "$work/udr"
isql() { isql-fb -q -bail "$@"; }
source "$root/bench/sentences.sh"

load_before=$(stats_load)
database=$work/repair.fdb
echo "CREATE DATABASE '$database' DEFAULT CHARACTER SET NONE;" | isql
isql -i "$build/sql/quelvar_udr.sql" "$database" >/dev/null
isql -i "$build/sql/quelvar_repair.sql" "$database" >/dev/null
isql "$database" <<SQL
CREATE TABLE customer (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(100) CHARACTER SET NONE);
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
  DECLARE s VARCHAR(100) CHARACTER SET NONE;
BEGIN
  WHILE (i < $rows) DO BEGIN
    s = CAST($sentence AS VARCHAR(40) CHARACTER SET NONE) || ' ' || i;
    INSERT INTO customer VALUES (:i, IIF(MOD(:i, 10) < 9, :s,
      IIF(MOD(:i, 70) = 69, CAST(CAST(CAST(:s AS VARCHAR(60) CHARACTER SET WIN1250) AS VARCHAR(60) CHARACTER SET UTF8)
                                 AS VARCHAR(100) CHARACTER SET OCTETS),
          cs_convert(:s, 4, DECODE(MOD(:i, 70), 9, 1, 19, 2, 29, 5, 39, 6, 49, 7, 6)))));
    i = i + 1;
  END
END^
SET TERM ;^
COMMIT;
SQL

# Seconds of one statement in a session of its own, rolled back, on a
# fresh copy of the database (read once, so that it is in the cache): the
# back versions a rolled-back run leaves would otherwise be collected by
# the next one.
timed() { # STATEMENT
  local start end
  cp "$database" "$work/run.fdb"
  in_session "$work/run.fdb" "SELECT COUNT(*) FROM customer;"
  start=$(date +%s.%N)
  in_session "$work/run.fdb" "$1"
  end=$(date +%s.%N)
  awk -v start="$start" -v end="$end" 'BEGIN { print end - start }'
}
in_session() { # DATABASE STATEMENT
  printf '%s\nROLLBACK;\n' "$2" | isql "$1" >"$work/last.out" 2>&1 || {
    echo "run.sh: the engine refused: $2" >&2
    cat "$work/last.out" >&2
    exit 1
  }
}

update="UPDATE customer SET name = cs_repair(name);"
column="EXECUTE PROCEDURE quelvar_repair_column('CUSTOMER', 'NAME');"
: >"$work/times"
for run in $(seq "$runs"); do
  if [ $((run % 2)) = 1 ]; then
    u=$(timed "$update") c=$(timed "$column")
  else
    c=$(timed "$column") u=$(timed "$update")
  fi
  echo "$run $u $c" | tee -a "$work/times"
done
echo "$rows rows; run, seconds of the UPDATE, seconds of the column repair"
spread="%.3f (quartiles %.3f..%.3f, min..max %.3f..%.3f)"
echo "the UPDATE, seconds:          $(awk '{print $2}' "$work/times" | stats_format "$spread")"
echo "the column repair, seconds:   $(awk '{print $3}' "$work/times" | stats_format "$spread")"
echo "column repair / UPDATE:       $(awk '{print $3 / $2}' "$work/times" | stats_format "$spread")"
stats_load_line "$load_before"
