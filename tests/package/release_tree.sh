#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cmake --install into a Firebird tree in the release layout (what Firebird's
# installer puts in /opt/firebird), the way docs/install.md tells a DBA, then
# against the server of that tree, run from the tree with its own
# configuration on 127.0.0.1 and a free port, with a SYSDBA password made for
# the run: with UdfAccess as shipped (None) the legacy set fails at its
# check and the UDR set works; with the UdfAccess line of docs/install.md both sets,
# declared from the installed scripts, answer for all seven functions.
#
#   tests/package/release_tree.sh [TREE]
#
# TREE (QUELVAR_FIREBIRD_ROOT where not given) is copied, so the install
# changes nothing of it. Builds the modules in build/release-tree.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
if [ $# -gt 1 ] || [ -z "${1:-${QUELVAR_FIREBIRD_ROOT:-}}" ]; then echo "usage: $0 [TREE]" >&2; exit 2; fi
source_tree=$(cd "${1:-${QUELVAR_FIREBIRD_ROOT:-}}" && pwd) || exit 2
build=$repo/build/release-tree
work=$build/test
fb=$work/firebird
prefix=$work/usr-local
sql=$prefix/share/quelvar_udf

failed=0
check() { # NAME COMMAND...
  if "${@:2}"; then echo "  ok    $1"; else echo "  FAIL  $1"; failed=1; fi
}
die() { echo "  FAIL  $*"; exit 1; }

rm -rf "$work" && mkdir -p "$work/lock" "$work/tmp" "$work/data" || exit 1
cp -a "$source_tree" "$fb" || die "copying $source_tree"
# The tree's own configuration, and this run's lock and temporary files.
unset FIREBIRD ISC_USER ISC_PASSWORD QUELVAR_FIREBIRD_ROOT
export FIREBIRD_LOCK=$work/lock FIREBIRD_TMP=$work/tmp
conf_sum=$(md5sum "$fb/firebird.conf" "$fb/plugins.conf")

# The steps of docs/install.md, with a prefix of the test's own for the scripts.
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQUELVAR_BUILD_TESTS=OFF \
  -DQUELVAR_FIREBIRD_ROOT="$fb" -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/configure.log" ||
  { cat "$work/configure.log"; die "cmake configure"; }
cmake --build "$build" --target quelvar_udf quelvar_udr >"$work/build.log" || { tail -n 30 "$work/build.log"; die "build"; }
cmake --install "$build" --strip || die "cmake --install --strip"
check "the install left firebird.conf and plugins.conf as they were" [ "$(md5sum "$fb/firebird.conf" "$fb/plugins.conf")" = "$conf_sum" ]
check "quelvar_udf.so is in UDF/" [ -f "$fb/UDF/quelvar_udf.so" ]
check "libquelvar_udr.so is in plugins/udr/" [ -f "$fb/plugins/udr/libquelvar_udr.so" ]
check "the scripts are in $sql" [ -f "$sql/quelvar_udf.sql" ] && [ -f "$sql/quelvar_udr.sql" ] &&
  [ -f "$sql/quelvar_udf_to_udr.sql" ] && [ -f "$sql/quelvar_status.sql" ]
# Debian's paths, service and isql-fb are not in a release tree.
check "no README.Debian beside a release tree" [ -z "$(find "$prefix" -name README.Debian)" ]
check "the installed modules are stripped" \
  bash -c "! grep -q '\.debug_info' '$fb/UDF/quelvar_udf.so' '$fb/plugins/udr/libquelvar_udr.so'"

# shellcheck source=scripts/firebird-server.sh
source "$repo/scripts/firebird-server.sh"
port=$(firebird_free_port) || die "no free port"
# This run's own port; the first occurrence of a key wins.
sed -i "1i RemoteServicePort = $port\nRemoteBindAddress = 127.0.0.1" "$fb/firebird.conf"

# As the installer does: SYSDBA's password, set embedded in the security database.
password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
security=$(find "$fb" -maxdepth 1 -name 'security[0-9]*.fdb' | head -n 1)
echo "CREATE OR ALTER USER SYSDBA PASSWORD '$password' USING PLUGIN Srp; COMMIT;" |
  "$fb/bin/isql" -q -b -user SYSDBA "$security" || die "setting the SYSDBA password"

trap firebird_server_stop EXIT
start_server() {
  firebird_server_launch "$work/server.log" "$fb/bin/firebird" || { cat "$work/server.log"; die "the server did not start"; }
}
# shellcheck source=tests/support/isql.sh
source "$repo/tests/support/isql.sh"
isql_program=$fb/bin/isql
isql_connect=(-user SYSDBA -password "$password")
isql_options=(-b)
remote() { echo "127.0.0.1/$port:$work/data/$1.fdb"; }
# The server is this tree's, at its version, and answers over the network.
# shellcheck disable=SC2317 # called through check
engine_is_the_trees() {
  local want got
  want=$("$fb/bin/fb_config" --version | cut -d. -f1-3)
  got=$(echo "SELECT 'engine ' || rdb\$get_context('SYSTEM', 'ENGINE_VERSION') || ' ' || TRIM(mon\$remote_protocol)
    FROM mon\$attachments WHERE mon\$attachment_id = CURRENT_CONNECTION;" | isql "$1" | sed -n 's/^ *engine \(.*[^ ]\) *$/\1/p')
  echo "server: Firebird $got, the tree's fb_config: $want"
  case $got in "$want"*" TCPv4") ;; *) return 1 ;; esac
}
# shellcheck disable=SC2317
all_functions_answer() { # DATABASE
  local out
  out=$(isql -i "$here/all_functions_once.sql" "$1" 2>&1)
  [ "$(grep -c "^ok " <<<"$out")" -eq 7 ] && ! grep -q FAIL <<<"$out" && return 0
  printf '        %s\n' "$out"
  return 1
}

# As shipped, UdfAccess = None: the legacy declarations fail at the script's
# own check; the UDR needs nothing.
start_server
new_database "$(remote none-udf)" || die "creating none-udf"
check "the server is the tree's own engine, over TCP" engine_is_the_trees "$(remote none-udf)"
check "with UdfAccess as shipped the legacy script fails at its check, saying why" bash -c \
  "! '$fb/bin/isql' -b -q -user SYSDBA -password '$password' -i '$sql/quelvar_udf.sql' '$(remote none-udf)' >'$work/none-udf.log' 2>&1 &&
    grep -q 'the server did not load the module quelvar_udf .*UdfAccess = None' '$work/none-udf.log'"
new_database "$(remote none-udr)" || die "creating none-udr"
check "with UdfAccess as shipped the UDR set is declared" isql -i "$sql/quelvar_udr.sql" "$(remote none-udr)"
check "with UdfAccess as shipped the UDR set answers" all_functions_answer "$(remote none-udr)"
firebird_server_stop

# The line of docs/install.md for the legacy module.
sed -i '1i UdfAccess = Restrict UDF' "$fb/firebird.conf"
start_server
echo "Server $fb on 127.0.0.1:$port, installed by cmake --install, functions from $sql"
for kind in quelvar_udf quelvar_udr; do
  new_database "$(remote "$kind")" || die "creating $kind"
  check "$kind.sql declares the functions" isql -i "$sql/$kind.sql" "$(remote "$kind")"
  check "$kind: all seven functions answer through the server" all_functions_answer "$(remote "$kind")"
done
echo "  the server has loaded: $(grep -o '/[^ ]*libib_util[^ ]*' "/proc/$server_pid/maps" | sort -u | tr '\n' ' ')"
exit $failed
