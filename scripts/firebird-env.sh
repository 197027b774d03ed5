# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# A private Firebird root, so that the engine loads our module without any
# change to /etc. Works with Debian's Firebird 3.0 (Debian 12) and 4.0
# (Debian 13): the one installed, or QUELVAR_FIREBIRD_VERSION=3.0|4.0 where
# both are. Or a tree in the release layout (what Firebird's installer puts in
# /opt/firebird: 5.0, 6.0), named by QUELVAR_FIREBIRD_ROOT=/path/to/tree; then
# that tree is the only engine used. Source this file, then:
#
#   firebird_env_setup ROOT UDF_DIR [UDR_DIR]
#       Creates ROOT (any directory, usually inside a build directory, but
#       not the engine's own) with firebird.conf, plugins.conf, copies of
#       the engine's firebird.msg and intl/, and lock/ tmp/, and exports
#       FIREBIRD, FIREBIRD_LOCK and FIREBIRD_TMP pointing into it. A root
#       made before, for any engine, is set up anew.
#       UDF_DIR is the only directory legacy UDFs are loaded from
#       (UdfAccess = Restrict UDF_DIR). UDR_DIR, if given, comes first among
#       the directories the UDR engine loads its modules from. The root
#       reaches the embedded engine only (Providers), never a server (2.5
#       has no Providers). Its garbage is collected cooperatively (GCPolicy).
#   firebird_env_add_conf ROOT 'Key = Value'
#       Adds a firebird.conf setting that overrides Debian's (call it after
#       firebird_env_setup, before the engine starts).
#   firebird_env_allow_remote ROOT
#       Lets clients of the root also reach servers, by host name only.
#   firebird_env_use ROOT
#       Exports the variables for a root made earlier, and puts the engine's
#       own isql-fb, gbak and firebird first in PATH.
#   firebird_version, firebird_server, firebird_security_sql, firebird_log
#       Print the version in use (3.0, 4.0, 5.0, 6.0), the server binary, the
#       script that makes a security database and the file the engine logs to
#       (the last three as Debian installs them; empty where not installed).
#   firebird_security_db
#       A release tree's empty security database (security5.fdb), to copy.
#   firebird_engine_check CONNECTION embedded|remote
#       Fails unless CONNECTION's engine is the version in use (a tree's to
#       its patch level) and its attachment is of that kind; prints both.
#   firebird_client COMMAND...
#       Runs a client built here with the libfbclient it can use.
#   firebird_can FEATURE
#       True where the engine's row in cmake/QuelvarEngines.cmake lists
#       FEATURE (legacy_udfs, udr, partial_indexes, ...).
#
# Needs the Debian packages firebird3.0-server-core and firebird3.0-utils
# (or the 4.0 ones); the server and security.sql are in firebirdX.Y-server.
# A release tree needs libtommath1 libtomcrypt1 libedit2 libre2-9 libicu72
# (scripts/install-deps.sh firebird-tree) and a mounted /proc.

# shellcheck source=scripts/firebird-engines.sh
source "$(dirname "${BASH_SOURCE[0]}")/firebird-engines.sh"

# 5.0.4.1812 from a tree's fb_config (5.0.4.1812-0.x64, 6.0.0.2123-Initial.x64),
# or its isql's version line (LI-V2.5.9.27139 Firebird 2.5).
firebird_tree_build() {
  local build=""
  [ ! -x "$1/bin/fb_config" ] || build=$("$1/bin/fb_config" --version 2>/dev/null)
  [ -n "$build" ] || build=$(FIREBIRD=$1 LD_LIBRARY_PATH=$1/lib "$1/bin/isql" -z </dev/null 2>/dev/null | sed -n 's/.*V\([0-9]\)/\1/p' | head -n 1)
  sed -n 's/^\([0-9][0-9]*\.[0-9][0-9]*\.[0-9][0-9]*\.[0-9][0-9]*\).*/\1/p' <<<"$build"
}

