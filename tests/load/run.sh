#!/usr/bin/env bash
# The module under load in a real Firebird server: starts Debian's firebird
# (3.0 or 4.0, as scripts/firebird-env.sh picks) on 127.0.0.1 from a private root (its own port, security database and a
# SYSDBA password made for this run), runs rounds of many concurrent
# connections that call all seven functions and check every result, then
# checks that the server still answers and that its resident memory did not
# grow in each of two equal rounds. Stops the server it started, also on failure.
#
#   tests/load/run.sh BUILD_DIR DECLARATION_SCRIPT
#
# BUILD_DIR holds tests/load/quelvar_load_client and, in src/, the module(s)
# (QUELVAR_MODULE_DIR and QUELVAR_UDR_DIR override, as for tests/sql/run.sh). LOAD_CONNECTIONS (16) and LOAD_CALLS (3000
# per connection and round) size the rounds.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/declaration_suite_args.sh" "$@"
client=$build/tests/load/quelvar_load_client
connections=${LOAD_CONNECTIONS:-16}
calls=${LOAD_CALLS:-3000}
round_seconds=300
# Growth allowed in one measured round. A module that kept its copy
# of the argument on every call adds about 7 MiB a round (measured with one).
rss_slack_kb=4096
work=$build/load/$kind
source "$root/scripts/firebird-env.sh"

# What the server and the engine logged during this run is shown on failure,
# so a failure on a machine nobody can log in to still says why. Set once the
# private root exists (Firebird 4.0 logs into it, 3.0 to a fixed file).
engine_log=""
engine_log_start=1
server_logs() {
  [ -s "$work/server.log" ] && { echo "--- $work/server.log"; tail -n 20 "$work/server.log"; }
  [ -n "$engine_log" ] && [ -r "$engine_log" ] && { echo "--- $engine_log since the test began"; tail -n +"$engine_log_start" "$engine_log" | grep -v '^$' | tail -n 30; }
  return 0
}

fail() {
  echo "load test: $*" >&2
  server_logs >&2
  exit 1
}

# Into the current directory. A failed download may be stale package lists
# or a network that failed for a moment: refresh and try again.
download_server_package() { # PACKAGE=VERSION
  local attempt
  for attempt in 1 2 3; do
    apt-get download -q -o Acquire::Retries=3 -o APT::Sandbox::User=root "$1" && return 0
    apt-get update -q -o Acquire::Retries=3 || sleep $((attempt * 5))
  done
  return 1
}

# Debian ships the server binary in firebirdX.Y-server, whose installation
# starts a system-wide service; unpacking the same version into the build
# directory gives the binary and security.sql without that.
server_files() {
  local fb unpacked version deb
  fb=$(firebird_version) || return 1
  unpacked=$build/firebird-server-$fb
  server=$(firebird_server) security_sql=$(firebird_security_sql)
  [ -n "$server" ] && [ -n "$security_sql" ] && return 0
  security_sql=$unpacked/usr/share/firebird/$fb/security.sql
  for server in "$unpacked/usr/lib/firebird/$fb/bin/firebird" "$unpacked/usr/sbin/firebird"; do
    [ -x "$server" ] && [ -f "$security_sql" ] && return 0
  done
  version=$(dpkg-query -W -f='${Version}' "firebird$fb-server-core") || return 1
  rm -rf "$unpacked" && mkdir -p "$unpacked/deb" || return 1
  (cd "$unpacked/deb" && download_server_package "firebird$fb-server=$version") >&2 || return 1
  deb=$(ls "$unpacked"/deb/firebird"$fb"-server_*.deb) && dpkg-deb -x "$deb" "$unpacked" || return 1
  for server in "$unpacked/usr/lib/firebird/$fb/bin/firebird" "$unpacked/usr/sbin/firebird"; do
    [ -x "$server" ] && return 0
  done
  return 1
}

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

free_port() {
  local port tries=0
  while [ $tries -lt 50 ]; do
    port=$((20000 + RANDOM % 40000))
    port_in_use "$port" || { echo "$port"; return 0; }
    tries=$((tries + 1))
  done
  return 1
}

embedded() { isql-fb -q -b "$@"; }

