#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The suites of an engine of cmake/QuelvarEngines.cmake other than this
# machine's own: the Debian 12 build's modules staged into build/LABEL
# (build/firebird4, build/firebird25), so that the work files of its runs
# lie beside the native runs' and compare with them.
#
#   engine.sh VERSION prepare BUILD_DIR   finds the engine, stages BUILD_DIR's modules
#   engine.sh VERSION run COMMAND...      COMMAND on the engine: in its Debian 13
#                                         root, or here with QUELVAR_FIREBIRD_ROOT
#                                         its tree
#   engine.sh VERSION local COMMAND...    COMMAND here (QUELVAR_FIREBIRD_ROOT the
#                                         tree, where it has one)
#
# A tree comes from QUELVAR_FIREBIRD_ROOT: one tree, or several separated by
# ':'; each one's version is read from the tree itself, and one the table does
# not know as a tree is an error. Without a tree of VERSION its suites say how
# to run them and are skipped (status 77), in CI too. A Debian 13 root that
# cannot be made is skipped outside CI, and in CI (CI=true) a failure.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/firebird-env.sh
[ $# -ge 2 ] || { echo "usage: engine.sh VERSION prepare BUILD_DIR | VERSION run|local COMMAND..." >&2; exit 2; }
version=$1
from=$(engine_field "$version" from)
# QUELVAR_ENGINE_BUILD moves build/ for the table's own test.
dir=${QUELVAR_ENGINE_BUILD:-build}/$(engine_label "$version")
ready=$dir/.ready

skip() {
  if [ "$from" = tree ]; then
    echo "SKIPPED: no Firebird $version tree; to run these: QUELVAR_FIREBIRD_ROOT=/path/to/tree scripts/test.sh -L $(engine_label "$version")"
    exit 77
  fi
  if [ "${CI:-}" = true ]; then
    echo "CI: the Firebird $version suites must run, and no Debian 13 root could be made."
    exit 1
  fi
  echo "SKIPPED: no Debian 13 root with Firebird $version could be made (it needs root or sudo and the Debian mirror); in CI this is a failure."
  exit 77
}

# The tree of VERSION among those QUELVAR_FIREBIRD_ROOT names; status 3 for none.
find_tree() {
  local tree found="" status
  IFS=: read -ra trees <<<"${QUELVAR_FIREBIRD_ROOT:-}"
  for tree in "${trees[@]}"; do
    [ -n "$tree" ] || continue
    status=0
    QUELVAR_FIREBIRD_ROOT=$tree firebird_tree >/dev/null || status=$?
    [ "$status" -eq 0 ] || return 1
    [ "$(firebird_tree_build "$tree" | cut -d. -f1-2)" != "$version" ] || found=$(cd "$tree" && pwd)
  done
  [ -n "$found" ] || return 3
  echo "$found"
}

stage() { # BUILD_DIR
  rm -rf "$dir" && mkdir -p "$dir/src" "$dir/udr" "$dir/tests/load" "$dir/tests/examples" "$dir/tests/udr_functions" \
    "$dir/tests/letters"
  cp "$1"/src/*.so "$dir/src/"
  cp "$1"/udr/*.so "$dir/udr/"
  cp "$1/tests/load/quelvar_load_client" "$dir/tests/load/"
  cp "$1/tests/examples/quelvar_example_client" "$dir/tests/examples/"
  cp "$1/tests/udr_functions/quelvar_blob_client" "$1/tests/udr_functions/quelvar_mix_of_counts" "$dir/tests/udr_functions/"
  cp "$1/tests/letters/sql_letter_oracle" "$dir/tests/letters/"
  [ ! -d "$1/sql" ] || cp -r "$1/sql" "$dir/sql"
}

prepare() { # BUILD_DIR
  local tree status=0
  case $from in
    tree)
      tree=$(find_tree) || status=$?
      rm -f "$ready"
      [ "$status" -ne 3 ] || skip
      [ "$status" -eq 0 ] || exit "$status"
      echo "Firebird $version: $tree ($(firebird_tree_build "$tree"))"
      stage "$1"
      echo "$tree" >"$ready"
      ;;
    debian13)
      rm -f "$ready"
      scripts/firebird-debian13.sh "$version" root || skip
      stage "$1"
      touch "$ready"
      ;;
    *) echo "engine.sh: Firebird $version comes from $from: its suites are the native ones" >&2; exit 2 ;;
  esac
}

# The tree a prepare step found, for what runs on it.
with_engine() { # COMMAND...
  [ -f "$ready" ] || skip
  if [ "$from" = tree ]; then
    QUELVAR_FIREBIRD_ROOT=$(cat "$ready")
    export QUELVAR_FIREBIRD_ROOT
  fi
  exec "$@"
}

case "$2" in
  prepare) prepare "${3:?BUILD_DIR}" ;;
  run)
    [ "$from" != debian13 ] || { [ -f "$ready" ] || skip; exec scripts/firebird-debian13.sh "$version" run "${@:3}"; }
    with_engine "${@:3}"
    ;;
  local)
    [ "$from" != debian13 ] || unset QUELVAR_FIREBIRD_ROOT
    with_engine "${@:3}"
    ;;
  *) echo "usage: engine.sh VERSION prepare BUILD_DIR | VERSION run|local COMMAND..." >&2; exit 2 ;;
esac
