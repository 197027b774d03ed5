#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compares two runs of tests/sql/run.sh byte for byte: every function's
# result for every code on every byte, as each run wrote it.
#   tests/sql/compare.sh RESULTS_A RESULTS_B   (results.txt files or their directories)
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 RESULTS_A RESULTS_B" >&2; exit 2; }
a=$1 b=$2
[ -d "$a" ] && a=$a/results.txt
[ -d "$b" ] && b=$b/results.txt
if cmp -s "$a" "$b"; then
  echo "same results: $(wc -l <"$a") calls"
else
  { diff "$a" "$b" || true; } | head -n 20
  exit 1
fi
