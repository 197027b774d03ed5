#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Firebird 5.0 and 6.0 suites: the Debian 12 build's modules, staged into
# build/firebird5 or build/firebird6, run natively against a release-layout
# tree (scripts/firebird-tree.sh: QUELVAR_FIREBIRD_ROOT, or unpacked from
# ../shared/firebird).
#
#   firebird_tree.sh VERSION prepare BUILD_DIR   finds the tree, stages BUILD_DIR
#   firebird_tree.sh VERSION run COMMAND...      COMMAND with QUELVAR_FIREBIRD_ROOT the tree
#   firebird_tree.sh VERSION local COMMAND...    COMMAND here, once the tree is there
#   firebird_tree.sh VERSION with-tree COMMAND... COMMAND here, the tree's path its last argument
#
# Without a tree of that version each says so and ends with status 77
# (skipped); in CI (CI=true) that is a failure.
set -euo pipefail
cd "$(dirname "$0")/../.."
version=$1
dir=build/firebird${version%%.*}
found=$dir/.tree

skip() {
  if [ "${CI:-}" = true ]; then
    echo "CI: the Firebird $version steps must run, and there is no tarball in ../shared/firebird."
    exit 1
  fi
  echo "SKIPPED: no Firebird $version tree (set QUELVAR_FIREBIRD_ROOT, or put the tarball in ../shared/firebird);"
  echo "the Firebird $version steps do not run. In CI this is a failure."
  exit 77
}

case "${2:-}" in
  prepare)
    rm -f "$found"
    status=0
    tree=$(scripts/firebird-tree.sh "$version") || status=$?
    [ "$status" -ne 3 ] || skip
    [ "$status" -eq 0 ] || exit "$status"
    echo "Firebird $version: $tree"
    scripts/firebird4.sh stage "$3" "$dir"
    echo "$tree" >"$found"
    ;;
  run)
    [ -f "$found" ] || skip
    QUELVAR_FIREBIRD_ROOT=$(cat "$found") exec "${@:3}"
    ;;
  local)
    [ -f "$found" ] || skip
    exec "${@:3}"
    ;;
  with-tree)
    [ -f "$found" ] || skip
    exec "${@:3}" "$(cat "$found")"
    ;;
  *)
    echo "usage: firebird_tree.sh 5.0|6.0 prepare|run|local|with-tree ..." >&2
    exit 2
    ;;
esac
