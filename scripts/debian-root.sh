#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cached minimal Debian roots, for running the tests against another Debian
# release's packages (say Firebird 4.0 from Debian 13) on this machine.
#
#   debian-root.sh make SUITE NAME PACKAGE...
#       Makes, or reuses, a --variant=minbase root of Debian SUITE at
#       ${QUELVAR_ROOT_CACHE:-/var/cache/quelvar-roots}/NAME with PACKAGE...
#       installed (no recommends, no service started) and prints its path.
#       The mirror is the one of this machine's apt sources. A root is reused
#       while its stamp (SUITE and the package list) matches; otherwise it is
#       built anew into NAME.new, with retries on a network failure, and
#       renamed to NAME only once complete.
#   debian-root.sh enter ROOT DIR -- COMMAND...
#       Runs COMMAND as root chrooted in ROOT, in DIR, which is the host's DIR
#       bind-mounted at the same path. /proc, /dev and /sys are mounted. All
#       mounts live in a private mount namespace, so none outlives the run,
#       killed or not (run from inside a chroot, where that cannot be had,
#       they are unmounted when COMMAND ends). COMMAND gets a clean environment: PATH, HOME,
#       LANG=C.UTF-8, and the caller's TERM, CI, QUELVAR_*, BENCH_* and LOAD_*.
#
# Needs root, debootstrap (install-deps.sh root) and util-linux's unshare.
set -euo pipefail

self=$(readlink -f "$0")
cache=${QUELVAR_ROOT_CACHE:-/var/cache/quelvar-roots}
# Part of the stamp: a change to how roots are made rebuilds them.
recipe=1

die() { echo "debian-root.sh: $*" >&2; exit 1; }

