#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the modules into a throwaway Debian 12 root with the real
# firebird3.0-server (no service started), the way docs/install.md tells a DBA
# (deb13: the Debian 13 package into a Debian 13 root with firebird4.0-server),
# then, against a server started from that install on 127.0.0.1: declares the
# functions from the installed scripts, calls all seven and runs the README's
# client examples (tests/examples/run.sh).
#
#   tests/package/run.sh BUILD_DIR deb|deb13|cmake-install|by-hand
#
# deb installs build/package/quelvar-udf_*~deb12u*.deb, deb13 the
# ~deb13u* one (scripts/package.sh deb bookworm, deb trixie; QUELVAR_DEB overrides) by
# the install line of the README; cmake-install runs
# cmake --install BUILD_DIR --strip; by-hand copies the modules from
# BUILD_DIR. BUILD_DIR also holds the example client. The root has cmake and
# binutils (strip), as a machine that built the tree has. Needs root.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR deb|deb13|cmake-install|by-hand" >&2; exit 2; }
build=$(cd "$1" && pwd) || exit 2
method=$2
case "$method" in deb | deb13 | cmake-install | by-hand) ;; *) echo "unknown method '$method'" >&2; exit 2 ;; esac
case "$build" in "$repo"/*) ;; *) echo "BUILD_DIR must be inside $repo (it is bind-mounted into the root)" >&2; exit 2 ;; esac

deb=""
# shellcheck source=scripts/firebird-engines.sh
source "$repo/scripts/firebird-engines.sh"
release=12
[ "$method" != deb13 ] || release=13
firebird=$(engine_version_from "debian$release") || exit 1
if [ "$method" = deb ] || [ "$method" = deb13 ]; then
  deb=${QUELVAR_DEB:-$(printf '%s\n' "$repo"/build/package/quelvar-udf_*~deb"$release"u*.deb | sort -V | tail -n 1)}
  codename=bookworm
  [ "$release" = 12 ] || codename=trixie
  [ -f "$deb" ] || { echo "no package: run scripts/package.sh deb $codename first" >&2; exit 1; }
  deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
  case "$deb" in "$repo"/*) ;; *) echo "the package must be inside $repo" >&2; exit 2 ;; esac
fi

# shellcheck source=scripts/firebird-server.sh
source "$repo/scripts/firebird-server.sh"

if [ "$release" = 13 ]; then
  # The root the Firebird 4.0 suites run in.
  base=$("$repo/scripts/firebird-debian13.sh" "$firebird" root) || exit 1
else
  base=$("$repo/scripts/debian-root.sh" make bookworm quelvar-bookworm-firebird3 \
    "firebird$firebird-server" "firebird$firebird-utils" cmake binutils) || exit 1
fi
work=$build/package-test/$method
rm -rf "$work" && mkdir -p "$work" || exit 1
echo "Copying the root $base"
cp -a "$base" "$work/root" || exit 1
port=$(firebird_free_port) || { echo "no free port" >&2; exit 1; }
"$repo/scripts/debian-root.sh" enter "$work/root" "$repo" -- \
  env "QUELVAR_DEB=$deb" "QUELVAR_FIREBIRD_VERSION=$firebird" tests/package/in_root.sh "$method" "$build" "$port"
status=$?
# The root is large; what a failed run wrote is in its output above.
rm -rf "$work/root"
exit $status
