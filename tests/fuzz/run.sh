#!/usr/bin/env bash
# Builds the entry-point fuzzer (clang, libFuzzer, ASan+UBSan) into build/fuzz
# and runs it for SECONDS on a copy of the committed seeds.
# Usage: tests/fuzz/run.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/../.."
scripts/install-deps.sh build fuzz

out=build/fuzz
mkdir -p "$out/corpus"
# The compile-time maps take more constexpr steps than clang allows by default.
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Wall -Wextra -Wpedantic -Wconversion -Wshadow -Werror -fconstexpr-steps=100000000 \
  -Isrc/quelvar_z -Itests/support -Itests/cases \
  tests/fuzz/fuzz_entry_points.cpp \
  src/quelvar_z/entry_points.cpp src/quelvar_z/letters.cpp src/quelvar_z/byte_map.cpp \
  src/quelvar_z/host_upper_posix.cpp \
  -o "$out/fuzz_entry_points"

# The run adds inputs to its own corpus; the committed seeds stay as they are.
cp tests/fuzz/seeds/* "$out/corpus/"
exec "$out/fuzz_entry_points" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus"
