#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The migration's cost (quelvar_udf_to_udr.sql), embedded, by wall time:
# - on schemas of growing size, each like an application's: tables with
#   text columns, a computed column and an expression index over the
#   functions, every other table an index through a package; packages of six
#   functions that call each other, each package's first function calling
#   the one of the package before, in chains of 50 packages (3.0.11 cannot
#   parse a chain of 100: "Error while parsing function PKG99.F1's BLR", on
#   the legacy database too); procedures and views over them;
# - on one table of growing row count with one expression index, beside the
#   script before the walk was made linear (taken from git, REVISION), which
#   rebuilt every index it checked.
#
# - on the same schemas with every expression index inactive, as gbak -c -i
#   or a bulk load leaves them (each is found by the names of its text);
# - on 1,000,000 rows with two expression indexes, beside the floor: where
#   the modules agree it keeps both and computes each one's keys once, so
#   the floor is one scan per index computing its keys, on a migrated copy;
#   and apart, its fixed cost, the same migration with no rows; the spread
#   of each and of the ratios, and the machine's load.
#
#   bench/migration/run.sh BUILD_DIR [REVISION]
#   BENCH_MIGRATION_SCALES="1 2 4 8"  (100 tables each)
#   BENCH_MIGRATION_INACTIVE_SCALES="5 10 20"  (100 tables each)
#   BENCH_MIGRATION_ROWS="250000 500000 1000000"
#   BENCH_MIGRATION_FLOOR_ROWS=1000000
#   BENCH_MIGRATION_PARTS="schema inactive rows floor"  (which to run)
#   BENCH_MIGRATION_RUNS=3  (each figure the median of that many runs,
#                            the two scripts' runs interleaved)
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [REVISION]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
revision=${2:-465eaa7}
scales=${BENCH_MIGRATION_SCALES:-1 2 4 8}
row_counts=${BENCH_MIGRATION_ROWS:-250000 500000 1000000}
runs=${BENCH_MIGRATION_RUNS:-3}
inactive_scales=${BENCH_MIGRATION_INACTIVE_SCALES:-5 10 20}
floor_rows=${BENCH_MIGRATION_FLOOR_ROWS:-1000000}
parts=" ${BENCH_MIGRATION_PARTS:-schema inactive rows floor} "
part() { [[ $parts == *" $1 "* ]]; }
work=$build/bench-migration
udr_length=$(sed -n "s/^'\\?CREATE FUNCTION cs_out (s VARCHAR(\\([0-9]*\\)).*/\\1/p" "$build/sql/quelvar_udr.sql")
# shellcheck source=scripts/firebird-env.sh
source "$root/scripts/firebird-env.sh"
# shellcheck source=bench/stats.sh
source "$root/bench/stats.sh"
rm -rf "$work" && mkdir -p "$work"
firebird_env_setup "$work/root" "$build/src" "$build/udr" >/dev/null

isql() { isql-fb -q -b -ch NONE "$@"; }
# A command that fails prints its output and "failed" for its figure.
seconds() { # COMMAND...: its wall time in seconds, to the millisecond
  local start end
  start=$(date +%s%N)
  if ! "$@" >"$work/last.out" 2>&1; then
    { echo "bench/migration/run.sh: $* failed:"; tail -n 20 "$work/last.out"; } >&2
    echo failed
    return 0
  fi
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.2f\n", ns / 1e9 }'
}

