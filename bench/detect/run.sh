#!/usr/bin/env bash
# cs_detect's benchmarks:
# - its evaluation against uchardet on the fortunes held out of its model
#   (detect_eval, see eval.cpp);
# - its cost per row in embedded Firebird against a trivial UDR of the same
#   declaration (trivial_udr.cpp): SELECT SUM(f(txt)) over a table of Czech
#   sentences in the six codes (WIN1250 column), runs interleaved, medians of
#   elapsed time, also less the bare SELECT SUM(CHAR_LENGTH(txt)).
# Run it on an otherwise idle machine: the times are wall-clock.
#
#   bench/detect/run.sh BUILD_DIR    (built with -DQUELVAR_BUILD_BENCHMARKS=ON)
# Environment: BENCH_ROWS (1000000), BENCH_RUNS (7).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
rows=${BENCH_ROWS:-1000000}
runs=${BENCH_RUNS:-7}
work=$build/detect-bench
udr_dir=$(dirname "$(find "$build" -name libquelvar_udr.so -not -path '*/detect-bench/*' | head -n 1)")
declaration=$build/sql/quelvar_udr.sql
[ -f "$declaration" ] || declaration=$root/sql/quelvar_udr.sql

echo "--- cs_detect against uchardet, held-out fortunes of fortunes-cs"
"$build/bench/detect/detect_eval" "$(sed -n 's/^QUELVAR_FORTUNES_CS_DIR:PATH=//p' "$build/CMakeCache.txt")"

source "$root/scripts/firebird-env.sh"
rm -rf "$work" && mkdir -p "$work/no-udf" "$work/runs"
firebird_env_setup "$work/firebird" "$work/no-udf" "$udr_dir"
isql() { isql-fb -q -bail "$@"; }

# "Příliš žluťoučký kůň úpěl ďábelské ódy" in Windows-1250; each row gets a
# number and goes into one of the six codes in turn.
sentence="x'50f8ed6c699a209e6c759d6f75e86bfd206bf9f220fa70ec6c20efe162656c736be920f36479'"
database=$work/detect.fdb
echo "CREATE DATABASE '$database' DEFAULT CHARACTER SET NONE;" | isql
isql -i "$declaration" "$database"
isql "$database" <<SQL
CREATE FUNCTION bench_trivial_detect (s VARCHAR(2000) CHARACTER SET NONE) RETURNS INTEGER
  EXTERNAL NAME 'quelvar_bench_trivial_udr!trivial_detect' ENGINE UDR;
CREATE TABLE t (txt VARCHAR(100) CHARACTER SET WIN1250);
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < $rows) DO BEGIN
    INSERT INTO t VALUES (cs_convert(CAST($sentence AS VARCHAR(40) CHARACTER SET NONE) || ' ' || :i, 4,
                                     DECODE(MOD(:i, 6), 0, 1, 1, 2, 2, 4, 3, 5, 4, 6, 7)));
    i = i + 1;
  END
END^
SET TERM ;^
COMMIT;
SQL

labels=(bare trivial cs_detect)
queries=("SUM(CHAR_LENGTH(txt))" "SUM(bench_trivial_detect(txt))" "SUM(cs_detect(txt))")
# One isql session per run; each run starts one query further on.
for run in $(seq "$runs"); do
  {
    echo "SELECT SUM(cs_detect(txt)) FROM t ROWS 1000;"  # loads the modules before anything is timed
    echo "SET STATS ON;"
    for i in 0 1 2; do echo "SELECT ${queries[$(((run + i) % 3))]} FROM t;"; done
  } | isql "$database" | sed -n 's/^Elapsed time= *\([0-9.]*\) sec$/\1/p' >"$work/runs/$run.raw"
  for i in 0 1 2; do
    echo "${labels[$(((run + i) % 3))]} $(sed -n "$((i + 1))p" "$work/runs/$run.raw")"
  done >>"$work/times"
done

median() { # LABEL
  awk -v label="$1" '$1 == label { print $2 }' "$work/times" | sort -g |
    awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
bare=$(median bare)
trivial=$(median trivial)
detect=$(median cs_detect)
echo
echo "--- cs_detect in embedded Firebird: $rows rows, median of $runs interleaved runs, elapsed time"
awk -v rows="$rows" -v bare="$bare" -v trivial="$trivial" -v detect="$detect" 'BEGIN {
  us = 1e6 / rows
  printf "%-32s %10s %16s\n", "query", "us/row", "us/row beyond bare"
  printf "%-32s %10.3f\n", "SUM(CHAR_LENGTH(txt))", bare * us
  printf "%-32s %10.3f %16.3f\n", "SUM(bench_trivial_detect(txt))", trivial * us, (trivial - bare) * us
  printf "%-32s %10.3f %16.3f\n", "SUM(cs_detect(txt))", detect * us, (detect - bare) * us
  whole = trivial > 0 ? detect / trivial : 0
  beyond = trivial > bare ? (detect - bare) / (trivial - bare) : 0
  printf "cs_detect / trivial UDR: %.3f per row, %.3f beyond the bare column (aim: at most 1.10): %s\n",
    whole, beyond, (whole <= 1.10 && beyond <= 1.10) ? "met" : "NOT met"
}'