prepare_root() {
  rm -rf "$work" && mkdir -p "$work" || return 1
  port=$(free_port) || return 1
  password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
  firebird_env_setup "$work/firebird" "$modules" "$udr_modules" &&
    firebird_env_allow_remote "$work/firebird" &&
    firebird_env_add_conf "$work/firebird" "SecurityDatabase = $work/security.fdb" &&
    firebird_env_add_conf "$work/firebird" "RemoteServicePort = $port" &&
    firebird_env_add_conf "$work/firebird" "RemoteBindAddress = 127.0.0.1" || return 1
  # Embedded, before the server holds the files open.
  echo "CREATE DATABASE '$work/security.fdb';" | embedded &&
    embedded -i "$security_sql" "$work/security.fdb" &&
    echo "CREATE USER SYSDBA PASSWORD '$password' USING PLUGIN Srp; COMMIT;" | embedded "$work/security.fdb" &&
    echo "CREATE DATABASE '$work/load.fdb' DEFAULT CHARACTER SET NONE;" | embedded &&
    embedded -i "$declaration" "$work/load.fdb"
}

server_pid=""
stop_server() {
  [ -n "$server_pid" ] || return 0
  kill -TERM "$server_pid" 2>/dev/null
  for _ in $(seq 1 50); do
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$server_pid" 2>/dev/null && kill -KILL "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  server_pid=""
}
trap stop_server EXIT
trap 'exit 1' INT TERM

start_server() {
  "$server" >"$work/server.log" 2>&1 &
  server_pid=$!
  # A first start on a cold, busy machine can take seconds.
  for _ in $(seq 1 300); do
    port_in_use "$port" && return 0
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$server_pid/status"; }

round() { # NAME
  local line
  line=$(timeout "$round_seconds" "$client" "$remote" "$connections" "$calls") || {
    echo "$line"
    fail "round $1 failed"
  }
  echo "  round $1: $line, server RSS $(rss_kb) kB"
}

# A root made for embedded use must not reach a server, even one named.
embedded_stays_embedded() {
  (
    firebird_env_setup "$work/embedded-only" "$modules" &&
      ! echo "SELECT 'answer ' || CAST(cs_out(x'9E6C759D6F75E86BFD') AS VARCHAR(9)) FROM rdb\$database;" |
        isql-fb -q "$remote" 2>&1 | grep -q 'answer zlutoucky'
  )
}

server_answers() {
  echo "SELECT 'answer ' || CAST(cs_out(x'9E6C759D6F75E86BFD') AS VARCHAR(9)) FROM rdb\$database;" |
    isql-fb -q "$remote" 2>&1 | grep -q 'answer zlutoucky'
}

[ -x "$client" ] || fail "no $client (build the tests first)"
server_files || fail "cannot find or unpack the Firebird server"
prepare_root >"$build/load-$kind.prepare.log" 2>&1 || { cat "$build/load-$kind.prepare.log"; fail "setup failed"; }
engine_log=$(firebird_log)
engine_log_start=$(($({ wc -l <"$engine_log"; } 2>/dev/null || echo 0) + 1))
remote=127.0.0.1/$port:$work/load.fdb
export ISC_USER=SYSDBA ISC_PASSWORD=$password
start_server || fail "the server did not start"
echo "Load test, $kind: Firebird $(firebird_version) server pid $server_pid on 127.0.0.1:$port, $connections connections x $calls calls a round"
round warm-up
# A leak grows the server by about the same amount every round; the
# allocator's own growth (a new thread's arena, a cache filling) does not
# repeat. So the module fails only if both of two equal rounds grew it.
round 1
rss_1=$(rss_kb)
round 2
rss_2=$(rss_kb)
round 3
rss_3=$(rss_kb)
server_answers || fail "the server no longer answers"
embedded_stays_embedded || fail "a root made for embedded use reached the server"
echo "  an embedded root cannot reach the server"
echo "  server answers; RSS after rounds 1, 2, 3: $rss_1, $rss_2, $rss_3 kB"
[ $((rss_2 - rss_1)) -le $rss_slack_kb ] || [ $((rss_3 - rss_2)) -le $rss_slack_kb ] ||
  fail "server memory grew by $((rss_2 - rss_1)) and $((rss_3 - rss_2)) kB in two equal rounds"
stop_server
echo "  server stopped"
