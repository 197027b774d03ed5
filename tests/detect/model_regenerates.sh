#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The committed model is what the generator counts from the corpus now,
# byte for byte.
# Usage: model_regenerates.sh GENERATOR FORTUNE_DIR COMMITTED_MODEL WORK_FILE
set -euo pipefail
generator=$1 fortunes=$2 committed=$3 work=$4
# Besides the fortunes, the model counts a quarter of the words and short
# values of these packages (tools/detect_model/czech_values.hpp).
for source in /usr/share/hunspell/cs_CZ.dic /usr/share/mythes/th_cs_CZ_v2.dat /usr/share/man/cs; do
  if [ ! -e "$source" ]; then
    echo "skipped: $source is missing (scripts/install-deps.sh detect installs hunspell-cs, mythes-cs, manpages-cs)"
    exit 77
  fi
done
"$generator" "$fortunes" "$work"
if ! cmp "$work" "$committed"; then
  echo "cs_detect's model differs from what $generator counts from $fortunes;"
  echo "after a deliberate change: cmake --build BUILD --target detect_model_update"
  exit 1
fi
echo "cs_detect's model is what $generator counts from $fortunes"
