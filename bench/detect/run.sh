#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cs_detect's and cs_repair's benchmarks:
# - cs_detect's evaluation against uchardet on the fortunes held out of its
#   model (detect_eval, see eval.cpp), and cs_repair's against enca, uchardet
#   and charset_normalizer (repair_eval, see repair_eval.cpp; some minutes,
#   most of them charset_normalizer's), and on the values a table holds,
#   alone and in mixed columns, against enca and uchardet (value_eval, see
#   value_eval.cpp; about a minute);
# - their cost per row in embedded Firebird against trivial UDRs of the same
#   declarations (trivial_udr.cpp): SELECT SUM(f(txt)) (SUM(CHAR_LENGTH(f(txt)))
#   for cs_repair) over a table of Czech sentences in the six codes and as
#   UTF-8 bytes (WIN1250 column), runs interleaved, times from isql's
#   SET STATS: for each query the median, quartiles and range over the runs of
#   its elapsed and CPU time per row, and of each run's ratio of each function
#   to its trivial UDR, whole and less the bare SELECT SUM(CHAR_LENGTH(txt));
#   the machine's load beside them. A run's queries follow each other, so a
#   slow spell of a shared machine tends to fall on all of them; still, run
#   it on an idle machine.
#
#   bench/detect/run.sh [--no-eval] BUILD_DIR    (built with -DQUELVAR_BUILD_BENCHMARKS=ON)
#       --no-eval: the costs per row alone, without the evaluations (as BENCH_EVAL=0)
# Environment: BENCH_ROWS (1000000), BENCH_RUNS (7), BENCH_EVAL (1; 0 times
# the functions alone).
set -euo pipefail
usage="usage: run.sh [--no-eval] BUILD_DIR"
evaluate=${BENCH_EVAL:-1}
if [ "${1:-}" = --no-eval ]; then evaluate=0 && shift; fi
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?$usage}" && pwd)
rows=${BENCH_ROWS:-1000000}
runs=${BENCH_RUNS:-7}
work=$build/detect-bench
declaration=$build/sql/quelvar_udr.sql
source "$root/bench/stats.sh"

die() { echo "bench/detect/run.sh: $*" >&2; exit 1; }

if [ "$evaluate" != 0 ]; then
  echo "--- cs_detect against uchardet, held-out fortunes of fortunes-cs"
  fortunes=$(sed -n 's/^QUELVAR_FORTUNES_CS_DIR:PATH=//p' "$build/CMakeCache.txt")
  "$build/bench/detect/detect_eval" "$fortunes"
  echo
  echo "--- cs_repair against enca, uchardet and charset_normalizer, held-out fortunes of fortunes-cs"
  mkdir -p "$build/detect-bench-eval"
  "$build/bench/detect/repair_eval" "$fortunes" "$build/detect-bench-eval"
  echo
  echo "--- cs_repair on words, names, short values and sentences (the report half), alone and in columns, against enca and uchardet"
  "$build/bench/detect/value_eval" report
fi

source "$root/scripts/firebird-env.sh"
rm -rf "$work" && mkdir -p "$work/no-udf" "$work/runs" "$work/udr"
# Both UDR modules in one directory: Firebird 3.0 looks in the first only.
cp "$build"/udr/libquelvar_udr.so "$build"/bench-udr/libquelvar_bench_trivial.so "$work/udr/"
firebird_env_setup "$work/firebird" "$work/no-udf" "$work/udr"
isql() { isql-fb -q -bail "$@"; }

