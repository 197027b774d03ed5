#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, with apt-get, the Debian 12 packages a group of jobs needs, when
# any is missing. Usage: install-deps.sh GROUP...   (build, test, fuzz, ...)
set -euo pipefail

packages_for() {
  case "$1" in
    build) echo "ca-certificates g++ cmake ninja-build firebird-dev binutils" ;;
    firebird) echo "firebird3.0-server-core firebird3.0-utils firebird-dev" ;;
    # What Firebird's own trees (5.0, 6.0, 2.5) need on Debian 12.
    firebird-tree) echo "libtommath1 libtomcrypt1 libedit2 libre2-9 libicu72" ;;
    test) echo "googletest libgtest-dev recode locales fortunes-cs" ;;
    # Real client libraries for the application examples.
    clients) echo "php8.2-cli php8.2-interbase libdbd-firebird-perl fpc fp-units-db qt6-base-dev libqt6sql6-ibase" ;;
    fuzz) echo "clang libclang-rt-14-dev" ;;
    windows) echo "g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 wine32:i386" ;;
    # The bench adds the detectors cs_repair is measured beside.
    bench) echo "libbenchmark-dev gnuplot enca uchardet python3-charset-normalizer" ;;
    udr) echo "firebird-dev libboost-dev" ;;
    detect) echo "fortunes-cs hunspell-cs mythes-cs manpages-cs groff-base libuchardet-dev pkg-config" ;;
    package) echo "dpkg-dev file lintian" ;;
    root) echo "debootstrap debian-archive-keyring" ;;
    lint) echo "clang-format shellcheck" ;;
    *) echo "install-deps.sh: unknown group '$1'" >&2; return 1 ;;
  esac
}

wanted=()
for group in "$@"; do
  for package in $(packages_for "$group"); do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || wanted+=("$package")
  done
done
[ ${#wanted[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${wanted[*]}"
# 32-bit packages (wine32:i386) need the architecture known before the update.
if [[ " ${wanted[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
# Another apt-get may be running: wait for its lock rather than fail.
lock=(-o DPkg::Lock::Timeout=300)
$sudo apt-get update -q -o Acquire::Retries=3 "${lock[@]}"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q -o Acquire::Retries=3 "${lock[@]}" --no-install-recommends "${wanted[@]}"
