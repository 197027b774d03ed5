#!/usr/bin/env bash
# Builds the entry-point fuzzer (clang, libFuzzer, ASan+UBSan) into build/fuzz
# from the project's own CMake targets and runs it for SECONDS on a copy of
# the committed seeds.
# Usage: tests/fuzz/run.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/../.."
scripts/install-deps.sh build test fuzz

out=build/fuzz
cmake -S . -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DQUELVAR_SANITIZE=address,undefined -DQUELVAR_BUILD_FUZZER=ON >/dev/null
cmake --build "$out" --target fuzz_entry_points

# The run adds inputs to its own corpus; the committed seeds stay as they are.
mkdir -p "$out/corpus"
cp tests/fuzz/seeds/* "$out/corpus/"
exec "$out/fuzz_entry_points" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus"
