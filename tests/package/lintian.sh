#!/usr/bin/env bash
# lintian on both Debian packages, each with its own release's lintian:
# Debian 12's here, Debian 13's in the root the Debian 13 package is built in
# (scripts/package.sh deb13-root). Fails on any error or warning that no
# override in the package explains; also fails unless the two versions
# differ and the Debian 13 one is the newer (one repository holds both, and
# an upgrade from 12 to 13 takes the 13 package).
#
#   tests/package/lintian.sh [DEB12 DEB13]    (default: build/package/quelvar-udf_*~deb1[23]u*.deb)
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2
repo=$PWD
newest() { printf '%s\n' "$@" | sort -V | tail -n 1; }
deb12=${1:-$(newest build/package/quelvar-udf_*~deb12u*_amd64.deb)}
deb13=${2:-$(newest build/package/quelvar-udf_*~deb13u*_amd64.deb)}
if [ ! -f "$deb12" ] || [ ! -f "$deb13" ]; then
  echo "no packages: run scripts/package.sh deb first" >&2
  exit 1
fi

failed=0
# Not as root, which lintian advises against; the package files are world-readable.
lintian_as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups lintian --fail-on "error,warning" -I)
lint() { # NAME COMMAND...
  echo "== $1"
  if "${@:2}"; then echo "  ok    lintian: no error, no warning"; else echo "  FAIL  lintian"; failed=1; fi
}

lint "$(basename "$deb12") with $(lintian --version)" "${lintian_as_nobody[@]}" "$deb12"
root=$(scripts/package.sh deb13-root) || exit 1
version13=$(scripts/debian-root.sh enter "$root" "$repo" -- lintian --version)
lint "$(basename "$deb13") with $version13" scripts/debian-root.sh enter "$root" "$repo" -- \
  "${lintian_as_nobody[@]}" "$deb13"

v12=$(dpkg-deb -f "$deb12" Version) v13=$(dpkg-deb -f "$deb13" Version)
if dpkg --compare-versions "$v13" gt "$v12"; then
  echo "  ok    versions $v12 and $v13: distinct, the Debian 13 one newer"
else
  echo "  FAIL  versions $v12 and $v13"
  failed=1
fi
exit $failed