# A run that failed makes the figure FAILED (its output went to stderr).
median() {
  [[ " $* " != *" failed "* ]] || { echo FAILED; return; }
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

schema_sql() { # TABLES
  local tables=$1 packages=$(($1 / 10)) p t i j
  echo "SET TERM ^;"
  for p in $(seq 1 "$packages"); do
    echo "CREATE PACKAGE pkg$p AS BEGIN"
    for i in 1 2 3 4 5 6; do echo "  FUNCTION f$i (s VARCHAR(200), n INTEGER) RETURNS VARCHAR(200);"; done
    echo "END^"
  done
  for p in $(seq 1 "$packages"); do
    echo "CREATE PACKAGE BODY pkg$p AS BEGIN"
    for i in 1 2 3 4 5 6; do
      echo "  FUNCTION f$i (s VARCHAR(200), n INTEGER) RETURNS VARCHAR(200) AS BEGIN"
      if [ "$i" = 1 ] && [ $(((p - 1) % 50)) -ne 0 ]; then
        echo "    IF (n < 0) THEN RETURN pkg$((p - 1)).f1(s, n + 1);"
      fi
      echo "    IF (n <= 0) THEN RETURN cs_out_upper(s);"
      for j in 1 2 3 4 5 6; do [ "$i" = "$j" ] || echo "    IF (MOD(n, 6) = $j) THEN RETURN f$j(s, n - 1);"; done
      echo "    RETURN f$i(s, n - 1);"
      echo "  END"
    done
    echo "END^"
    echo "CREATE PROCEDURE proc$p (s VARCHAR(200)) RETURNS (k VARCHAR(200)) AS BEGIN k = pkg$p.f2(s, 3); SUSPEND; END^"
  done
  echo "SET TERM ;^"
  echo "COMMIT;"
  for t in $(seq 1 "$tables"); do
    echo "CREATE TABLE t$t (id INTEGER NOT NULL PRIMARY KEY, c1 VARCHAR(200), c2 VARCHAR(200), c3 VARCHAR(200),"
    echo "  c4 VARCHAR(200), c5 VARCHAR(200), n1 INTEGER, n2 INTEGER, d1 DATE, plain_c1 COMPUTED BY (cs_out(c1)));"
    echo "CREATE INDEX t${t}_c1 ON t$t COMPUTED BY (CAST(LEFT(cs_out_upper(c1), 40) AS VARCHAR(40) CHARACTER SET NONE));"
    [ $((t % 2)) = 1 ] ||
      echo "CREATE INDEX t${t}_c2 ON t$t COMPUTED BY (CAST(LEFT(pkg$(((t - 1) % packages + 1)).f1(c2, 4), 40) AS VARCHAR(40) CHARACTER SET NONE));"
    echo "CREATE INDEX t${t}_n1 ON t$t (n1);"
    [ $((t % 10)) != 0 ] ||
      echo "CREATE VIEW v$t (id, k) AS SELECT id, CAST(cs_upper(c3) AS VARCHAR(200) CHARACTER SET NONE) FROM t$t;"
  done
  echo "COMMIT;"
  for t in $(seq 1 "$tables"); do
    echo "INSERT INTO t$t (id, c1, c2, c3, n1) SELECT r.rdb\$relation_id, r.rdb\$relation_name, r.rdb\$relation_name,"
    echo "  r.rdb\$relation_name, r.rdb\$relation_id FROM rdb\$relations r WHERE r.rdb\$relation_id < 20;"
  done
  echo "COMMIT;"
}

sizes() { # DATABASE: tables, columns, PSQL routines, dependency rows, indexes over the functions
  isql "$1" <<'SQL' | sed 's/  */ /g; s/^ //' | grep -v '^$'
SET HEADING OFF;
SELECT (SELECT COUNT(*) FROM rdb$relations WHERE rdb$system_flag = 0 AND rdb$view_blr IS NULL),
       (SELECT COUNT(*) FROM rdb$relation_fields WHERE rdb$system_flag = 0),
       (SELECT COUNT(*) FROM rdb$functions WHERE rdb$system_flag = 0) + (SELECT COUNT(*) FROM rdb$procedures WHERE rdb$system_flag = 0),
       (SELECT COUNT(*) FROM rdb$dependencies),
       (SELECT COUNT(*) FROM rdb$indices WHERE rdb$system_flag = 0 AND rdb$expression_blr IS NOT NULL)
FROM rdb$database;
SQL
}

# ROWS rows of doc, each a Czech word and its number, committed.
doc_rows_sql() { # ROWS
  cat <<SQL
SET TERM ^;
EXECUTE BLOCK AS DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < $1) DO BEGIN
    INSERT INTO doc VALUES (:i, x'9E6C759D6F75E86BFD206BF9F220' || :i);
    i = i + 1;
  END
END^
SET TERM ;^
COMMIT;
SQL
}

new_legacy_database() { # PATH
  rm -f "$1"
  echo "CREATE DATABASE '$1' DEFAULT CHARACTER SET NONE;" | isql && isql -i "$build/sql/quelvar_udf.sql" "$1" >/dev/null
}

migrate() { isql -i "$1" "$2"; }

