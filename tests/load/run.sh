#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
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
source "$root/tests/support/isql.sh"
source "$root/scripts/firebird-server.sh"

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

prepare_root() {
  rm -rf "$work" && mkdir -p "$work" || return 1
  firebird_server_prepare "$work" "$modules" "$udr_modules" &&
    new_database "$work/load.fdb" "$declaration"
}

trap firebird_server_stop EXIT
trap 'exit 1' INT TERM

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$server_pid/status"; }

round() { # NAME
  local line
  line=$(firebird_client timeout "$round_seconds" "$client" "$remote" "$connections" "$calls") || {
    echo "$line"
    fail "round $1 failed"
  }
  echo "  round $1: $line, server RSS $(rss_kb) kB"
}

server_answers() {
  local out
  out=$(echo "SELECT 'answer ' || CAST(cs_out(x'9E6C759D6F75E86BFD') AS VARCHAR(9)) FROM rdb\$database;" |
    isql-fb -q "$remote" 2>&1)
  grep -q 'answer zlutoucky' <<<"$out" && return 0
  echo "$out" >"$work/server_answers.out"
  return 1
}

# A root made for embedded use must not reach a server, even one named.
embedded_stays_embedded() {
  (firebird_env_setup "$work/embedded-only" "$modules" && ! server_answers)
}

[ -x "$client" ] || fail "no $client (build the tests first)"
firebird_server_files "$build" || fail "cannot find or unpack the Firebird server"
prepare_root >"$build/load-$kind.prepare.log" 2>&1 || { cat "$build/load-$kind.prepare.log"; fail "setup failed"; }
engine_log=$(firebird_log)
engine_log_start=$(($({ wc -l <"$engine_log"; } 2>/dev/null || echo 0) + 1))
remote=$(firebird_server_address "$work/load.fdb")
firebird_server_start "$work" || fail "the server did not start"
firebird_engine_check "$remote" remote || fail "the server is not the engine asked for"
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
server_answers || fail "the server no longer answers: $(cat "$work/server_answers.out")"
# 2.5 has no Providers: any root reaches a server named by its host.
if firebird_can providers; then
  embedded_stays_embedded || fail "a root made for embedded use reached the server"
  echo "  an embedded root cannot reach the server"
fi
echo "  server answers; RSS after rounds 1, 2, 3: $rss_1, $rss_2, $rss_3 kB"
[ $((rss_2 - rss_1)) -le $rss_slack_kb ] || [ $((rss_3 - rss_2)) -le $rss_slack_kb ] ||
  fail "server memory grew by $((rss_2 - rss_1)) and $((rss_3 - rss_2)) kB in two equal rounds"
firebird_server_stop
echo "  server stopped"
