#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A Firebird tree in the release layout for the tests, unpacked from one of
# the tarballs kept beside the clone (never committed to it):
#
#   firebird-tree.sh 5.0|6.0    prints the path of the tree
#
# A tree of that version named by QUELVAR_FIREBIRD_ROOT (a user's own
# /opt/firebird) is used as it is.
# The tarballs are in QUELVAR_FIREBIRD_TARBALLS (../shared/firebird relative
# to the clone). Each is unpacked once, into build/firebird-trees/ under the
# first 16 digits of its SHA-256, so a changed tarball is unpacked anew; a
# lock keeps parallel runs from unpacking the same one at once. Exit status 3:
# no tarball for that version.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: firebird-tree.sh 5.0|6.0" >&2; exit 2; }
case $1 in
  5.0) pattern='firebird-5.0.*-amd64.tar.xz' ;;
  6.0) pattern='firebird-6.0.*-amd64.tar.xz' ;;
  *) echo "firebird-tree.sh: 5.0 or 6.0, not $1" >&2; exit 2 ;;
esac
if [ -n "${QUELVAR_FIREBIRD_ROOT:-}" ]; then
  source scripts/firebird-env.sh
  if [ "$(firebird_version)" = "$1" ]; then
    firebird_tree
    exit 0
  fi
fi
tarballs=${QUELVAR_FIREBIRD_TARBALLS:-../shared/firebird}
tarball=$(find "$tarballs" -maxdepth 1 -name "$pattern" 2>/dev/null | sort | tail -n 1 || true)
[ -n "$tarball" ] || { echo "firebird-tree.sh: no $pattern in $tarballs" >&2; exit 3; }

sum=$(sha256sum "$tarball" | cut -c1-16)
cache=build/firebird-trees
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ ! -f "$cache/$sum/.complete" ]; then
  echo "firebird-tree.sh: unpacking $tarball" >&2
  rm -rf "${cache:?}/$sum" "$cache/$sum.new"
  mkdir -p "$cache/$sum.new"
  tar -xJf "$tarball" -C "$cache/$sum.new"
  touch "$cache/$sum.new/.complete"
  mv "$cache/$sum.new" "$cache/$sum"
fi
top=$(find "$cache/$sum" -mindepth 1 -maxdepth 1 -type d | head -n 1)
[ -x "$top/bin/isql" ] || { echo "firebird-tree.sh: $tarball holds no release tree" >&2; exit 1; }
(cd "$top" && pwd)