# Each row's sentence goes into one of the six codes in turn.
source "$root/bench/sentences.sh"
database=$work/detect.fdb
echo "CREATE DATABASE '$database' DEFAULT CHARACTER SET NONE;" | isql
isql -i "$declaration" "$database"
{
  cat <<SQL
CREATE FUNCTION bench_trivial_detect (s VARCHAR(2000) CHARACTER SET NONE) RETURNS INTEGER
  EXTERNAL NAME 'quelvar_bench_trivial!bench_trivial_detect' ENGINE UDR;
CREATE FUNCTION bench_trivial (s VARCHAR(2000) CHARACTER SET NONE) RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_bench_trivial!bench_trivial' ENGINE UDR;
SQL
  # Every seventh row in UTF-8 bytes, as the engine writes the sentence in UTF-8.
  sentence_table_sql "$rows" "IIF(MOD(:i, 7) = 6,
    CAST(CAST(CAST($sentence AS VARCHAR(40) CHARACTER SET WIN1250) || ' ' || :i AS VARCHAR(60) CHARACTER SET UTF8)
         AS VARCHAR(100) CHARACTER SET OCTETS),
    cs_convert(CAST($sentence AS VARCHAR(40) CHARACTER SET NONE) || ' ' || :i, 4,
               DECODE(MOD(:i, 7), 0, 1, 1, 2, 2, 4, 3, 5, 4, 6, 7)))"
} | isql "$database"

labels=(bare trivial cs_detect trivial_text cs_repair)
queries=("SUM(CHAR_LENGTH(txt))" "SUM(bench_trivial_detect(txt))" "SUM(cs_detect(txt))"
  "SUM(CHAR_LENGTH(bench_trivial(txt)))" "SUM(CHAR_LENGTH(cs_repair(txt)))")
count=${#labels[@]}

# isql's figures ("elapsed cpu", in seconds) for each statement after SET
# STATS ON, in order, from the output of isql -e -m (statements echoed, errors
# in line); "-" for one it did not print. 3.0 prints "Elapsed time= 0.290 sec",
# 4.0 "Elapsed time = 0.290 sec"; both "Cpu = 0.280 sec" (user time, in
# steps of 10 ms). An error's statement and message go to stderr, and the
# status is 1.
isql_figures() { # OUTPUT
  awk '
    function flush() {
      if (timed) print (e == "" ? "-" : e), (c == "" ? "-" : c)
      e = c = ""
    }
    /^SET STATS ON;/ { stats = 1; next }
    /^SELECT / { flush(); statement = $0; timed = stats; next }
    /^Statement failed/ { failed = statement; message = $0; reading = 1; next }
    reading && /^Current memory/ { reading = 0 }
    reading { message = message "\n" $0; next }
    /^Elapsed time *=/ { sub(/^Elapsed time *= */, ""); e = $1 }
    /^Cpu *=/ { sub(/^Cpu *= */, ""); c = $1 }
    END {
      flush()
      if (failed != "") { print "isql failed on " failed "\n" message > "/dev/stderr"; exit 1 }
    }' "$1"
}

is_seconds() { [[ $1 =~ ^[0-9]+(\.[0-9]+)?$ ]]; }

# Run RUN: one isql session, each run one query further on; appends lines
# "run label elapsed cpu" to $work/times, or fails naming the query.
time_run() { # RUN
  local run=$1 out=$work/runs/$1.out status=0 order=() i figures elapsed cpu
  for i in $(seq 0 $((count - 1))); do order+=($(((run + i) % count))); done
  {
    echo "SELECT SUM(cs_detect(txt)) FROM t ROWS 1000;" # loads the modules before anything is timed
    echo "SET STATS ON;"
    for i in "${order[@]}"; do echo "SELECT ${queries[$i]} FROM t;"; done
  } | isql -e -m "$database" >"$out" 2>&1 || status=$?
  figures=$(isql_figures "$out") || die "run $run: isql failed (its output: $out)"
  [ "$status" -eq 0 ] || die "run $run: isql exited with $status: $(tail -n 5 "$out")"
  for i in "${!order[@]}"; do
    read -r elapsed cpu <<<"$(sed -n "$((i + 1))p" <<<"$figures")"
    { is_seconds "${elapsed:-}" && is_seconds "${cpu:-}"; } ||
      die "run $run: no elapsed or CPU time from isql for SELECT ${queries[${order[$i]}]} FROM t (its output: $out)"
    echo "$run ${labels[${order[$i]}]} $elapsed $cpu" >>"$work/times"
  done
}

load=$(stats_load)
for run in $(seq "$runs"); do time_run "$run"; done

# One figure a run: an awk expression of the run's times (e, c: arrays by
# label of its elapsed and CPU seconds), "none" where it divides by 0 or less.
per_run() { # EXPRESSION
  awk '{ e[$1, $2] = $3; c[$1, $2] = $4; if ($1 > last) last = $1 }
    function over(n, d) { return d > 0 ? n / d : "none" }
    END { for (r = 1; r <= last; r++) {
      bare_e = e[r, "bare"]; trivial_e = e[r, "trivial"]; detect_e = e[r, "cs_detect"]
      bare_c = c[r, "bare"]; trivial_c = c[r, "trivial"]; detect_c = c[r, "cs_detect"]
      text_e = e[r, "trivial_text"]; repair_e = e[r, "cs_repair"]
      text_c = c[r, "trivial_text"]; repair_c = c[r, "cs_repair"]
      print ('"$1"') } }' "$work/times"
}
spread_format='%7.3f  %7.3f..%-7.3f  %7.3f..%.3f'
per_row=$(awk -v rows="$rows" 'BEGIN { printf "%.17g", 1e6 / rows }') # seconds to µs a row
per_row_table() { # TITLE e|c
  local i label
  echo "$1"
  printf '%-44s %7s    %-14s    %s\n' query median quartiles min..max
  for i in $(seq 0 $((count - 1))); do
    label=${labels[$i]}
    case $label in cs_detect) label=detect ;; trivial_text) label=text ;; cs_repair) label=repair ;; esac
    printf '%-44s %s\n' "SELECT ${queries[$i]}" "$(per_run "${label}_$2" | stats_format "$spread_format" "$per_row" 7)"
  done
}

