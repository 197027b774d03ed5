#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lintian on the Debian packages, each with its own release's lintian:
# Debian 12's here, Debian 13's in the root the Debian 13 package is built in
# (scripts/package.sh deb13-root). Fails on any error or warning that no
# override in the package explains. Where both packages are there, also
# fails unless their versions differ and the Debian 13 one is the newer (one
# repository holds both, and an upgrade from 12 to 13 takes the 13 package).
#
#   tests/package/lintian.sh 12|13...    the newest build/package/quelvar-udf_*~debNNu*.deb
#   tests/package/lintian.sh --here DEB  DEB with this system's lintian
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2
repo=$PWD
[ $# -ge 1 ] || { echo "usage: $0 12|13..." >&2; exit 2; }

# lintian of this system on DEB. lintian advises against root, so it runs as
# nobody, on a copy in a directory of its own and from there: lintian goes
# back to its working directory by name, which nobody cannot do in a clone
# under /root.
if [ "${1:-}" = --here ]; then
  copy=$(mktemp -d) && chmod 755 "$copy" && cp "$2" "$copy/" || exit 1
  trap 'rm -rf "$copy"' EXIT
  cd "$copy" || exit 1
  deb=$(basename "$2")
  as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  "${as_nobody[@]}" test -r "$copy/$deb" || as_nobody=()
  "${as_nobody[@]}" lintian --fail-on "error,warning" -I "$deb"
  exit
fi

package_of() { # RELEASE
  printf '%s\n' build/package/quelvar-udf_*~deb"$1"u*_amd64.deb | sort -V | tail -n 1
}

failed=0
for release in "$@"; do
  deb=$(package_of "$release")
  [ -f "$deb" ] || { echo "no Debian $release package: run scripts/package.sh deb $([ "$release" = 12 ] && echo bookworm || echo trixie) first" >&2; exit 1; }
  case "$release" in
    12) here=() ;;
    13) root=$(scripts/package.sh deb13-root) || exit 1
      here=(scripts/debian-root.sh enter "$root" "$repo" --) ;;
    *) echo "no Debian $release package is made" >&2; exit 2 ;;
  esac
  echo "== $(basename "$deb"), $("${here[@]}" lintian --version)"
  if "${here[@]}" tests/package/lintian.sh --here "$deb"; then
    echo "  ok    lintian: no error, no warning"
  else
    echo "  FAIL  lintian"
    failed=1
  fi
done

deb12=$(package_of 12) deb13=$(package_of 13)
if [ -f "$deb12" ] && [ -f "$deb13" ]; then
  v12=$(dpkg-deb -f "$deb12" Version) v13=$(dpkg-deb -f "$deb13" Version)
  if dpkg --compare-versions "$v13" gt "$v12"; then
    echo "  ok    versions $v12 and $v13: distinct, the Debian 13 one newer"
  else
    echo "  FAIL  versions $v12 and $v13"
    failed=1
  fi
fi
exit $failed
