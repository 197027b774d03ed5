#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cs_detect's and cs_repair's benchmarks:
# - cs_detect's evaluation against uchardet on the fortunes held out of its
#   model (detect_eval, see eval.cpp), and cs_repair's against enca, uchardet
#   and charset_normalizer (repair_eval, see repair_eval.cpp; some minutes,
#   most of them charset_normalizer's);
# - their cost per row in embedded Firebird against trivial UDRs of the same
#   declarations (trivial_udr.cpp): SELECT SUM(f(txt)) (SUM(CHAR_LENGTH(f(txt)))
#   for cs_repair) over a table of Czech sentences in the six codes and as
#   UTF-8 bytes (WIN1250 column), runs interleaved: medians of elapsed and CPU
#   time, and the median of each run's ratio of each function to its trivial
#   UDR, whole and less the bare SELECT SUM(CHAR_LENGTH(txt)). A run's queries
#   follow each other, so a slow spell of a shared machine tends to fall on
#   all of them; still, run it on an idle machine.
#
#   bench/detect/run.sh BUILD_DIR    (built with -DQUELVAR_BUILD_BENCHMARKS=ON)
# Environment: BENCH_ROWS (1000000), BENCH_RUNS (7), BENCH_EVAL (1; 0 times
# the functions alone).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
rows=${BENCH_ROWS:-1000000}
runs=${BENCH_RUNS:-7}
work=$build/detect-bench
declaration=$build/sql/quelvar_udr.sql

if [ "${BENCH_EVAL:-1}" != 0 ]; then
  echo "--- cs_detect against uchardet, held-out fortunes of fortunes-cs"
  fortunes=$(sed -n 's/^QUELVAR_FORTUNES_CS_DIR:PATH=//p' "$build/CMakeCache.txt")
  "$build/bench/detect/detect_eval" "$fortunes"
  echo
  echo "--- cs_repair against enca, uchardet and charset_normalizer, held-out fortunes of fortunes-cs"
  mkdir -p "$build/detect-bench-eval"
  "$build/bench/detect/repair_eval" "$fortunes" "$build/detect-bench-eval"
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
# One isql session per run; each run starts one query further on. Lines of
# $work/times: run, label, elapsed seconds, CPU seconds (user time, which is
# all a UDR call takes: it makes no system call).
for run in $(seq "$runs"); do
  {
    echo "SELECT SUM(cs_detect(txt)) FROM t ROWS 1000;"  # loads the modules before anything is timed
    echo "SET STATS ON;"
    for i in $(seq 0 $((count - 1))); do echo "SELECT ${queries[$(((run + i) % count))]} FROM t;"; done
  } | isql "$database" | awk '/^Elapsed time=/ { e = $3 } /^Cpu = / { print e, $3 }' >"$work/runs/$run.raw"
  for i in $(seq 0 $((count - 1))); do
    echo "$run ${labels[$(((run + i) % count))]} $(sed -n "$((i + 1))p" "$work/runs/$run.raw")"
  done >>"$work/times"
done

# The median, over the runs, of an awk expression of a run's times (e, c:
# arrays by label of its elapsed and CPU seconds).
median() { # EXPRESSION
  awk '{ e[$1, $2] = $3; c[$1, $2] = $4; if ($1 > last) last = $1 }
    END { for (r = 1; r <= last; r++) {
      bare_e = e[r, "bare"]; trivial_e = e[r, "trivial"]; detect_e = e[r, "cs_detect"]
      bare_c = c[r, "bare"]; trivial_c = c[r, "trivial"]; detect_c = c[r, "cs_detect"]
      text_e = e[r, "trivial_text"]; repair_e = e[r, "cs_repair"]
      text_c = c[r, "trivial_text"]; repair_c = c[r, "cs_repair"]
      print ('"$1"') } }' "$work/times" | sort -g |
    awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
per_row() { awk -v s="$1" -v rows="$rows" 'BEGIN { printf "%.3f", s * 1e6 / rows }'; }
ratio() { # NUMERATOR DENOMINATOR, each an expression of one run
  awk -v r="$(median "$2 > 0 ? ($1) / ($2) : 0")" 'BEGIN { printf "%.3f", r }'
}

echo
echo "--- cs_detect and cs_repair in embedded Firebird: $rows rows, $runs interleaved runs, medians"
printf '%-40s %14s %14s\n' query "elapsed us/row" "CPU us/row"
for i in $(seq 0 $((count - 1))); do
  label=${labels[$i]}
  case $label in cs_detect) label=detect ;; trivial_text) label=text ;; cs_repair) label=repair ;; esac
  printf '%-40s %14s %14s\n' "SELECT ${queries[$i]}" "$(per_row "$(median "${label}_e")")" \
    "$(per_row "$(median "${label}_c")")"
done
# Firebird 4.0's isql prints no CPU time: the ratio is then 0 and says nothing.
cpu_text() { if [ "$1" = 0.000 ]; then echo "- (this isql gives no CPU time)"; else echo "$1"; fi; }
# FUNCTION's timings against TRIVIAL's, each per row, beyond the bare column
# and in CPU time, held to AIM; TITLE says what is compared.
against_trivial() { # FUNCTION TRIVIAL AIM TITLE
  local whole beyond beyond_cpu verdict
  whole=$(ratio "$1_e" "$2_e")
  beyond=$(ratio "$1_e - bare_e" "$2_e - bare_e")
  beyond_cpu=$(ratio "$1_c - bare_c" "$2_c - bare_c")
  verdict=$(awk -v a="$whole" -v b="$beyond" -v c="$beyond_cpu" -v aim="$3" \
    'BEGIN { print (a <= aim && b <= aim && c <= aim) ? "met" : "NOT met" }')
  echo "$4, the median of each run's ratio: $whole per row, $beyond beyond the bare column;"
  echo "in CPU time $(cpu_text "$beyond_cpu") beyond the bare column (aim: at most $3): $verdict"
}
against_trivial detect trivial 1.10 "cs_detect / trivial UDR"
against_trivial repair text 1.20 "cs_repair / trivial UDR of its declaration"