echo
echo "--- cs_detect and cs_repair in embedded Firebird $(firebird_version): $rows rows, $runs interleaved runs"
stats_load_line "$load"
per_row_table "elapsed µs/row, over the runs:" e
per_row_table "CPU µs/row (isql's user time, in steps of 10 ms), over the runs:" c

# Each run's ratios of FUNCTION to TRIVIAL, whole, beyond the bare column
# and in CPU time beyond it; met when their medians are at most AIM.
against_trivial() { # FUNCTION TRIVIAL AIM TITLE
  local whole beyond beyond_cpu ratios verdict
  whole=$(per_run "over($1_e, $2_e)")
  beyond=$(per_run "over($1_e - bare_e, $2_e - bare_e)")
  beyond_cpu=$(per_run "over($1_c - bare_c, $2_c - bare_c)")
  echo
  echo "$4, each run's ratio, over the runs:"
  printf '%-44s %7s    %-14s    %s\n' ratio median quartiles min..max
  printf '%-44s %s\n' "elapsed, per row" "$(stats_format "$spread_format" 1 7 <<<"$whole")"
  printf '%-44s %s\n' "elapsed beyond the bare column" "$(stats_format "$spread_format" 1 7 <<<"$beyond")"
  printf '%-44s %s\n' "CPU beyond the bare column" "$(stats_format "$spread_format" 1 7 <<<"$beyond_cpu")"
  verdict=$(for ratios in "$whole" "$beyond" "$beyond_cpu"; do stats_summary <<<"$ratios" | cut -d' ' -f1; done |
    awk -v aim="$3" '$1 == "-" || $1 > aim { missed = 1 } END { print missed ? "NOT met" : "met" }')
  echo "aim: medians at most $3: $verdict"
}
against_trivial detect trivial 1.10 "cs_detect / trivial UDR (bench_trivial_detect)"
against_trivial repair text 1.20 "cs_repair / trivial UDR of its declaration (bench_trivial)"
