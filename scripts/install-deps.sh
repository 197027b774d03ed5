#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, with apt-get, the Debian 12 packages a group of jobs needs, when
# any is missing: says which, how many apt-get installs with them and their
# size, and keeps apt-get's own output in build/install-deps.log (shown, in
# part, only if it fails). Usage: install-deps.sh GROUP...   (build, test, fuzz, ...)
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
# apt-get's own output goes to a log: a first run installs hundreds of
# packages, and its lines would bury what the caller shows.
log=$(cd "$(dirname "$0")/.." && pwd)/build/install-deps.log
mkdir -p "$(dirname "$log")"
: >"$log"
apt() { # APT-GET-ARGUMENT...: quiet, into the log; its end shown if it fails
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -q -o Acquire::Retries=3 -o DPkg::Lock::Timeout=300 "$@" >>"$log" 2>&1 && return 0
  tail -n 20 "$log" >&2
  echo "install-deps.sh: apt-get $1 failed; its whole output is in $log" >&2
  return 1
}
echo "install-deps.sh: installing for ${*}: ${wanted[*]}"
# 32-bit packages (wine32:i386) need the architecture known before the update.
if [[ " ${wanted[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
# Another apt-get may be running: wait for its lock rather than fail.
apt update
# What apt-get would do, said before it does it.
plan=$($sudo env DEBIAN_FRONTEND=noninteractive apt-get install --assume-no --no-install-recommends "${wanted[@]}" 2>&1 || :)
count=$(sed -n 's/^[0-9]* upgraded, \([0-9]*\) newly installed.*/\1/p' <<<"$plan")
download=$(sed -n 's/^Need to get \([^ ]* [^ ]*\).* of archives\./\1/p' <<<"$plan")
disk=$(sed -n 's/^After this operation, \(.*\) of additional disk space will be used\./\1/p' <<<"$plan")
echo "install-deps.sh: ${count:-some} packages with what they need${download:+, $download to download}${disk:+, $disk on disk};" \
  "apt-get's output goes to $log"
apt install -y --no-install-recommends "${wanted[@]}"
echo "install-deps.sh: installed"
