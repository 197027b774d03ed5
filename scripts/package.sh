#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the packages from a clean tree; installs what is missing first.
#
#   scripts/package.sh deb [RELEASE...]
#                                the Debian packages of the releases named,
#                                bookworm and trixie; without one, both:
#     deb bookworm (or deb12)    build/package/quelvar-udf_VERSION-1~deb12u1_amd64.deb,
#                                for Firebird 3.0, built here (Debian 12)
#     deb trixie (or deb13)      build/package/quelvar-udf_VERSION-1~deb13u1_amd64.deb,
#                                for Firebird 4.0, built in a cached Debian 13
#                                root of about 950 MB (scripts/debian-root.sh;
#                                needs root or sudo)
#   scripts/package.sh windows   build/package/quelvar_udf-VERSION-windows.zip:
#                                the 64- and 32-bit DLLs of both modules from
#                                the mingw builds (build/win64, build/win32),
#                                the SQL scripts, an install text
#
# Prints the path of each package made, last.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build/package
version=$(sed -n 's/^project(quelvar_udf VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# Builds the package for the Debian release and Firebird this runs on, from
# what is installed: Release, no tests, what the package holds and nothing
# else, by the preset of that name (build/PRESET). Prints the package's path.
build_deb() { # PRESET
  local dir=build/$1 deb
  cmake --preset "$1" >&2
  cmake --build --preset "$1" >&2
  [ -f "$dir/udr/libquelvar_udr.so" ] || { echo "package.sh: the UDR module was not built" >&2; exit 1; }
  rm -rf "$dir/package"
  (cd "$dir" && cpack -G DEB) >&2
  mkdir -p "$out"
  deb=$(ls "$dir"/package/quelvar-udf_*.deb)
  cp "$deb" "$out/"
  echo "$out/$(basename "$deb")"
}

debian_release() {
  # shellcheck source=/dev/null
  (. /etc/os-release && echo "${ID:-}${VERSION_ID:-}")
}

deb12() {
  [ "$(debian_release)" = debian12 ] || { echo "package.sh: deb12 is built on Debian 12" >&2; exit 1; }
  scripts/install-deps.sh build udr firebird package >&2
  build_deb package-deb12
}

# What building inside the Debian 13 root needs; lintian checks the package
# there with Debian 13's own rules (tests/package/lintian.sh).
deb13_root_packages=(g++ cmake ninja-build firebird-dev libboost-dev fortunes-cs dpkg-dev file lintian)
deb13_root() {
  scripts/install-deps.sh root >&2
  as_root scripts/debian-root.sh make trixie quelvar-trixie-build "${deb13_root_packages[@]}"
}

deb13() {
  local root
  root=$(deb13_root)
  as_root scripts/debian-root.sh enter "$root" "$PWD" -- scripts/package.sh _build_deb package-deb13
}

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# INSTALL.txt: the zip's own head, then the Windows steps of docs/install.md
# (between its two marks) as plain text, so that the two cannot drift apart.
install_text() {
  local steps
  steps=$(sed -n '/^<!-- INSTALL.txt: from here -->$/,/^<!-- INSTALL.txt: to here -->$/p' docs/install.md | sed '1d;$d' |
    sed -E 's/\*\*//g; s/`//g; s/\[([^]]*)\]\([^)]*\)/\1/g' |
    awk '/^### / { title = substr($0, 5); rule = title; gsub(/./, "-", rule); print ""; print title; print rule; next } { print }')
  [ -n "$steps" ] || { echo "package.sh: no Windows steps in docs/install.md" >&2; return 1; }
  # Through the environment: awk -v would take the backslashes of C:\... as escapes.
  STEPS=$steps awk -v version="$version" '$0 == "@INSTALL_STEPS@" { print ENVIRON["STEPS"]; next }
    { gsub(/@VERSION@/, version); print }' packaging/INSTALL-windows.txt.in
}

windows() {
  scripts/install-deps.sh build udr windows >&2
  local name=quelvar_udf-$version-windows stage target dir arch
  stage=build/package-windows/$name
  rm -rf "build/package-windows" && mkdir -p "$stage/x64" "$stage/x86" "$stage/sql"
  for target in win64:x86_64:x64 win32:i686:x86; do
    IFS=: read -r dir arch subdir <<<"$target"
    cmake --preset "$dir" >&2
    cmake --build --preset "$dir" --target quelvar_udf quelvar_udr >&2
    "$arch-w64-mingw32-strip" -o "$stage/$subdir/quelvar_udf.dll" "build/$dir/src/quelvar_udf.dll"
    "$arch-w64-mingw32-strip" -o "$stage/$subdir/quelvar_udr.dll" "build/$dir/udr/quelvar_udr.dll"
  done
  # The UDR scripts as the build filled them in (its text length).
  cp build/win64/sql/{quelvar_udf,quelvar_udf_drop,quelvar_udr,quelvar_udr_drop,quelvar_udf_to_udr,quelvar_udf_to_udr_check,quelvar_status,quelvar_repair,quelvar_utf8,quelvar_gc_guard,quelvar_gc_guard_drop}.sql "$stage/sql/"
  install_text | sed 's/$/\r/' >"$stage/INSTALL.txt"
  mkdir -p "$out"
  rm -f "$out/$name.zip"
  (cd "build/package-windows" && cmake -E tar cf "$out/$name.zip" --format=zip "$name")
  echo "$out/$name.zip"
}

usage="usage: scripts/package.sh deb [bookworm] [trixie]|deb12|deb13|deb13-root|windows..."
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
[ "$1" != _build_deb ] || { build_deb "$2"; exit; }
# deb takes the releases that follow it; alone, both.
kinds=()
while [ $# -gt 0 ]; do
  case "$1" in
    deb)
      shift
      releases=()
      while [ $# -gt 0 ] && { [ "$1" = bookworm ] || [ "$1" = trixie ]; }; do releases+=("$1") && shift; done
      [ ${#releases[@]} -gt 0 ] || releases=(bookworm trixie)
      for release in "${releases[@]}"; do
        case "$release" in bookworm) kinds+=(deb12) ;; trixie) kinds+=(deb13) ;; esac
      done
      ;;
    deb12 | deb13 | deb13-root | windows) kinds+=("$1") && shift ;;
    bookworm | trixie) echo "package.sh: write 'deb $1'" >&2; exit 2 ;;
    *) echo "package.sh: unknown package '$1'" >&2; echo "$usage" >&2; exit 2 ;;
  esac
done
for kind in "${kinds[@]}"; do
  case "$kind" in
    deb12) deb12 ;;
    deb13) deb13 ;;
    deb13-root) deb13_root ;;
    windows) windows ;;
  esac
done
