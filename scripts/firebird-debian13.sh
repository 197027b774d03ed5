#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Debian 13's Firebird (4.0), for the tests and benchmarks of modules built
# here on Debian 12: a cached Debian 13 root (scripts/debian-root.sh) with
# Debian's Firebird packages of VERSION, and commands run inside it.
#
#   firebird-debian13.sh VERSION root           makes or reuses the root, prints its path
#   firebird-debian13.sh VERSION run COMMAND... runs COMMAND in the root, in this clone,
#                                               with QUELVAR_FIREBIRD_VERSION=VERSION
#
# Needs root (or sudo) and the network for the first root.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: firebird-debian13.sh VERSION root | VERSION run COMMAND..." >&2; exit 2; }
version=$1
# What the suites need inside besides Firebird: recode for the SQL suite's
# letter oracle (iconv is in libc), procps for a look at a server.
packages=("firebird$version-server-core" "firebird$version-utils" "firebird$version-server" libib-util recode procps)
name=firebird$version-trixie

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

case "$2" in
  root)
    scripts/install-deps.sh root >&2
    as_root scripts/debian-root.sh make trixie "$name" "${packages[@]}"
    ;;
  run)
    # A user's tree is no engine inside the root.
    unset QUELVAR_FIREBIRD_ROOT
    root=$("$0" "$version" root)
    as_root scripts/debian-root.sh enter "$root" "$PWD" -- env "QUELVAR_FIREBIRD_VERSION=$version" "${@:3}"
    ;;
  *)
    echo "usage: firebird-debian13.sh VERSION root | VERSION run COMMAND..." >&2
    exit 2
    ;;
esac
