# shellcheck shell=bash
# A private Firebird root, so that the engine loads our module without any
# change to /etc. Works with Debian's Firebird 3.0 (Debian 12) and 4.0
# (Debian 13): the one installed, or QUELVAR_FIREBIRD_VERSION=3.0|4.0 where
# both are. Source this file, then:
#
#   firebird_env_setup ROOT UDF_DIR [UDR_DIR]
#       Creates ROOT (any directory, usually inside a build directory) with
#       firebird.conf, plugins.conf, firebird.msg, intl/ and lock/ tmp/, and
#       exports FIREBIRD, FIREBIRD_LOCK and FIREBIRD_TMP pointing into it.
#       UDF_DIR is the only directory legacy UDFs are loaded from
#       (UdfAccess = Restrict UDF_DIR). UDR_DIR, if given, comes first among
#       the directories the UDR engine loads its modules from. The root
#       reaches the embedded engine only (Providers), never a server.
#   firebird_env_add_conf ROOT 'Key = Value'
#       Adds a firebird.conf setting that overrides Debian's (call it after
#       firebird_env_setup, before the engine starts).
#   firebird_env_allow_remote ROOT
#       Lets clients of the root also reach servers, by host name only.
#   firebird_env_use ROOT
#       Exports the variables for a root made earlier, and puts the engine's
#       own isql-fb, gbak and firebird first in PATH.
#   firebird_version, firebird_server, firebird_security_sql, firebird_log
#       Print the version in use (3.0, 4.0), the server binary, the script
#       that makes a security database and the file the engine logs to
#       (the last three as Debian installs them; empty where not installed).
#
# Needs the Debian packages firebird3.0-server-core and firebird3.0-utils
# (or the 4.0 ones); the server and security.sql are in firebirdX.Y-server.

# Versions installed, by their engine library (the "-core" package).
firebird_installed_versions() {
  local dir
  for dir in /usr/lib/*/firebird/*/plugins; do
    ls "$dir"/libEngine*.so >/dev/null 2>&1 && basename "$(dirname "$dir")"
  done | sort -u
}

firebird_version() {
  local installed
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
  if [ -d "/usr/lib/firebird/$version/bin" ]; then echo "/usr/lib/firebird/$version/bin"; else echo /usr/bin; fi
}

firebird_server() {
  local bin
  bin=$(firebird_bin_dir) || return 1
  if [ -x "$bin/firebird" ]; then echo "$bin/firebird"; elif [ -x /usr/sbin/firebird ]; then echo /usr/sbin/firebird; fi
}

firebird_security_sql() {
  local version
  version=$(firebird_version) || return 1
  [ ! -f "/usr/share/firebird/$version/security.sql" ] || echo "/usr/share/firebird/$version/security.sql"
}

# 3.0 logs to a fixed file whatever its root; 4.0 into its root.
firebird_log() {
  local version
  version=$(firebird_version) || return 1
  case $version in
    3.0) echo "/var/log/firebird/firebird$version.log" ;;
    *) echo "${FIREBIRD:-$(firebird_system_root)}/firebird$version.log" ;;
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

firebird_env_use() {
  local root bin
  root=$(cd "$1" && pwd) || return 1
  bin=$(firebird_bin_dir) || return 1
  export FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" FIREBIRD_TMP="$root/tmp"
  case ":$PATH:" in *":$bin:"*) ;; *) export PATH="$bin:$PATH" ;; esac
}

# The first occurrence of a key wins, so our settings come before Debian's
# file; Debian's own sets UdfAccess = None, which makes every UDF call fail.
# Only the engine is a provider: Debian's list also has Remote and Loopback,
# and Loopback sends an attachment the engine cannot serve to a server on
# localhost, where a test would quietly run against another engine.
firebird_env_write_conf() {
  local root=$1 udf_dir=$2 version=$3 engine=$4
  {
    echo "Providers = $engine"
    echo "UdfAccess = Restrict $udf_dir"
    echo "include /etc/firebird/$version/firebird.conf"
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
  local root=$1 udf_dir=$2 udr_dir=${3:-} system_root version engine
  { [ -n "$root" ] && [ -n "$udf_dir" ]; } || {
    echo "usage: firebird_env_setup ROOT UDF_DIR [UDR_DIR]" >&2
    return 2
  }
  version=$(firebird_version) || return 1
  system_root=$(firebird_system_root) || return 1
  engine=$(firebird_engine_plugin "$system_root") || return 1
  udf_dir=$(cd "$udf_dir" && pwd) || return 1
  [ -z "$udr_dir" ] || udr_dir=$(cd "$udr_dir" && pwd) || return 1
  mkdir -p "$root/intl" "$root/lock" "$root/tmp" || return 1
  root=$(cd "$root" && pwd)
  firebird_env_write_conf "$root" "$udf_dir" "$version" "$engine"
  firebird_env_write_plugins "$root" "$system_root" "$udr_dir" "$engine"
  ln -sfn "$system_root/firebird.msg" "$root/firebird.msg"
  ln -sfn "$system_root/intl/fbintl.conf" "$root/intl/fbintl.conf"
  # A symlinked libfbintl.so is looked up beside its target and its
  # character sets (WIN1250, DOS852, ...) then count as not installed.
  cp -f "$system_root/intl/libfbintl.so" "$root/intl/libfbintl.so" || return 1
  firebird_env_use "$root"
}

firebird_env_add_conf() {
  local root=$1 line=$2
  sed -i "1i $line" "$root/firebird.conf"
}

firebird_env_allow_remote() {
  local root=$1 engine
  engine=$(firebird_engine_plugin "$(firebird_system_root)") || return 1
  firebird_env_add_conf "$root" "Providers = Remote, $engine"
}
