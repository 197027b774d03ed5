#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's application examples (tests/examples/run.sh) through a real
# server of its own over TCP, for each declaration set the engine runs, the
# NULL parameters among them.
#
#   tests/examples/server.sh BUILD_DIR
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd) || exit 2
work=$build/examples-server
client=$build/tests/examples/quelvar_example_client
source "$root/scripts/firebird-env.sh"
source "$root/scripts/firebird-server.sh"
source "$root/tests/support/checks.sh"

trap firebird_server_stop EXIT
trap 'exit 1' INT TERM

declared() { # SET: a database made embedded, before the server starts
  echo "CREATE DATABASE '$work/$1.fdb' DEFAULT CHARACTER SET NONE;" | isql-fb -q -b &&
    isql-fb -q -b -i "$build/sql/quelvar_$1.sql" "$work/$1.fdb"
}

echo "The README's application examples through a server of its own: Firebird $(firebird_version)"
rm -rf "$work" && mkdir -p "$work" || exit 1
firebird_server_files "$work" >"$work/files.log" 2>&1 || { cat "$work/files.log"; exit 1; }
firebird_server_prepare "$work" "$build/src" "$build/udr" >"$work/prepare.log" 2>&1 || { cat "$work/prepare.log"; exit 1; }
sets=()
firebird_can legacy_udfs && sets+=(udf)
firebird_can udr && sets+=(udr)
for set in "${sets[@]}"; do check "declared_$set" declared "$set"; done
firebird_server_start "$work" || { echo "the server did not start"; exit 1; }
for set in "${sets[@]}"; do
  check "examples_$set" timeout 120 "$here/run.sh" "$client" "$(firebird_server_address "$work/$set.fdb")" "quelvar_$set"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