# What a tree of that layout must hold.
firebird_tree_has_layout() { # TREE LAYOUT
  case $2 in
    release) ls "$1"/plugins/libEngine*.so >/dev/null 2>&1 ;;
    classic25) [ -f "$1/lib/libfbembed.so" ] && [ -x "$1/bin/fb_smp_server" ] && [ -f "$1/security2.fdb" ] ;;
    *) return 1 ;;
  esac
}

# The tree named by QUELVAR_FIREBIRD_ROOT, of a version the engine table
# knows as a tree; fails when it is set to anything else, so that no suite
# runs on another engine instead.
firebird_tree() {
  [ -n "${QUELVAR_FIREBIRD_ROOT:-}" ] || return 1
  local tree=$QUELVAR_FIREBIRD_ROOT version layout
  version=$(firebird_tree_build "$tree" | cut -d. -f1-2)
  if [ ! -x "$tree/bin/isql" ] || [ -z "$version" ]; then
    echo "firebird-env.sh: QUELVAR_FIREBIRD_ROOT=$tree is no Firebird install (no bin/isql that tells its version)" >&2
    return 2
  fi
  [ "$(engine_field "$version" from)" = tree ] || {
    echo "firebird-env.sh: QUELVAR_FIREBIRD_ROOT=$tree is Firebird $version, which the tests know as no tree of a user's" >&2
    return 2
  }
  layout=$(engine_field "$version" layout)
  firebird_tree_has_layout "$tree" "$layout" || {
    echo "firebird-env.sh: QUELVAR_FIREBIRD_ROOT=$tree is not in Firebird $version's $layout layout" >&2
    return 2
  }
  (cd "$tree" && pwd)
}

# Versions installed, by their engine library (the "-core" package).
firebird_installed_versions() {
  local plugins
  for plugins in /usr/lib/*/firebird/*/plugins; do
    ls "$plugins"/libEngine*.so >/dev/null 2>&1 && basename "$(dirname "$plugins")"
  done | sort -u
}

firebird_version() {
  local installed tree status=0
  tree=$(firebird_tree) || status=$?
  if [ "$status" -eq 0 ]; then
    installed=$(firebird_tree_build "$tree" | cut -d. -f1-2)
    if [ -n "${QUELVAR_FIREBIRD_VERSION:-}" ] && [ "$QUELVAR_FIREBIRD_VERSION" != "$installed" ]; then
      echo "firebird-env.sh: QUELVAR_FIREBIRD_VERSION=$QUELVAR_FIREBIRD_VERSION, but QUELVAR_FIREBIRD_ROOT is Firebird $installed" >&2
      return 1
    fi
    echo "$installed"
    return 0
  fi
  [ "$status" -eq 1 ] || return 1
  installed=$(firebird_installed_versions)
  if [ -n "${QUELVAR_FIREBIRD_VERSION:-}" ]; then
    grep -qxF "$QUELVAR_FIREBIRD_VERSION" <<<"$installed" && { echo "$QUELVAR_FIREBIRD_VERSION"; return 0; }
    echo "firebird-env.sh: Firebird $QUELVAR_FIREBIRD_VERSION is not installed (installed: ${installed:-none})" >&2
    return 1
  fi
  case $(grep -c . <<<"$installed") in
    1) echo "$installed" ;;
    0) echo "firebird-env.sh: no Firebird installed (firebird3.0-server-core, firebird3.0-utils)" >&2; return 1 ;;
    *) echo "firebird-env.sh: Firebird ${installed//$'\n'/ } installed; set QUELVAR_FIREBIRD_VERSION to one" >&2; return 1 ;;
  esac
}

