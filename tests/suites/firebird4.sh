#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Firebird 4.0 suites: the Debian 12 build's modules in a Debian 13 root
# with Debian's Firebird 4.0 (scripts/firebird4.sh), work files in
# build/firebird4 so that the results compare with the 3.0 runs.
#
#   firebird4.sh prepare BUILD_DIR          makes the root and stages BUILD_DIR
#   firebird4.sh run COMMAND...             COMMAND in the root
#   firebird4.sh local COMMAND...           COMMAND here, on the 4.0 results
#   firebird4.sh same-as-firebird3 BUILD_DIR  the 4.0 SQL results are BUILD_DIR's
#
# Where no root could be made, each says so and ends with status 77
# (skipped); in CI (CI=true) that is a failure.
set -euo pipefail
cd "$(dirname "$0")/../.."
fb4=build/firebird4
ready=$fb4/.ready

skip() {
  if [ "${CI:-}" = true ]; then
    echo "CI: the Firebird 4.0 steps must run, and no Debian 13 root could be made."
    exit 1
  fi
  echo "SKIPPED: no Debian 13 root with Firebird 4.0 could be made (it needs root or sudo and the"
  echo "Debian mirror); the Firebird 4.0 steps do not run. In CI this is a failure."
  exit 77
}

case "${1:-}" in
  prepare)
    rm -f "$ready"
    { scripts/firebird4.sh root && scripts/firebird4.sh stage "$2" "$fb4"; } || skip
    touch "$ready"
    ;;
  run)
    [ -f "$ready" ] || skip
    exec scripts/firebird4.sh run "${@:2}"
    ;;
  local)
    [ -f "$ready" ] || skip
    exec "${@:2}"
    ;;
  same-as-firebird3)
    [ -f "$ready" ] || skip
    tests/sql/compare.sh "$fb4/sql-e2e/quelvar_udf" "$2/sql-e2e/quelvar_udf"
    tests/sql/compare.sh "$fb4/sql-e2e/quelvar_udr" "$2/sql-e2e/quelvar_udr"
    ;;
  *)
    echo "usage: firebird4.sh prepare|run|local|same-as-firebird3 ..." >&2
    exit 2
    ;;
esac