# The main archive of this machine's apt sources (not its security archive).
mirror() {
  local uri
  uri=$(awk '/^URIs:/ { for (i = 2; i <= NF; i++) if ($i !~ /security/) { print $i; exit } }' \
    /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  [ -n "$uri" ] || uri=$(awk '$1 == "deb" {
      for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { if ($i !~ /security/) { print $i; exit } break } }' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true)
  [ -n "$uri" ] || die "no Debian mirror in /etc/apt/sources.list.d/*.sources or /etc/apt/sources.list"
  echo "$uri"
}

stamp_of() { # SUITE PACKAGE...
  local suite=$1
  shift
  echo "recipe $recipe"
  echo "suite $suite"
  printf 'package %s\n' "$@" | sort -u
}

stamp_file() { echo "$1/etc/quelvar-root.stamp"; }

# Mounts what a chrooted command needs; run only inside a private namespace.
mount_system() { # ROOT
  mount -t proc proc "$1/proc"
  mount --rbind /dev "$1/dev"
  mount --rbind /sys "$1/sys"
}

# COMMAND in its own mount namespace, private: its mounts vanish with it.
# Inside a chroot (a test root of a fresh machine, say) "/" is no mount
# point and its propagation cannot be changed; there the namespace keeps the
# propagation it has and chrooted undoes its mounts on the way out.
in_namespace() {
  if mountpoint -q /; then
    unshare --mount --propagation private -- "$@"
  else
    unshare --mount --propagation unchanged -- "$@"
  fi
}

retry() { # TIMES COMMAND...
  local times=$1 attempt
  shift
  for attempt in $(seq "$times"); do
    "$@" && return 0
    [ "$attempt" -eq "$times" ] || { echo "debian-root.sh: attempt $attempt failed, retrying" >&2; sleep $((attempt * 10)); }
  done
  return 1
}

bootstrap() { # SUITE TARGET MIRROR
  rm -rf "$2"
  in_namespace debootstrap --variant=minbase "$1" "$2" "$3"
}

# Inside the new root: no service may start, a resolver and localhost for apt
# and for servers that bind 127.0.0.1 (a minbase root has no /etc/hosts).
configure_root() { # ROOT
  printf '#!/bin/sh\nexit 101\n' >"$1/usr/sbin/policy-rc.d"
  chmod 755 "$1/usr/sbin/policy-rc.d"
  # A link there would be followed out of the root.
  rm -f "$1/etc/resolv.conf"
  cp -L /etc/resolv.conf "$1/etc/resolv.conf" 2>/dev/null || true
  [ -s "$1/etc/hosts" ] || printf '127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n' >"$1/etc/hosts"
}

install_in() { # ROOT PACKAGE...
  local root=$1
  shift
  in_namespace "$self" _chrooted "$root" / apt-get update -q -o Acquire::Retries=3 &&
    in_namespace "$self" _chrooted "$root" / env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y -q -o Acquire::Retries=3 --no-install-recommends "$@" &&
    in_namespace "$self" _chrooted "$root" / apt-get clean
}

make_root() { # SUITE NAME PACKAGE...
  local suite=$1 name=$2 root new stamp
  shift 2
  [ "$(id -u)" -eq 0 ] || die "making a root needs root"
  root=$cache/$name new=$cache/$name.new
  mkdir -p "$cache"
  stamp=$(stamp_of "$suite" "$@")
  exec 9>"$cache/$name.lock"
  # A root that is as asked for is only read: a shared lock, so that asking
  # does not wait for every suite that is inside it. Making it anew takes
  # the lock alone, once nobody is inside, and looks again.
  flock -s 9
  if [ -f "$(stamp_file "$root")" ] && [ "$(cat "$(stamp_file "$root")")" = "$stamp" ]; then
    echo "$root"
    return 0
  fi
  flock 9
  if [ -f "$(stamp_file "$root")" ] && [ "$(cat "$(stamp_file "$root")")" = "$stamp" ]; then
    echo "$root"
    return 0
  fi
  command -v debootstrap >/dev/null || die "no debootstrap (scripts/install-deps.sh root)"
  echo "debian-root.sh: making a $suite root at $root (${*:-no extra packages})" >&2
  local log=$cache/$name.log
  {
    retry 3 bootstrap "$suite" "$new" "$(mirror)" &&
      configure_root "$new" &&
      { [ $# -eq 0 ] || retry 3 install_in "$new" "$@"; }
  } >"$log" 2>&1 || {
    tail -n 30 "$log" >&2
    die "could not make the $suite root (log: $log)"
  }
  echo "$stamp" >"$(stamp_file "$new")"
  rm -rf "$root"
  mv "$new" "$root"
  echo "$root"
}

# Runs inside the private namespace made by enter.
chrooted() { # ROOT DIR COMMAND...
  local root=$1 dir=$2 name
  shift 2
  mount_system "$root"
  if [ "$dir" != / ]; then
    mkdir -p "$root$dir"
    mount --bind "$dir" "$root$dir"
  fi
  local env=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8)
  while IFS= read -r name; do
    case $name in TERM | CI | QUELVAR_* | BENCH_* | LOAD_*) env+=("$name=${!name}") ;; esac
  done < <(compgen -e)
  # The inner shell expands "$0" and "$@", not this one.
  # shellcheck disable=SC2016
  if mountpoint -q /; then
    exec chroot "$root" /usr/bin/env -i "${env[@]}" /bin/sh -c 'cd "$0" && exec "$@"' "$dir" "$@"
  fi
  local status=0
  # shellcheck disable=SC2016
  chroot "$root" /usr/bin/env -i "${env[@]}" /bin/sh -c 'cd "$0" && exec "$@"' "$dir" "$@" || status=$?
  [ "$dir" = / ] || umount "$root$dir" || true
  umount -R -l "$root/sys" "$root/dev" "$root/proc" || true
  return "$status"
}

enter_root() { # ROOT DIR -- COMMAND...
  { [ $# -ge 4 ] && [ "$3" = -- ]; } || die "usage: debian-root.sh enter ROOT DIR -- COMMAND..."
  local root dir
  root=$(cd "$1" && pwd) || die "no root $1"
  dir=$(cd "$2" && pwd) || die "no directory $2"
  [ -x "$root/bin/sh" ] || die "$root is not a Debian root"
  [ "$(id -u)" -eq 0 ] || die "entering a root needs root"
  shift 3
  # A shared lock: the root is not rebuilt under a running command.
  exec 9>"$root.lock"
  # Side by side in private namespaces; inside a chroot, where the mounts
  # are shared and undone by hand, one at a time.
  if mountpoint -q /; then flock -s 9; else flock 9; fi
  in_namespace "$self" _chrooted "$root" "$dir" "$@"
}

case "${1:-}" in
  make) [ $# -ge 3 ] || die "usage: debian-root.sh make SUITE NAME PACKAGE..."; shift; make_root "$@" ;;
  enter) shift; enter_root "$@" ;;
  _chrooted) shift; chrooted "$@" ;;
  *) die "usage: debian-root.sh make SUITE NAME PACKAGE... | enter ROOT DIR -- COMMAND..." ;;
esac
