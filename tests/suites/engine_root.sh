#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2317  # the checks below are called through check()
# What firebird_env_setup writes, and where. A root is set up again in the
# same directory for another engine (scripts/demo.sh's build/demo/firebird,
# run without and then with QUELVAR_FIREBIRD_ROOT): a write through a link
# it holds to Debian's firebird.msg or intl/fbintl.conf (itself a link into
# /etc/firebird) puts a tree's files into the system's, and every 3.0 engine
# loses WIN1250, DOS852 and ISO8859_2. The links such a root holds are
# pointed at stand-ins under this suite's directory before the tree's setup,
# so that even a setup that writes through them leaves the machine alone;
# the machine's own files are checked all the same.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source scripts/firebird-env.sh
unset QUELVAR_FIREBIRD_ROOT
work=$PWD/build/engine-root
root=$work/root tree=$work/tree system=$work/system
rm -rf "$work" && mkdir -p "$work/modules" || exit 1
failed=0
check() { # NAME COMMAND...
  if "${@:2}" >"$work/$1.log" 2>&1; then echo "  ok    $1"; else echo "  FAIL  $1"; sed 's/^/        /' "$work/$1.log"; failed=1; fi
}

machine_files() {
  ls -l --time-style=full-iso /etc/firebird/*/* /usr/lib/*/firebird/*/firebird.msg /usr/lib/*/firebird/*/intl/* 2>/dev/null
  md5sum /etc/firebird/*/* /usr/lib/*/firebird/*/firebird.msg /usr/lib/*/firebird/*/intl/* 2>/dev/null
}
sums() { (cd "$1" && find . -type f -exec md5sum {} + | sort -k2); }
machine_before=$(machine_files)

# Debian's files as a root of an earlier setup links them: firebird.msg,
# intl/fbintl.conf through a link of Debian's into etc, plugins.conf (an
# older setup's). Stand-ins: Debian's own where it has them.
stand_in() { # FILE WHAT
  mkdir -p "$(dirname "$1")" && if [ -f "$2" ]; then cp "$2" "$1"; else echo "$2" >"$1"; fi
}
make_system() {
  local lib=$system/usr/lib/firebird/3.0 etc=$system/etc/firebird/3.0
  stand_in "$lib/firebird.msg" /usr/lib/x86_64-linux-gnu/firebird/3.0/firebird.msg &&
    stand_in "$etc/fbintl.conf" /etc/firebird/3.0/fbintl.conf &&
    stand_in "$etc/plugins.conf" /etc/firebird/3.0/plugins.conf &&
    mkdir -p "$lib/intl" && ln -s "$etc/fbintl.conf" "$lib/intl/fbintl.conf" &&
    ln -s "$etc/plugins.conf" "$lib/plugins.conf"
}
link_to_system() {
  local lib=$system/usr/lib/firebird/3.0 file
  for file in firebird.msg intl/fbintl.conf plugins.conf; do
    rm -f "$root/$file" && ln -s "$lib/$file" "$root/$file" || return 1
  done
}
# Every link in the root leads into this suite's directory.
links_stay_here() {
  local link target
  while IFS= read -r link; do
    target=$(readlink -f "$link")
    case $target in "$work"/*) ;; *) echo "$link -> $target"; return 1 ;; esac
  done < <(find "$root" -type l)
}

# A tree in the release layout whose files say whose they are; its
# programs only tell its version.
make_tree() {
  mkdir -p "$tree/bin" "$tree/plugins" "$tree/intl" && touch "$tree/plugins/libEngine13.so" &&
    printf '#!/bin/sh\necho 5.0.4.1812-0.x64\n' >"$tree/bin/fb_config" && printf '#!/bin/sh\n' >"$tree/bin/isql" &&
    chmod +x "$tree/bin/fb_config" "$tree/bin/isql" &&
    echo "the tree's messages" >"$tree/firebird.msg" && echo "the tree's character sets" >"$tree/intl/fbintl.conf" &&
    echo "the tree's intl module" >"$tree/intl/fbintl" && echo "# the tree's settings" >"$tree/firebird.conf"
}
debian_setup() { (firebird_env_setup "$root" "$work/modules" "$work/modules"); }
tree_setup() { (QUELVAR_FIREBIRD_ROOT=$tree firebird_env_setup "$1" "$work/modules" "$work/modules"); }

# FROM FILE...: each a file of the root's own, not a link, as in FROM.
copies_of() {
  local file
  for file in "${@:2}"; do
    { [ -f "$root/$file" ] && [ ! -L "$root/$file" ]; } || { echo "$file: no file of the root's own"; return 1; }
    cmp "$1/$file" "$root/$file" || return 1
  done
}
debian_root() { debian_setup && copies_of "$(firebird_system_root)" firebird.msg intl/fbintl.conf intl/libfbintl.so; }
# The tree's setup, in a root whose links lead to the stand-ins.
tree_setup_over_links() {
  local before
  link_to_system && links_stay_here || return 1
  before=$(sums "$system")
  tree_setup "$root" || return 1
  [ "$(sums "$system")" = "$before" ] || { echo "the setup wrote into the system's files:"; diff <(echo "$before") <(sums "$system"); return 1; }
  copies_of "$tree" firebird.msg intl/fbintl.conf intl/fbintl && [ ! -L "$root/plugins.conf" ]
}
tree_itself_refused() {
  local before
  before=$(sums "$tree")
  ! tree_setup "$tree" && [ "$(sums "$tree")" = "$before" ]
}
machine_untouched() { diff <(echo "$machine_before") <(machine_files); }

echo "A private root set up for one engine, then another (scripts/firebird-env.sh)"
make_system && make_tree || exit 1
check debian_root_holds_copies debian_root
check debian_root_links_nothing_outside links_stay_here
check tree_setup_writes_through_no_link tree_setup_over_links
check tree_itself_refused_as_root tree_itself_refused
check machine_files_untouched machine_untouched
exit "$failed"
