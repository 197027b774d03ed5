#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An asynchronous replica of a database that uses the functions, primary and
# replica each on a server of its own on this machine (both with GCPolicy =
# cooperative, as the README asks). The primary has the legacy declarations
# and an expression index over cs_out_upper; the replica starts as a copy of
# it, on a server that cannot load the UDR module.
# - the migration to the UDR runs on the primary, then rows are added and
#   changed there; the replica stops applying at the migration, says so in
#   its replication.log, and keeps what it had;
# - with the module in place and its server started again, it catches up:
#   the functions declared as on the primary (cs_detect too), every row
#   there, and the index finding what a natural scan finds.
#
#   tests/replica/run.sh BUILD_DIR
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd) || exit 2
work=$build/replica
source "$root/tests/support/isql.sh"
source "$root/scripts/firebird-server.sh"
source "$root/tests/support/checks.sh"
apply_seconds=60

# Two servers: firebird-server.sh keeps one in its variables, so each has
# them saved here while the other runs.
declare -A pid_of port_of password_of
stop_all() {
  local name
  for name in "${!pid_of[@]}"; do use _ "$name" && firebird_server_stop; done
}
trap stop_all EXIT
trap 'exit 1' INT TERM

use() { # _ NAME: that server's root, port and password in force
  firebird_env_use "$work/$2/firebird" || return 1
  server_pid=${pid_of[$2]:-} port=${port_of[$2]:-} password=${password_of[$2]:-}
  export ISC_USER=SYSDBA ISC_PASSWORD=$password
}
remember() { pid_of[$1]=$server_pid port_of[$1]=$port password_of[$1]=$password; }

address() { echo "127.0.0.1/${port_of[$1]}:$work/$1/db.fdb"; } # NAME

prepare() { # NAME UDR_DIR REPLICATION-CONF
  local dir=$work/$1
  mkdir -p "$dir" || return 1
  firebird_server_prepare "$dir" "$build/src" "$2" >"$dir/prepare.log" 2>&1 || { cat "$dir/prepare.log"; return 1; }
  printf '%s\n' "$3" >"$dir/firebird/replication.conf"
  remember "$1"
}

start() { # NAME
  use _ "$1" && firebird_server_start "$work/$1" && remember "$1"
}
stop() { # NAME
  use _ "$1" && firebird_server_stop && remember "$1"
}

isql_on() { (use _ "$1" && timeout 300 isql-fb -q -ch NONE "$(address "$1")" "${@:2}"); } # NAME ISQL-ARG...

answer() { # NAME QUERY: the query's one value
  isql_on "$1" <<<"SET HEADING OFF; $2" 2>&1 | sed 's/^ *//; s/ *$//' | grep -v '^$'
}

# Waits until QUERY gives VALUE on the replica NAME.
applied() { # NAME QUERY VALUE
  local waited=0 got
  while [ $waited -lt $apply_seconds ]; do
    got=$(answer "$1" "$2")
    [ "$got" = "$3" ] && return 0
    sleep 1
    waited=$((waited + 1))
  done
  echo "after $apply_seconds s, $1 gives \"$got\" for $2, not \"$3\""
  return 1
}

rows_query="SELECT COUNT(*) || ' ' || (SELECT COUNT(*) FROM doc WHERE CAST(cs_out_upper(body) AS VARCHAR(60) CHARACTER SET NONE) STARTING WITH 'ZLUTOUCKY' PLAN (doc INDEX (doc_key))) FROM doc WHERE CAST(cs_out_upper(body) AS VARCHAR(60) CHARACTER SET NONE) STARTING WITH 'ZLUTOUCKY' PLAN (doc NATURAL);"
engine_query="SELECT TRIM(COALESCE(rdb\$engine_name, 'legacy')) || ' ' || (SELECT COUNT(*) FROM rdb\$functions WHERE rdb\$function_name = 'CS_DETECT') FROM rdb\$functions WHERE rdb\$function_name = 'CS_OUT';"

