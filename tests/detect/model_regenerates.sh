#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The committed model is what the generator counts from the corpus now,
# byte for byte.
# Usage: model_regenerates.sh GENERATOR FORTUNE_DIR COMMITTED_MODEL WORK_FILE
set -euo pipefail
generator=$1 fortunes=$2 committed=$3 work=$4
"$generator" "$fortunes" "$work"
if ! cmp "$work" "$committed"; then
  echo "cs_detect's model differs from what $generator counts from $fortunes;"
  echo "after a deliberate change: cmake --build BUILD --target detect_model_update"
  exit 1
fi
echo "cs_detect's model is what $generator counts from $fortunes"
