#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The functions over memo columns in embedded Firebird, each beside its
# control in one run: on memos of 100, 400 and 2000 bytes and of 1 MiB of
# Czech text in a WIN1250 column,
# - cs_out_blob against bench_trivial_blob, a do-nothing UDR that copies its
#   argument into a blob made as the module makes its result (the floor of
#   any such function), and the engine's own UPPER(notes) against cs_out_blob;
# - on memos up to 2000 bytes, cs_out_blob against its VARCHAR twin over a
#   cast of the memo, cs_out(CAST(notes AS VARCHAR(2000) ...)), and that
#   twin against the trivial UDR of its declaration over the same cast;
# - the parts of a blob UDR call, to show what the interface costs by itself
#   (bench/trivial_blob_udr.cpp): giving back the argument's id, reading the
#   argument, creating an empty blob, copying into the database's own pages
#   (bench_trivial_blob_main) where the module writes to the temporary space;
# - on the 2000-byte and 1 MiB memos, UPDATE t SET notes = f(notes), rolled
#   back, for the copies and cs_out_blob;
# and all of it once with ForcedWrites on and once off (two copies of the
# database). Each SELECT is SELECT SUM(OCTET_LENGTH(f(notes))), so each call
# writes its whole result; every total must equal the column's or the run
# fails, as it does on any engine error.
#
# Each run is one attachment per database: first an untimed blob-writing
# query (the first after an attach writes few pages), then every query in
# its own transaction, in an order shuffled anew for each run, the two
# databases taking turns to go first. Per query: the median, quartiles and
# range over the runs of its µs a row, its MiB/s at the median and the
# pages it wrote; per pair, the same of each run's ratio. Times are isql's
# elapsed times (SET STATS); the machine's load is printed beside them.
#
#   bench/blob/run.sh BUILD_DIR      (a build with QUELVAR_BUILD_BENCHMARKS)
# Environment: BENCH_BLOB_RUNS (7), BENCH_BLOB_SIZES ("100:100000 400:50000
# 2000:40000 1048576:64", bytes:rows), BENCH_BLOB_FORCED_WRITES ("on off"),
# BENCH_BLOB_UPDATES (1; 0 leaves the UPDATEs out), BENCH_BLOB_BEFORE (a
# libquelvar_udr.so of another build: its cs_out_blob is timed as
# before_cs_out_blob, against this build's).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
runs=${BENCH_BLOB_RUNS:-7}
sizes=${BENCH_BLOB_SIZES:-100:100000 400:50000 2000:40000 1048576:64}
forced_writes=${BENCH_BLOB_FORCED_WRITES:-on off}
updates=${BENCH_BLOB_UPDATES:-1}
before=${BENCH_BLOB_BEFORE:-}
source "$root/scripts/firebird-env.sh"
source "$root/bench/stats.sh"
work=$build/blob-bench-$(firebird_version)
twin_length=2000

