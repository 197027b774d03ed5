#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A module gone from under a database that declares its functions (the
# package removed, or the database moved to a server without it), in a
# Firebird server of this test's own: a private root on a free port, loading
# copies of the modules that the test deletes before the server starts.
# - an INSERT into a table whose expression index uses one of the functions
#   fails with the error in missing_module.SET.expected;
# - whether the server still answers another attachment afterwards is
#   printed, not judged: Firebird 3.0's SuperServer may hang there, which is
#   the engine's fault;
# - the server is killed with SIGKILL (SIGTERM may not stop it then), and no
#   client waits longer than a bound, so the suite never hangs.
#
#   tests/declarations/missing_module.sh BUILD_DIR WORK_DIR SET     SET: udf or udr
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: $0 BUILD_DIR WORK_DIR udf|udr" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd) || exit 2
work=$2
set=$3
case $set in
  udf) module=quelvar_udf.so ;;
  udr) module=libquelvar_udr.so ;;
  *) echo "$0: SET is udf or udr, not $set" >&2; exit 2 ;;
esac
source "$root/tests/support/isql.sh"
source "$root/scripts/firebird-server.sh"
client_seconds=10
answer_seconds=10

kill_server() {
  [ -n "$server_pid" ] || return 0
  kill -KILL "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  server_pid=""
}
trap kill_server EXIT
trap 'exit 1' INT TERM

fail() { echo "missing module, $set: $*" >&2; exit 1; }
remote_isql() { timeout -k 5 "$1" isql-fb -q -ch NONE "${@:2}"; } # SECONDS ARGS...

rm -rf "$work" && mkdir -p "$work/udf" "$work/udr" || exit 1
work=$(cd "$work" && pwd)
cp "$build/src/quelvar_udf.so" "$work/udf/" && cp "$build/udr/libquelvar_udr.so" "$work/udr/" || exit 1
firebird_server_files "$build" || fail "cannot find or unpack the Firebird server"
firebird_server_prepare "$work" "$work/udf" "$work/udr" >"$work/prepare.log" 2>&1 ||
  { cat "$work/prepare.log"; fail "setup failed"; }
echo "Firebird $(firebird_version), the $set declarations, $module deleted before the server starts"

# Embedded, with the module still there: the declarations, a row through the
# index, and a second database to ask afterwards.
db=$work/declared.fdb
other=$work/other.fdb
new_database "$other" || fail "cannot create $other"
new_database "$db" || fail "cannot create $db"
isql -b -ch NONE -i "$build/sql/quelvar_$set.sql" "$db" >/dev/null || fail "the declarations failed"
isql -b -ch NONE "$db" <<'SQL' || fail "the table failed"
CREATE TABLE doc (id INTEGER NOT NULL, txt VARCHAR(40) CHARACTER SET WIN1250);
CREATE INDEX doc_search ON doc COMPUTED BY (CAST(cs_out_upper(txt) AS VARCHAR(40) CHARACTER SET NONE));
COMMIT;
INSERT INTO doc VALUES (1, CAST(x'9E6C759D6F75E86BFD' AS VARCHAR(40) CHARACTER SET WIN1250));
COMMIT;
SQL

rm "$work/$set/$module" || exit 1
firebird_server_start "$work" || fail "the server did not start"
echo "  server pid $server_pid on 127.0.0.1:$port"

# -b: isql ends at the error, and its own rollback at the end may then
# never come back; the first failed statement is the INSERT's.
start=$SECONDS
out=$(remote_isql "$client_seconds" -b "$(firebird_server_address "$db")" 2>&1 <<'SQL'
INSERT INTO doc VALUES (2, CAST(x'9E6C759D6F75E86BFD' AS VARCHAR(40) CHARACTER SET WIN1250));
SQL
)
status=$?
printf '  | %s\n' "${out//$'\n'/$'\n'  | }"
case $status in
  124 | 137) echo "  the client did not end within $client_seconds s after the error" ;;
  *) echo "  the client ended after $((SECONDS - start)) s with exit status $status" ;;
esac
first_error() { awk '/^Statement failed/ { n++ } n == 1'; }
against_expected "$here/missing_module.$set" < <(first_error <<<"$out" | tidy | sed "s|$work|WORK|g") ||
  fail "not the error expected"

if remote_isql "$answer_seconds" "$(firebird_server_address "$other")" <<<"SELECT 1 FROM rdb\$database;" >/dev/null 2>&1; then
  echo "  afterwards the server answers another database"
else
  echo "  afterwards the server does not answer another database within $answer_seconds s"
fi
kill_server
echo "  server killed"
