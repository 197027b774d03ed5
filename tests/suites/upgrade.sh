#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The 5.0 to 6.0 upgrade (tests/upgrade/run.sh) on the trees the two prepare
# steps of tests/suites/engine.sh found; skipped (77) without both
# (QUELVAR_FIREBIRD_ROOT=/path/to/5.0:/path/to/6.0).
# Usage: upgrade.sh FB5_BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
for version in 5.0 6.0; do
  tests/suites/engine.sh "$version" local true >/dev/null || {
    echo "SKIPPED: the upgrade needs both trees: QUELVAR_FIREBIRD_ROOT=/path/to/5.0:/path/to/6.0 scripts/test.sh -L upgrade"
    exit 77
  }
done
exec tests/upgrade/run.sh "$1" "$(cat build/firebird5/.ready)" "$(cat build/firebird6/.ready)"