die() { echo "bench/blob/run.sh: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work/udr" "$work/runs"
cp "$build"/udr/libquelvar_udr.so "$build"/bench-udr/libquelvar_bench_trivial.so "$work/udr/"
[ -z "$before" ] || cp "$before" "$work/udr/libquelvar_udr_before.so"
firebird_env_setup "$work/firebird" "$build/src" "$work/udr"
isql() { timeout 3600 isql-fb -q -bail "$@"; }

declarations_sql() {
  local name
  for name in bench_trivial_blob bench_trivial_blob_main bench_blob_pass bench_blob_read bench_blob_empty; do
    echo "CREATE FUNCTION $name (b BLOB SUB_TYPE TEXT CHARACTER SET NONE)
  RETURNS BLOB SUB_TYPE TEXT CHARACTER SET NONE EXTERNAL NAME 'quelvar_bench_trivial!$name' ENGINE UDR;"
  done
  echo "CREATE FUNCTION bench_trivial (s VARCHAR($twin_length) CHARACTER SET NONE)
  RETURNS VARCHAR($twin_length) CHARACTER SET NONE EXTERNAL NAME 'quelvar_bench_trivial!bench_trivial' ENGINE UDR;"
  [ -z "$before" ] || echo "CREATE FUNCTION before_cs_out_blob (b BLOB SUB_TYPE TEXT CHARACTER SET NONE)
  RETURNS BLOB SUB_TYPE TEXT CHARACTER SET NONE EXTERNAL NAME 'quelvar_udr_before!cs_out_blob' ENGINE UDR;"
  echo "COMMIT;"
}

# Table t<bytes> holds ROWS memos of BYTES: a Czech sentence doubled up to
# the size, then cut at a place that moves from row to row.
table_sql() { # BYTES ROWS
  cat <<SQL
CREATE TABLE t$1 (notes BLOB SUB_TYPE TEXT CHARACTER SET WIN1250);
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE memo BLOB SUB_TYPE TEXT CHARACTER SET WIN1250 = 'Příliš žluťoučký kůň úpěl ďábelské ódy. Dvořák. ';
  DECLARE i INTEGER = 0;
BEGIN
  WHILE (OCTET_LENGTH(memo) < $1 + 97) DO memo = memo || memo;
  WHILE (i < $2) DO BEGIN INSERT INTO t$1 VALUES (SUBSTRING(:memo FROM 1 + MOD(:i, 97) FOR $1)); i = i + 1; END
END^
SET TERM ;^
COMMIT;
SQL
}

# The queries, one a line: "label|table|kind|expression|control", kind
# select (the total must be the column's), empty (the total must be 0) or
# update (rolled back); control, where given, the label it is set against.
queries() {
  local size_rows bytes cast
  for size_rows in $sizes; do
    bytes=${size_rows%%:*}
    cast="CAST(notes AS VARCHAR($twin_length) CHARACTER SET WIN1250)"
    cat <<EOF
bare|t$bytes|select|notes|
copy|t$bytes|select|bench_trivial_blob(notes)|
copy_main|t$bytes|select|bench_trivial_blob_main(notes)|copy
pass|t$bytes|select|bench_blob_pass(notes)|
read|t$bytes|select|bench_blob_read(notes)|
empty|t$bytes|empty|bench_blob_empty(notes)|
cs_out_blob|t$bytes|select|cs_out_blob(notes)|copy
UPPER|t$bytes|select|UPPER(notes)|cs_out_blob
EOF
    [ -z "$before" ] || echo "before_cs_out_blob|t$bytes|select|before_cs_out_blob(notes)|cs_out_blob"
    if [ "$bytes" -le "$twin_length" ]; then
      cat <<EOF
cast|t$bytes|select|$cast|
trivial_cast|t$bytes|select|bench_trivial($cast)|
twin|t$bytes|select|cs_out($cast)|trivial_cast
EOF
    fi
    if [ "$updates" != 0 ] && [ "$bytes" -ge 2000 ]; then
      cat <<EOF
update_copy|t$bytes|update|bench_trivial_blob(notes)|
update_copy_main|t$bytes|update|bench_trivial_blob_main(notes)|update_copy
update_cs_out_blob|t$bytes|update|cs_out_blob(notes)|update_copy
EOF
    fi
  done
}

# cs_out_blob against its VARCHAR twin: set against each other by label.
extra_pairs="cs_out_blob:twin"

# One session's SQL: an untimed warm-up, then the queries in the order of
# stdin, each a label select (for updates), the statement, and its end.
session_sql() {
  local first=${sizes%% *}
  echo "SET LIST ON; SET STATS ON;"
  echo "SELECT 'warmup' AS q, SUM(OCTET_LENGTH(bench_trivial_blob(notes))) AS total FROM t${first%%:*}; COMMIT;"
  while IFS='|' read -r label table kind expression _; do
    case $kind in
      update)
        echo "SELECT '$label:$table' AS q FROM rdb\$database;"
        echo "UPDATE $table SET notes = $expression; ROLLBACK;"
        ;;
      *) echo "SELECT '$label:$table' AS q, SUM(OCTET_LENGTH($expression)) AS total FROM $table; COMMIT;" ;;
    esac
  done
}

# isql's output of a session as lines "label:table seconds writes total":
# a select's figures are those of the statistics right after its label, an
# update's those of the next (the label select has its own).
session_figures() { # KINDS_FILE
  awk -v kinds="$1" '
    BEGIN { while ((getline line < kinds) > 0) { split(line, f, " "); kind[f[1]] = f[2] } }
    $1 == "Q" { flush(); q = $2; block = 0; total = "-"; next }
    $1 == "TOTAL" { total = $2; next }
    /^Elapsed time *= *[0-9.]+ *sec/ {
      sub(/^Elapsed time *= */, ""); block++
      want = kind[q] == "update" ? 2 : 1
      if (q != "" && block == want) seconds = $1
      next
    }
    /^Writes *= *[0-9]+/ { sub(/^Writes *= */, ""); want = kind[q] == "update" ? 2 : 1; if (q != "" && block == want) writes = $1; next }
    function flush() { if (q != "" && q != "warmup") print q, seconds, writes, total; seconds = writes = "" }
    END { flush() }'
}

database_for() { echo "$work/blob-forced-$1.fdb"; }

load=$(stats_load)
first=$(database_for first)
echo "CREATE DATABASE '$first' DEFAULT CHARACTER SET NONE;" | isql -ch NONE
isql -ch NONE -i "$build/sql/quelvar_udr.sql" "$first" >/dev/null
declarations_sql | isql -ch NONE "$first"
for size_rows in $sizes; do table_sql "${size_rows%%:*}" "${size_rows##*:}" | isql -ch UTF8 "$first"; done
for mode in $forced_writes; do
  case $mode in on) setting=sync ;; off) setting=async ;; *) die "BENCH_BLOB_FORCED_WRITES: on or off, not $mode" ;; esac
  cp "$first" "$(database_for "$mode")"
  gfix -write "$setting" "$(database_for "$mode")"
done
rm -f "$first"