schema_table() { # TITLE INACTIVE SCALE...
  local title=$1 inactive=$2 scale db tables columns routines dependencies indexes times
  shift 2
  echo
  echo "=== $title (embedded Firebird $(firebird_version), 19 rows a table; median of $runs)"
  echo "| tables | columns | PSQL functions and procedures | dependencies | expression indexes | migration, s |"
  echo "|---|---|---|---|---|---|"
  for scale in "$@"; do
    db=$work/schema-$inactive-$scale.fdb
    new_legacy_database "$db"
    schema_sql $((scale * 100)) >"$work/schema-$scale.sql"
    isql -i "$work/schema-$scale.sql" "$db" >/dev/null
    if [ "$inactive" = yes ]; then
      inactive_sql "$db" >"$work/inactive.sql"
      isql -i "$work/inactive.sql" "$db" >/dev/null
    fi
    read -r tables columns routines dependencies indexes <<<"$(sizes "$db")"
    times=()
    for _ in $(seq 1 "$runs"); do
      cp "$db" "$db.run"
      times+=("$(seconds migrate "$build/sql/quelvar_udf_to_udr.sql" "$db.run")")
    done
    rm -f "$db.run" "$db"
    echo "| $tables | $columns | $routines | $dependencies | $indexes | $(median "${times[@]}") |"
  done
}

# Every expression index of DATABASE made inactive.
inactive_sql() { # DATABASE
  isql "$1" <<<"SET HEADING OFF; SELECT 'ALTER INDEX ' || TRIM(rdb\$index_name) || ' INACTIVE;' FROM rdb\$indices
    WHERE rdb\$system_flag = 0 AND rdb\$expression_blr IS NOT NULL;" | grep 'ALTER INDEX'
  echo "COMMIT;"
}

start_load=$(stats_load)
read -ra scale_list <<<"$scales"
read -ra inactive_list <<<"$inactive_scales"
! part schema || schema_table "The migration on schemas of growing size" no "${scale_list[@]}"
! part inactive || schema_table "The same schemas, every expression index inactive" yes "${inactive_list[@]}"

# The script as it was, for the row counts (its walk is fine on one table).
git -C "$root" show "$revision:sql/quelvar_udf_to_udr.sql.in" | sed "s/@QUELVAR_UDR_TEXT_LENGTH@/$udr_length/g" >"$work/before.sql"
part rows || row_counts=""

[ -z "$row_counts" ] || echo
[ -z "$row_counts" ] || echo "=== The migration of one table with one expression index, by rows (embedded Firebird $(firebird_version); median of $runs)"
if [ -n "$row_counts" ]; then
  echo "| rows | migration, s | the script of $revision, s |"
  echo "|---|---|---|"
fi
for rows in $row_counts; do
  db=$work/rows-$rows.fdb
  new_legacy_database "$db"
  isql "$db" <<SQL
CREATE TABLE doc (id INTEGER NOT NULL PRIMARY KEY, body VARCHAR(200));
CREATE INDEX doc_key ON doc COMPUTED BY (CAST(LEFT(cs_out_upper(body), 40) AS VARCHAR(40) CHARACTER SET NONE));
COMMIT;
SQL
  doc_rows_sql "$rows" | isql "$db"
  now=() before=()
  for _ in $(seq 1 "$runs"); do
    cp "$db" "$db.run"
    now+=("$(seconds migrate "$build/sql/quelvar_udf_to_udr.sql" "$db.run")")
    cp "$db" "$db.run"
    before+=("$(seconds migrate "$work/before.sql" "$db.run")")
  done
  rm -f "$db.run"
  echo "| $rows | $(median "${now[@]}") | $(median "${before[@]}") |"
done

