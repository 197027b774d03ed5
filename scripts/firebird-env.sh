# A private Firebird 3 root, so that the engine loads our module without any
# change to /etc. Source this file, then:
#
#   firebird_env_setup ROOT UDF_DIR [UDR_DIR]
#       Creates ROOT (any directory, usually inside a build directory) with
#       firebird.conf, plugins.conf, firebird.msg, intl/ and lock/ tmp/, and
#       exports FIREBIRD, FIREBIRD_LOCK and FIREBIRD_TMP pointing into it.
#       UDF_DIR is the only directory legacy UDFs are loaded from
#       (UdfAccess = Restrict UDF_DIR). UDR_DIR, if given, is added to the
#       directories the UDR engine loads its modules from.
#   firebird_env_add_conf ROOT 'Key = Value'
#       Adds a firebird.conf setting that overrides Debian's (call it after
#       firebird_env_setup, before the engine starts).
#   firebird_env_use ROOT
#       Exports the variables for a root made earlier.
#
# Every embedded tool (isql-fb, gbak, libfbclient) and /usr/sbin/firebird
# started with these variables read the private root. Needs the Debian
# packages firebird3.0-server-core and firebird3.0-utils.

firebird_system_root() {
  local lib
  for lib in /usr/lib/*/firebird/3.0; do
    [ -f "$lib/intl/libfbintl.so" ] && { echo "$lib"; return 0; }
  done
  echo "firebird-env.sh: Firebird 3.0 is not installed (firebird3.0-server-core)" >&2
  return 1
}

firebird_env_use() {
  local root
  root=$(cd "$1" && pwd) || return 1
  export FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" FIREBIRD_TMP="$root/tmp"
}

# The first occurrence of a key wins, so our settings come before Debian's
# file; Debian's own sets UdfAccess = None, which makes every UDF call fail.
firebird_env_write_conf() {
  local root=$1 udf_dir=$2
  {
    echo "UdfAccess = Restrict $udf_dir"
    echo "include /etc/firebird/3.0/firebird.conf"
  } >"$root/firebird.conf"
}

firebird_env_write_plugins() {
  local root=$1 system_root=$2 udr_dir=$3
  if [ -z "$udr_dir" ]; then
    ln -sfn "$system_root/plugins.conf" "$root/plugins.conf"
    return 0
  fi
  cat >"$root/plugins.conf" <<EOF
Plugin = UDR {
	Module = \$(dir_plugins)/udr_engine
	Config = UDR_config
}
Config = UDR_config {
	path = $udr_dir
	path = \$(dir_plugins)/udr
}
EOF
}

firebird_env_setup() {
  local root=$1 udf_dir=$2 udr_dir=${3:-} system_root
  [ -n "$root" ] && [ -n "$udf_dir" ] || {
    echo "usage: firebird_env_setup ROOT UDF_DIR [UDR_DIR]" >&2
    return 2
  }
  system_root=$(firebird_system_root) || return 1
  udf_dir=$(cd "$udf_dir" && pwd) || return 1
  [ -z "$udr_dir" ] || udr_dir=$(cd "$udr_dir" && pwd) || return 1
  mkdir -p "$root/intl" "$root/lock" "$root/tmp" || return 1
  root=$(cd "$root" && pwd)
  firebird_env_write_conf "$root" "$udf_dir"
  firebird_env_write_plugins "$root" "$system_root" "$udr_dir"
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
