#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzzers (clang, libFuzzer, ASan+UBSan) into build/fuzz from the
# project's own CMake targets and runs each, side by side, for SECONDS on a
# copy of its committed seeds: the legacy entry points, cs_detect, the UDR
# module's reading of the engine's messages, and the streaming of the
# functions over memo columns over any cuts into segments.
# Usage: tests/fuzz/run.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/../.."
scripts/install-deps.sh build test fuzz udr

out=build/fuzz
targets=(entry_points detect udr_messages blob_stream)
# The preset fuzz builds into $out.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"

# Each run adds inputs to its own corpus; the committed seeds stay as they are.
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$out/corpus/$target"
  cp "tests/fuzz/seeds/$target/"* "$out/corpus/$target/"
  "$out/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/$target-" "$out/corpus/$target" >"$out/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  log=$out/${targets[$i]}.log
  if wait "${pids[$i]}"; then
    echo "--- fuzz_${targets[$i]}: no failure"
    grep '^stat::' "$log" || true
  else
    status=1
    echo "--- fuzz_${targets[$i]} FAILED; the end of $log:"
    tail -n 30 "$log"
  fi
done
exit "$status"
