#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws, from the concurrency benchmark's own results, million rows a second
# against connections for UPPER, the UDR cs_out and the legacy cs_out, one
# panel per engine measured, into a PNG (gnuplot, cairo).
#
#   bench/concurrency/chart.sh RESULTS_DIR OUTPUT.png
#
# RESULTS_DIR holds concurrency-<engine version>.tsv files
# (bench/concurrency/run.sh); each is one panel, in version order.
set -euo pipefail
dir=${1:?usage: chart.sh RESULTS_DIR OUTPUT.png}
out=${2:?usage: chart.sh RESULTS_DIR OUTPUT.png}
mapfile -t files < <(find "$dir" -maxdepth 1 -name 'concurrency-*.tsv' | sort -V)
[ ${#files[@]} -gt 0 ] || { echo "chart.sh: no concurrency-*.tsv in $dir" >&2; exit 1; }

series=("UPPER(txt)|UPPER (built in)|#4d4d4d" "udr_cs_out(txt)|UDR cs_out|#1b9e77" "cs_out(txt)|legacy cs_out|#d95f02")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ymax=0
for f in "${files[@]}"; do
  for s in "${series[@]}"; do
    expr=${s%%|*}
    name=$(basename "$f" .tsv)
    awk -F'\t' -v e="$expr" '$1 == e { print $2, $3 }' "$f" >"$work/$name.${expr%%(*}.dat"
    ymax=$(awk -v m="$ymax" '$2 > m { m = $2 } END { print m }' "$work/$name.${expr%%(*}.dat")
  done
done
ymax=$(awk -v m="$ymax" 'BEGIN { print m * 1.1 }')

{
  echo "set terminal pngcairo noenhanced size $((480 * ${#files[@]} + 40)),460 font 'DejaVu Sans,10'"
  echo "set output '$out'"
  echo "set multiplot layout 1,${#files[@]} title 'SELECT SUM(CHAR_LENGTH(f(txt))) on a server, each connection over its own table'"
  echo "set xlabel 'connections'"
  echo "set ylabel 'million rows a second'"
  echo "set logscale x 2"
  echo "set xrange [0.8:10]"
  echo "set yrange [0:$ymax]"
  echo "set xtics (1, 2, 4, 8)"
  echo "set grid ytics"
  echo "set key left top"
  for f in "${files[@]}"; do
    name=$(basename "$f" .tsv)
    echo "set title 'Firebird ${name#concurrency-}'"
    plot="plot"
    for s in "${series[@]}"; do
      IFS='|' read -r expr label colour <<<"$s"
      plot+=" '$work/$name.${expr%%(*}.dat' using 1:2 with linespoints lw 2 pt 7 lc rgb '$colour' title '$label',"
    done
    echo "${plot%,}"
  done
  echo "unset multiplot"
} >"$work/chart.gp"
gnuplot "$work/chart.gp"
echo "chart: $out"
