#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Firebird 4.0 from Debian 13, for the tests and benchmarks of modules built
# here on Debian 12: a cached Debian 13 root (scripts/debian-root.sh) with
# Debian's Firebird 4.0 packages, and the suites run inside it.
#
#   firebird4.sh root                 makes or reuses the root, prints its path
#   firebird4.sh stage BUILD_DIR DIR  copies BUILD_DIR's modules and load client
#                                     into DIR, a build directory of its own for
#                                     the 4.0 runs (their work files go there,
#                                     beside the 3.0 runs' in BUILD_DIR)
#   firebird4.sh run COMMAND...       runs COMMAND in the root, in this clone,
#                                     with QUELVAR_FIREBIRD_VERSION=4.0
#
# Needs root (or sudo) and the network for the first root.
set -euo pipefail
cd "$(dirname "$0")/.."

# What the suites need inside besides Firebird: recode for the SQL suite's
# letter oracle (iconv is in libc), procps for a look at a server.
packages=(firebird4.0-server-core firebird4.0-utils firebird4.0-server libib-util recode procps)
name=firebird4.0-trixie

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

case "${1:-}" in
  root)
    scripts/install-deps.sh root >&2
    as_root scripts/debian-root.sh make trixie "$name" "${packages[@]}"
    ;;
  stage)
    [ $# -eq 3 ] || { echo "usage: firebird4.sh stage BUILD_DIR DIR" >&2; exit 2; }
    from=$2 to=$3
    rm -rf "$to" && mkdir -p "$to/src" "$to/udr" "$to/tests/load"
    cp "$from"/src/*.so "$to/src/"
    cp "$from"/udr/*.so "$to/udr/"
    cp "$from/tests/load/quelvar_load_client" "$to/tests/load/"
    [ ! -d "$from/sql" ] || cp -r "$from/sql" "$to/sql"
    ;;
  run)
    shift
    # A release tree is no engine inside the root.
    unset QUELVAR_FIREBIRD_ROOT
    root=$("$0" root)
    as_root scripts/debian-root.sh enter "$root" "$PWD" -- env QUELVAR_FIREBIRD_VERSION=4.0 "$@"
    ;;
  *)
    echo "usage: firebird4.sh root | stage BUILD_DIR DIR | run COMMAND..." >&2
    exit 2
    ;;
esac