add_rows() { # NAME FROM COUNT
  { numbered_rows_sql doc "$2" "$3" "CAST(x'9E6C759D6F75E86BFD20' AS VARCHAR(20) CHARACTER SET WIN1250)"
    echo "UPDATE doc SET body = body || 'a' WHERE id < 10; COMMIT;"
  } | isql_on "$1" -b
}

primary_conf() {
  printf 'database = %s\n{\n\tjournal_directory = %s\n\tjournal_archive_directory = %s\n\tjournal_archive_timeout = 1\n}\n' \
    "$work/primary/db.fdb" "$work/journal" "$work/archive"
}
replica_conf() {
  printf 'database = %s\n{\n\tjournal_source_directory = %s\n\tapply_idle_timeout = 1\n\tapply_error_timeout = 2\n}\n' \
    "$work/replica/db.fdb" "$work/archive"
}

# The primary, its rows and a copy of it made a replica, before either
# server starts; the replica's UDR directory empty.
setup() {
  mkdir -p "$work/journal" "$work/archive" "$work/replica-udr" || return 1
  firebird_server_files "$build" || return 1
  prepare primary "$build/udr" "$(primary_conf)" && prepare replica "$work/replica-udr" "$(replica_conf)" || return 1
  use _ primary || return 1
  new_database "$work/primary/db.fdb" "$build/sql/quelvar_udf.sql" >/dev/null &&
    isql-fb -q -b -ch NONE "$work/primary/db.fdb" <<'SQL' || return 1
CREATE TABLE doc (id INTEGER NOT NULL PRIMARY KEY, body VARCHAR(60) CHARACTER SET WIN1250);
CREATE INDEX doc_key ON doc COMPUTED BY (CAST(cs_out_upper(body) AS VARCHAR(60) CHARACTER SET NONE));
COMMIT;
INSERT INTO doc VALUES (0, CAST(x'9E6C759D6F75E86BFD' AS VARCHAR(20) CHARACTER SET WIN1250));
COMMIT;
ALTER DATABASE ENABLE PUBLICATION;
ALTER DATABASE INCLUDE ALL TO PUBLICATION;
COMMIT;
SQL
  cp "$work/primary/db.fdb" "$work/replica/db.fdb" && use _ replica && gfix -replica read_only "$work/replica/db.fdb" &&
    start primary && start replica
}

migration_and_rows_on_the_primary() {
  isql_on primary -b -i "$build/sql/quelvar_udf_to_udr.sql" >"$work/migration.out" 2>&1 || { cat "$work/migration.out"; return 1; }
  add_rows primary 100 200 && [ "$(answer primary "$rows_query")" = "201 201" ]
}

# The replica without the UDR module: it stops at the migration's ALTER and
# keeps the legacy declarations and its one row.
stalled_without_module() {
  sleep 8
  if [ "$(answer replica "$engine_query")" != "legacy 0" ] || [ "$(answer replica "SELECT COUNT(*) FROM doc;")" != 1 ]; then
    echo "the replica without the module applied the changes"
    return 1
  fi
  grep -i 'quelvar_udr' "$work/replica/firebird/replication.log" | tail -n 3 | tee -a /dev/stderr | input_has .
}

caught_up_with_module() {
  stop replica && cp "$build/udr/libquelvar_udr.so" "$work/replica-udr/" && start replica &&
    applied replica "$engine_query" "UDR 1" && applied replica "$rows_query" "201 201" &&
    diff -u <(isql_on primary -i "$root/tests/declarations/functions.sql" 2>&1) <(isql_on replica -i "$root/tests/declarations/functions.sql" 2>&1)
}

echo "Replication with the functions: Firebird $(firebird_version), a primary and a replica, servers of their own"
rm -rf "$work" && mkdir -p "$work" || exit 1
check setup setup
check migration_and_rows_on_the_primary migration_and_rows_on_the_primary
check stalled_without_module stalled_without_module
check caught_up_with_module caught_up_with_module
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
