#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The 5.0 to 6.0 upgrade (tests/upgrade/run.sh) on the trees the two prepare
# steps of tests/suites/firebird_tree.sh found; skipped (77) without both.
# Usage: upgrade.sh FB5_BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
for version in 5 6; do
  [ -f "build/firebird$version/.tree" ] || exec tests/suites/firebird_tree.sh "$version.0" local true
done
exec tests/upgrade/run.sh "$1" "$(cat build/firebird5/.tree)" "$(cat build/firebird6/.tree)"
