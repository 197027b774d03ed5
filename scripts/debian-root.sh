#!/usr/bin/env bash
# Cached minimal Debian roots, for tests that install packages as a new
# machine would, without touching this one.
#
#   debian-root.sh make SUITE NAME PACKAGE...
#       Makes, or reuses, a minbase root of Debian SUITE at
#       ${QUELVAR_ROOT_CACHE:-/var/cache/quelvar-roots}/NAME with PACKAGE...
#       installed (no recommends, no service started) and prints its path.
#       The mirror is read from this machine's apt sources. A root is reused
#       while its stamp (SUITE and the package list) matches; it is built in
#       NAME.new, with retries, and renamed only once complete.
#   debian-root.sh enter ROOT DIR -- COMMAND...
#       Runs COMMAND as root chrooted in ROOT with cwd DIR, the host's DIR
#       bind-mounted at the same path, /proc, /dev and /sys mounted, all in a
#       private mount namespace, so no mount outlives the run. COMMAND gets
#       PATH, HOME, LANG=C.UTF-8 and the caller's TERM, CI, QUELVAR_*,
#       BENCH_* and LOAD_* variables.
set -euo pipefail

self=$(readlink -f "$0")
cache=${QUELVAR_ROOT_CACHE:-/var/cache/quelvar-roots}

die() { echo "debian-root.sh: $*" >&2; exit 1; }

mirror() {
  local uri
  uri=$(awk '/^URIs:/ { for (i = 2; i <= NF; i++) if ($i !~ /security/) { print $i; exit } }' \
    /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $2 !~ /security/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
  [ -n "$uri" ] || die "no mirror in /etc/apt/sources.list.d/*.sources or /etc/apt/sources.list"
  echo "$uri"
}

retry() { # TIMES COMMAND...
  local times=$1 attempt
  shift
  for attempt in $(seq "$times"); do
    "$@" && return 0
    [ "$attempt" -eq "$times" ] || sleep $((attempt * 10))
  done
  return 1
}

# COMMAND in a private mount namespace, so that its mounts vanish with it.
# Inside a chroot whose / is no mount point (a fresh-machine run) no
# namespace can be made private: COMMAND then runs here and _chrooted
# unmounts what it mounted on its way out.
in_namespace() { # COMMAND...
  if unshare --mount --propagation private true 2>/dev/null; then
    unshare --mount --propagation private -- "$@"
  else
    QUELVAR_ROOT_NO_NAMESPACE=1 "$@"
  fi
}

in_root() { # ROOT COMMAND...
  in_namespace "$self" _chrooted "$1" / "${@:2}"
}

build_root() { # SUITE TARGET PACKAGE...
  local suite=$1 target=$2
  shift 2
  rm -rf "$target"
  in_namespace debootstrap --variant=minbase "$suite" "$target" "$(mirror)" || return 1
  # No package may start a service here.
  printf '#!/bin/sh\nexit 101\n' >"$target/usr/sbin/policy-rc.d"
  chmod 755 "$target/usr/sbin/policy-rc.d"
  cp -L /etc/resolv.conf "$target/etc/resolv.conf" 2>/dev/null || true
  [ -s "$target/etc/hosts" ] || printf '127.0.0.1\tlocalhost\n' >"$target/etc/hosts"
  [ $# -eq 0 ] && return 0
  in_root "$target" apt-get update -q -o Acquire::Retries=3 &&
    in_root "$target" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
      -o Acquire::Retries=3 --no-install-recommends "$@" &&
    in_root "$target" apt-get clean
}

make_root() { # SUITE NAME PACKAGE...
  local suite=$1 name=$2 root stamp
  shift 2
  [ "$(id -u)" -eq 0 ] || die "making a root needs root"
  command -v debootstrap >/dev/null || die "no debootstrap installed"
  root=$cache/$name
  mkdir -p "$cache"
  stamp=$(printf '%s\n' "suite $suite" $(printf '%s\n' "$@" | sort -u))
  exec 9>"$cache/$name.lock"
  flock 9
  if [ "$(cat "$root/etc/quelvar-root.stamp" 2>/dev/null)" = "$stamp" ]; then
    echo "$root"
    return 0
  fi
  echo "debian-root.sh: making a $suite root at $root" >&2
  retry 3 build_root "$suite" "$root.new" "$@" >"$cache/$name.log" 2>&1 ||
    { tail -n 30 "$cache/$name.log" >&2; die "could not make the $suite root (log $cache/$name.log)"; }
  echo "$stamp" >"$root.new/etc/quelvar-root.stamp"
  rm -rf "$root"
  mv "$root.new" "$root"
  echo "$root"
}

chrooted() { # ROOT DIR COMMAND...   (inside the private namespace)
  local root=$1 dir=$2 mounted=()
  shift 2
  # Slaves: nothing mounted or unmounted below them reaches the host's trees.
  mount -t proc proc "$root/proc" && mounted=("$root/proc")
  mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" && mounted=("$root/dev" "${mounted[@]}")
  mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys" && mounted=("$root/sys" "${mounted[@]}")
  if [ "$dir" != / ]; then
    mkdir -p "$root$dir"
    mount --bind "$dir" "$root$dir" && mount --make-slave "$root$dir" && mounted=("$root$dir" "${mounted[@]}")
  fi
  # A clean environment but for the project's own settings.
  local env=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8)
  while IFS= read -r name; do
    case $name in TERM | CI | QUELVAR_* | BENCH_* | LOAD_*) env+=("$name=${!name}") ;; esac
  done < <(compgen -e)
  local command=(chroot "$root" /usr/bin/env -i "${env[@]}" /bin/sh -c 'cd "$0" && exec "$@"' "$dir" "$@")
  [ -n "${QUELVAR_ROOT_NO_NAMESPACE:-}" ] || exec "${command[@]}"
  local status=0
  "${command[@]}" || status=$?
  for mount_point in "${mounted[@]}"; do umount -R -l "$mount_point"; done
  return $status
}

enter_root() { # ROOT DIR -- COMMAND...
  [ $# -ge 4 ] && [ "$3" = -- ] || die "usage: debian-root.sh enter ROOT DIR -- COMMAND..."
  local root dir
  root=$(cd "$1" && pwd) || die "no root $1"
  dir=$(cd "$2" && pwd) || die "no directory $2"
  [ "$(id -u)" -eq 0 ] || die "entering a root needs root"
  shift 3
  in_namespace "$self" _chrooted "$root" "$dir" "$@"
}

case "${1:-}" in
  make) [ $# -ge 3 ] || die "usage: debian-root.sh make SUITE NAME PACKAGE..."; shift; make_root "$@" ;;
  enter) shift; enter_root "$@" ;;
  _chrooted) shift; chrooted "$@" ;;
  *) die "usage: debian-root.sh make SUITE NAME PACKAGE... | enter ROOT DIR -- COMMAND..." ;;
esac
