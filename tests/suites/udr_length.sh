#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The UDR scripts take their one text length from the build: a build with
# another one declares it alike, and the migration's checks go by it.
# Usage: udr_length.sh LENGTH
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=build/udr-length
# The default preset, in a directory of its own, with that length.
cmake --preset default -B "$dir" -DQUELVAR_UDR_TEXT_LENGTH="$1" -DQUELVAR_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" --target quelvar_udf quelvar_udr
tests/declarations/run.sh "$dir"