firebird_system_root() {
  local version lib
  version=$(firebird_version) || return 1
  ! firebird_tree >/dev/null 2>&1 || { firebird_tree; return 0; }
  for lib in /usr/lib/*/firebird/"$version"; do
    [ -f "$lib/intl/libfbintl.so" ] && { echo "$lib"; return 0; }
  done
  echo "firebird-env.sh: Firebird $version has no intl/libfbintl.so" >&2
  return 1
}

# Debian 13's /usr/bin/isql-fb, gbak and /usr/sbin/firebird are scripts that
# set FIREBIRD to the system root; the real binaries are here.
firebird_bin_dir() {
  local version
  version=$(firebird_version) || return 1
  ! firebird_tree >/dev/null 2>&1 || { echo "$(firebird_tree)/bin"; return 0; }
  if [ -d "/usr/lib/firebird/$version/bin" ]; then echo "/usr/lib/firebird/$version/bin"; else echo /usr/bin; fi
}

firebird_layout() {
  local version
  version=$(firebird_version) || return 1
  engine_field "$version" layout
}

firebird_server() {
  local bin
  bin=$(firebird_bin_dir) || return 1
  # 2.5's Classic has its SuperClassic server for a process of its own.
  if [ "$(firebird_layout)" = classic25 ]; then echo "$bin/fb_smp_server"; return 0; fi
  if [ -x "$bin/firebird" ]; then echo "$bin/firebird"; elif [ -x /usr/sbin/firebird ]; then echo /usr/sbin/firebird; fi
}

firebird_security_sql() {
  local version
  version=$(firebird_version) || return 1
  ! firebird_tree >/dev/null 2>&1 || return 0
  [ ! -f "/usr/share/firebird/$version/security.sql" ] || echo "/usr/share/firebird/$version/security.sql"
}

# security5.fdb, security2.fdb: the tree's own, to copy.
firebird_security_db() {
  local tree
  tree=$(firebird_tree) || return 0
  find "$tree" -maxdepth 1 -name "security[0-9]*.fdb" | sort | head -n 1
}

# Where the engine logs, by its row: a fixed file whatever its root (var),
# or into its root (a tree into firebird.log, Debian's into firebirdX.Y.log).
firebird_log() {
  local version name
  version=$(firebird_version) || return 1
  name=firebird$version.log
  [ "$(engine_field "$version" layout)" = debian ] || name=firebird.log
  case $(engine_field "$version" log) in
    var) echo "/var/log/firebird/$name" ;;
    *) echo "${FIREBIRD:-$(firebird_system_root)}/$name" ;;
  esac
}

firebird_engine_plugin() { # SYSTEM_ROOT
  local module
  # shellcheck disable=SC2012  # the first of Firebird's own plugin names, none with a space
  module=$(ls "$1"/plugins/libEngine*.so 2>/dev/null | head -n 1)
  [ -n "$module" ] || { echo "firebird-env.sh: no engine plugin in $1/plugins" >&2; return 1; }
  module=$(basename "$module" .so)
  echo "${module#lib}"
}

# A root is written to: never the engine's own directory.
firebird_env_not_engine_dir() { # ROOT SYSTEM_ROOT
  [ ! "$1" -ef "$2" ] || {
    echo "firebird-env.sh: $1 is the engine's own directory; a root must be a directory of its own" >&2
    return 2
  }
}

# The files a setup puts into ROOT, the engine's as copies. A root is set
# up again, for another engine too (the demo's, with and then without a
# tree), and a write through a link to Debian's firebird.msg or
# intl/fbintl.conf (itself a link into /etc/firebird) would change the
# system's: what an earlier setup left, links included (older roots have
# plugins.conf linked too), is removed first.
firebird_env_clear() { # ROOT
  local file
  for file in firebird.conf plugins.conf firebird.msg intl/fbintl.conf intl/libfbintl.so intl/fbintl; do
    rm -f "${1:?}/$file" || return 1
  done
}

# A release tree's isql is bin/isql; the root's bin/ has it as isql-fb, the
# name Debian's and the suites' use, beside gbak, gfix and the server. The
# programs find their tree through /proc/self/exe, which resolves the links.
firebird_env_link_programs() { # ROOT TREE
  local program
  firebird_env_not_engine_dir "$1" "$2" && mkdir -p "$1/bin" || return 1
  ln -sfn "$2/bin/isql" "$1/bin/isql-fb" || return 1
  for program in gbak gfix gstat nbackup fbsvcmgr firebird; do
    ln -sfn "$2/bin/$program" "$1/bin/$program" || return 1
  done
}

firebird_env_use() {
  local root bin tree
  root=$(cd "$1" && pwd) || return 1
  bin=$(firebird_bin_dir) || return 1
  if tree=$(firebird_tree 2>/dev/null); then
    firebird_env_link_programs "$root" "$tree" || return 1
    bin=$root/bin
    # Clients built here (the load test's) link the tree's libfbclient.
    case ":${LD_LIBRARY_PATH:-}:" in *":$tree/lib:"*) ;; *) export LD_LIBRARY_PATH="$tree/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" ;; esac
  fi
  export FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" FIREBIRD_TMP="$root/tmp"
  case ":$PATH:" in *":$bin:"*) ;; *) export PATH="$bin:$PATH" ;; esac
}

# A client built here (the load test's) speaks libfbclient's interface of
# 3.0 on, which 2.5's library lacks: against 2.5 it takes this machine's
# libfbclient, which reaches a 2.5 server all the same.
firebird_client() { # COMMAND...
  local tree path
  if [ "$(firebird_layout)" = classic25 ] && tree=$(firebird_tree); then
    path=$(tr : '\n' <<<"${LD_LIBRARY_PATH:-}" | grep -vxF "$tree/lib" | paste -sd:)
    LD_LIBRARY_PATH=$path "$@"
  else
    "$@"
  fi
}

# The first occurrence of a key wins, so our settings come before Debian's
# file; Debian's own sets UdfAccess = None, which makes every UDF call fail.
# GCPolicy = cooperative, as the README asks of every server with an index
# over the UDR functions (Firebird's bug GH-6843; tests/gc/run.sh).
# Only the engine is a provider: Debian's list also has Remote and Loopback,
# and Loopback sends an attachment the engine cannot serve to a server on
# localhost, where a test would quietly run against another engine.
# 2.5 has neither providers nor include: its defaults and our one setting.
firebird_env_write_conf() {
  local root=$1 udf_dir=$2 version=$3 engine=$4 system_conf=/etc/firebird/$3/firebird.conf
  ! firebird_tree >/dev/null 2>&1 || system_conf=$(firebird_tree)/firebird.conf
  if [ -z "$engine" ]; then
    echo "UdfAccess = Restrict $udf_dir" >"$root/firebird.conf"
    return
  fi
  {
    echo "Providers = $engine"
    echo "UdfAccess = Restrict $udf_dir"
    echo "GCPolicy = cooperative"
    echo "include $system_conf"
  } >"$root/firebird.conf"
}

# Firebird 4.0 looks for plugins in $FIREBIRD/plugins and refuses symlinked
# plugin files, so each plugin is named by its absolute path (3.0 takes them
# from its own install, and takes this as well). One module serves all the
# Srp variants.
firebird_env_write_plugins() {
  local root=$1 system_root=$2 udr_dir=$3 engine=$4 plugins=$2/plugins name module
  {
    for name in "$engine" Srp Srp224 Srp256 Srp384 Srp512 Legacy_Auth Legacy_UserManager fbtrace ChaCha ChaCha64; do
      case $name in Srp*) module=Srp ;; ChaCha*) module=ChaCha ;; *) module=$name ;; esac
      [ -f "$plugins/lib$module.so" ] || continue
      printf 'Plugin = %s {\n\tModule = %s\n}\n' "$name" "$plugins/lib$module.so"
    done
    printf 'Plugin = UDR {\n\tModule = %s\n\tConfig = UDR_config\n}\n' "$plugins/libudr_engine.so"
    # Firebird 3.0.11 looks for a module in the first path only.
    printf 'Config = UDR_config {\n'
    [ -z "$udr_dir" ] || printf '\tpath = %s\n' "$udr_dir"
    printf '\tpath = %s\n}\n' "$plugins/udr"
  } >"$root/plugins.conf"
}

firebird_env_setup() {
  local root=$1 udf_dir=$2 udr_dir=${3:-} system_root version engine intl_module
  { [ -n "$root" ] && [ -n "$udf_dir" ]; } || {
    echo "usage: firebird_env_setup ROOT UDF_DIR [UDR_DIR]" >&2
    return 2
  }
  version=$(firebird_version) || return 1
  system_root=$(firebird_system_root) || return 1
  engine=""
  [ "$(firebird_layout)" = classic25 ] || engine=$(firebird_engine_plugin "$system_root") || return 1
  udf_dir=$(cd "$udf_dir" && pwd) || return 1
  [ -z "$udr_dir" ] || udr_dir=$(cd "$udr_dir" && pwd) || return 1
  firebird_env_not_engine_dir "$root" "$system_root" || return 2
  mkdir -p "$root/intl" "$root/lock" "$root/tmp" || return 1
  root=$(cd "$root" && pwd)
  firebird_env_clear "$root" || return 1
  firebird_env_write_conf "$root" "$udf_dir" "$version" "$engine"
  [ -z "$engine" ] || firebird_env_write_plugins "$root" "$system_root" "$udr_dir" "$engine"
  # A symlinked libfbintl.so is looked up beside its target and its
  # character sets (WIN1250, DOS852, ...) then count as not installed. A
  # tree's module is intl/fbintl.
  intl_module=libfbintl.so
  ! firebird_tree >/dev/null 2>&1 || intl_module=fbintl
  cp "$system_root/firebird.msg" "$root/firebird.msg" &&
    cp "$system_root/intl/fbintl.conf" "$root/intl/fbintl.conf" &&
    cp "$system_root/intl/$intl_module" "$root/intl/$intl_module" || return 1
  firebird_env_use "$root"
}

firebird_env_add_conf() {
  local root=$1 line=$2
  sed -i "1i $line" "$root/firebird.conf"
}

firebird_env_allow_remote() {
  local root=$1 engine
  # 2.5 reaches a server by its host name whatever the root says.
  [ "$(firebird_layout)" != classic25 ] || return 0
  engine=$(firebird_engine_plugin "$(firebird_system_root)") || return 1
  firebird_env_add_conf "$root" "Providers = Remote, $engine"
}

# The version a suite must find its engine at: a tree's to its patch level
# (5.0.4), Debian's to its minor version (3.0).
firebird_expected_engine() {
  local tree
  if tree=$(firebird_tree 2>/dev/null); then firebird_tree_build "$tree" | cut -d. -f1-3; else firebird_version; fi
}

firebird_engine_check() { # CONNECTION embedded|remote
  local expected out engine protocol
  expected=$(firebird_expected_engine) || return 1
  out=$(isql-fb -q "$1" 2>&1 <<'SQL'
SET LIST ON;
SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') AS engine,
       COALESCE(mon$remote_protocol, 'embedded') AS protocol
FROM mon$attachments WHERE mon$attachment_id = CURRENT_CONNECTION;
SQL
)
  engine=$(sed -n 's/^ENGINE  *//p' <<<"$out")
  protocol=$(sed -n 's/^PROTOCOL  *//p' <<<"$out")
  [ "$protocol" = embedded ] || protocol=remote
  echo "engine: Firebird ${engine:-?} ($protocol); asked for $expected ($2)"
  case $engine in "$expected" | "$expected".*) ;; *) echo "$out"; return 1 ;; esac
  [ "$protocol" = "$2" ]
}

# True where this engine's row lists FEATURE (cmake/QuelvarEngines.cmake).
firebird_can() { # FEATURE
  local version
  version=$(firebird_version) || return 1
  engine_can "$version" "$1"
}