# One table, two expression indexes: the migration beside the work it must
# do. Where the two modules agree the migration keeps both indexes and
# computes each one's keys once per row, by the UDR functions; so its floor
# is one scan per index computing its keys (on a migrated copy, the
# statement the migration runs for it), and what it costs besides is fixed:
# the same migration of the same schema with no rows.
floor_scans_sql() {
  cat <<'SQL'
SELECT COUNT(*), COUNT(CAST(LEFT(cs_out_upper(body), 40) AS VARCHAR(40) CHARACTER SET NONE)) FROM doc;
SELECT COUNT(*), COUNT(CAST(LEFT(cs_out(body), 40) AS VARCHAR(40) CHARACTER SET NONE)) FROM doc;
SQL
}
floor_database() { # PATH ROWS
  new_legacy_database "$1"
  isql "$1" <<SQL
CREATE TABLE doc (id INTEGER NOT NULL PRIMARY KEY, body VARCHAR(200));
CREATE INDEX doc_upper ON doc COMPUTED BY (CAST(LEFT(cs_out_upper(body), 40) AS VARCHAR(40) CHARACTER SET NONE));
CREATE INDEX doc_plain ON doc COMPUTED BY (CAST(LEFT(cs_out(body), 40) AS VARCHAR(40) CHARACTER SET NONE));
COMMIT;
SQL
  [ "$2" = 0 ] || doc_rows_sql "$2" | isql "$1"
}
# The migration's own account of what it did: its last line naming indexes,
# as it words it (another wording is printed as it is).
migration_summary() { grep -i 'index' "$1" | tail -n 1 | sed 's/^ *//; s/  */ /g'; }
if part floor; then
  load=$(stats_load)
  db=$work/floor.fdb
  floor_database "$db" "$floor_rows"
  floor_database "$work/empty.fdb" 0
  cp "$db" "$db.migrated"
  migrate "$build/sql/quelvar_udf_to_udr.sql" "$db.migrated" >"$work/floor-migration.out" ||
    { cat "$work/floor-migration.out" >&2; echo "bench/migration/run.sh: the migration failed" >&2; exit 1; }
  floor_scans_sql >"$work/floor.sql"
  echo "SELECT 1 FROM rdb\$database;" >"$work/attach.sql"
  mig=() scans=() fixed=() attach=()
  for _ in $(seq 1 "$runs"); do
    cp "$db" "$db.run"
    mig+=("$(seconds migrate "$build/sql/quelvar_udf_to_udr.sql" "$db.run")")
    scans+=("$(seconds migrate "$work/floor.sql" "$db.migrated")")
    attach+=("$(seconds migrate "$work/attach.sql" "$db.migrated")")
    cp "$work/empty.fdb" "$work/empty.fdb.run"
    fixed+=("$(seconds migrate "$build/sql/quelvar_udf_to_udr.sql" "$work/empty.fdb.run")")
  done
  rm -f "$db.run" "$db.migrated" "$work/empty.fdb.run"
  [[ " ${mig[*]} ${scans[*]} ${fixed[*]} ${attach[*]} " != *" failed "* ]] ||
    { echo "bench/migration/run.sh: a run failed (above)" >&2; exit 1; }
  echo
  echo "=== $floor_rows rows, two expression indexes: the migration against the scans it must make (embedded Firebird $(firebird_version); $runs runs interleaved)"
  stats_load_line "$load"
  echo "the migration said: $(migration_summary "$work/floor-migration.out")"
  echo "seconds (or ratio), median (q1..q3; min..max) over the runs:"
  spread() { printf '%s\n' "$@" | stats_format '%.2f (%.2f..%.2f; %.2f..%.2f)'; }
  each_run() { # AWK-EXPRESSION over m, s, f and a, the runs' figures in order
    local i
    for i in "${!mig[@]}"; do
      awk -v m="${mig[$i]}" -v s="${scans[$i]}" -v f="${fixed[$i]}" -v a="${attach[$i]}" "BEGIN { print $1 }"
    done
  }
  echo "| | s or ratio |"
  echo "|---|---|"
  echo "| the migration, $floor_rows rows | $(spread "${mig[@]}") |"
  echo "| one scan per index computing its keys (the floor) | $(spread "${scans[@]}") |"
  echo "| the migration with no rows (its fixed cost) | $(spread "${fixed[@]}") |"
  echo "| isql's attach and a one-row query (in both the floor and the fixed cost) | $(spread "${attach[@]}") |"
  echo "| the migration / the floor | $(each_run 'm / s' | stats_format '%.3f (%.3f..%.3f; %.3f..%.3f)') |"
  echo "| (the migration - its fixed cost) / (the floor - the attach) | $(each_run '(m - f) / (s - a)' | stats_format '%.3f (%.3f..%.3f; %.3f..%.3f)') |"
fi

echo
stats_load_line "$start_load"