queries >"$work/queries"
awk -F'|' '{ print $1 ":" $2, $3 }' "$work/queries" >"$work/kinds"
read -ra modes <<<"$forced_writes"
for run in $(seq "$runs"); do
  for i in "${!modes[@]}"; do
    mode=${modes[$(((i + run) % ${#modes[@]}))]}
    out=$work/runs/$mode-$run
    awk -v seed="$run$i" 'BEGIN { srand(seed) } { print rand() "\t" $0 }' "$work/queries" | sort -g | cut -f2- |
      session_sql >"$out.sql"
    isql -ch NONE -i "$out.sql" "$(database_for "$mode")" >"$out.isql" 2>&1 ||
      { tail -n 20 "$out.isql" >&2; die "run $run, ForcedWrites $mode: isql failed (above)"; }
    session_figures "$work/kinds" <"$out.isql" | sed "s/^/$mode $run /" >"$out.figures"
  done
done
cat "$work"/runs/*.figures >"$work/figures"

# Every query has a time in every run, and the totals are the column's.
awk -v runs="$runs" -v modes="${#modes[@]}" -v kinds="$work/kinds" '
  BEGIN { while ((getline line < kinds) > 0) { split(line, f, " "); kind[f[1]] = f[2]; want++ } }
  $4 == "" || $4 == "-" && kind[$3] != "update" { print "no figures for " $3 " in run " $2 " (" $1 ")"; bad = 1 }
  { n[$3]++; split($3, lt, ":"); if (lt[1] == "bare") bare[$1, $2, lt[2]] = $6 }
  kind[$3] != "update" { total[$1, $2, $3] = $6 }
  END {
    for (q in kind) if (n[q] != runs * modes) { print q ": " n[q] + 0 " of " runs * modes " runs timed"; bad = 1 }
    for (k in total) {
      split(k, p, SUBSEP); split(p[3], lt, ":")
      expect = kind[p[3]] == "empty" ? 0 : bare[p[1], p[2], lt[2]]
      if (total[k] != expect) { print p[3] " (" p[1] ", run " p[2] "): total " total[k] ", the column has " expect; bad = 1 }
    }
    exit bad
  }' "$work/figures" || die "the figures above are missing or wrong ($work/runs)"

# One figure a run: µs a row of QUERY (us), its page writes (writes), or its
# time against CONTROL's (ratio).
per_run() { # us|writes|ratio MODE QUERY ROWS [CONTROL]
  awk -v kind="$1" -v mode="$2" -v q="$3" -v rows="$4" -v c="${5:-}" '
    $1 == mode { s[$2, $3] = $4; w[$2, $3] = $5; if ($2 > last) last = $2 }
    END {
      for (r = 1; r <= last; r++) {
        if (kind == "us") print s[r, q] / rows * 1e6
        else if (kind == "writes") print w[r, q]
        else print (s[r, c] > 0 ? s[r, q] / s[r, c] : "none")
      }
    }' "$work/figures"
}

echo "Memo columns, embedded Firebird $(firebird_version): $runs runs, each query's order shuffled in each run"
stats_load_line "$load"
echo "us/row: median (q1..q3; min..max) over the runs; MiB/s at the median; page writes: median"
for mode in $forced_writes; do
  for size_rows in $sizes; do
    bytes=${size_rows%%:*} rows=${size_rows##*:}
    echo
    echo "--- ForcedWrites $mode, $rows memos of $bytes bytes"
    printf '%-20s %-48s %-34s %8s %8s\n' query expression "us/row" "MiB/s" writes
    while IFS='|' read -r label table kind expression control; do
      [ "$table" = "t$bytes" ] || continue
      us=$(per_run us "$mode" "$label:$table" "$rows" | stats_summary | cut -d' ' -f1)
      printf '%-20s %-48s %-34s %8.1f %8s\n' "$label" "${expression:0:48}" \
        "$(per_run us "$mode" "$label:$table" "$rows" | stats_format '%.2f (%.2f..%.2f; %.2f..%.2f)')" \
        "$(awk -v us="$us" -v b="$bytes" 'BEGIN { print (us > 0 ? b / us * 1e6 / 1048576 : 0) }')" \
        "$(per_run writes "$mode" "$label:$table" "$rows" | stats_summary | cut -d' ' -f1)"
    done <"$work/queries"
    echo "ratios, each run's time over its control's: median (q1..q3; min..max)"
    {
      awk -F'|' -v t="t$bytes" '$2 == t && $5 != "" { print $1 ":" $5 }' "$work/queries"
      for pair in $extra_pairs; do
        if grep -q "^${pair#*:}|t$bytes|" "$work/queries"; then echo "$pair"; fi
      done
    } | while IFS=: read -r label control; do
      printf '  %-20s / %-16s %s\n' "$label" "$control" \
        "$(per_run ratio "$mode" "$label:t$bytes" "$rows" "$control:t$bytes" |
          stats_format '%.3f (%.3f..%.3f; %.3f..%.3f)')"
    done
  done
done
echo
stats_load_line "$load"
