#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Firebird's own fault GH-6843 ("Crash when UDR is used by system attachment,
# for ex. Garbage Collector"), and the way out, each on a server of its own:
# a table of 10,000 WIN1250 rows with an expression index over cs_out_upper,
# then three rounds of INSERT 50, UPDATE 2000, DELETE 50, each committed.
# - the UDR set, SuperServer, GCPolicy as shipped: where the engine's row
#   lists gh6843 the server dies (SIGSEGV in its background garbage
#   collector, which computes the index keys of old versions in a system
#   attachment the UDR engine cannot serve); an engine that has it mended
#   shows up as a failure of this expectation, to be taken out of its row;
# - GCPolicy = cooperative, in firebird.conf or in the database's entry of
#   databases.conf: the server lives, and the index finds what a natural
#   scan finds;
# - ServerMode = SuperClassic or Classic: the garbage is collected in the
#   users' attachments; the server lives (the mode is read back from
#   RDB$CONFIG where the engine has it, 4.0 on);
# - the legacy set as shipped: the server lives (the fault is the UDR's);
# - with GCPolicy = cooperative, gfix -sweep and the automatic sweep collect
#   the same garbage (old versions counted before and after): after gfix
#   -sweep the server lives and stops as asked; the automatic sweep runs in
#   the engine's own sweeper attachment, and where the row lists sweep_crash
#   the server then dies (by the time it is stopped, at the latest); with
#   the sweep interval 0 and gfix -sweep instead, it lives.
#
#   tests/gc/run.sh BUILD_DIR
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd) || exit 2
work=$build/gc
source "$root/tests/support/isql.sh"
source "$root/scripts/firebird-server.sh"
source "$root/tests/support/checks.sh"
rows=10000
rounds=3

trap firebird_server_stop EXIT
trap 'exit 1' INT TERM

# The database, embedded, before the server starts: SET's declarations, the
# table and its rows.
make_database() { # DIR SET
  new_database "$1/gc.fdb" "$build/sql/quelvar_$2.sql" >/dev/null &&
    { cat <<'SQL'
CREATE TABLE person (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(200) CHARACTER SET WIN1250);
CREATE INDEX person_key ON person COMPUTED BY (CAST(cs_out_upper(name) AS VARCHAR(200) CHARACTER SET NONE));
COMMIT;
SQL
      numbered_rows_sql person 0 "$rows" "CAST(x'9E6C759D6F75E86BFD20' AS VARCHAR(20) CHARACTER SET WIN1250)"
    } | isql-fb -q -b -ch NONE "$1/gc.fdb"
}

# A server of its own on DIR, with CONF-LINEs added to its firebird.conf.
start() { # DIR SET CONF-LINE...
  local dir=$1 line
  rm -rf "$dir" && mkdir -p "$dir" || return 1
  firebird_server_prepare "$dir" "$build/src" "$build/udr" >"$dir/prepare.log" 2>&1 || { cat "$dir/prepare.log"; return 1; }
  for line in "${@:3}"; do firebird_env_add_conf "$dir/firebird" "$line" || return 1; done
  make_database "$dir" "$2" && firebird_server_start "$dir"
}

server_settings() { # DATABASE
  firebird_can config_table || return 0
  isql-fb -q "$1" <<<"SET LIST ON; SELECT rdb\$config_name, rdb\$config_value FROM rdb\$config WHERE rdb\$config_name IN ('GCPolicy', 'ServerMode');" 2>&1
}

alive() { [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; }

# Every client call bounded: a server that stops answering fails a check,
# not the whole run.
isql-fb() { timeout 300 isql-fb "$@"; }
gfix() { timeout 300 gfix "$@"; }

# The server stopped by SIGTERM; sets stopped to "stops", to "dies (status
# N)" where it ends by a signal of its own (a crash while it shuts down), or
# to "hangs": on a busy machine 3.0's SuperServer now and then takes the
# signal and never ends, its listener still waiting in poll(), with either
# set declared; it is killed after 30 s. A hang is no crash, but it tells
# nothing of one either.
stopped=""
stop_server() {
  local status
  kill -TERM "$server_pid" 2>/dev/null
  for _ in $(seq 1 150); do
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$server_pid" 2>/dev/null; then
    firebird_server_stop
    stopped=hangs
  else
    wait "$server_pid"
    status=$?
    server_pid=""
    stopped="dies (status $status)"
    [ "$status" -ne 0 ] && [ "$status" -ne 143 ] || stopped=stops
  fi
  echo "stopped by SIGTERM, the server $stopped"
}

# The server ends as asked, or at least does not crash on the way.
stops_cleanly() { stop_server; [ "${stopped%% *}" != dies ]; }

# DATABASE ROUND: one round's changes, each committed.
round() {
  local first=$((rows + $2 * 100))
  { numbered_rows_sql person "$first" 50 "CAST(x'C8455354494E41' AS VARCHAR(20) CHARACTER SET WIN1250)"
    echo "UPDATE person SET name = name || 'a' WHERE id < 2000; COMMIT;"
    echo "DELETE FROM person WHERE id >= $first; COMMIT;"
  } | isql-fb -q -b -ch NONE "$1"
}

# The rounds, each followed by a moment for the garbage collector; prints
# "lives" or "dies (status N)", as the server did.
rounds() { # DATABASE
  local n status
  for n in $(seq 1 "$rounds"); do
    round "$1" "$n" >>"$work/rounds.log" 2>&1
    sleep 2
    if ! alive; then
      wait "$server_pid"
      status=$?
      server_pid=""
      echo "dies (status $status) in round $n"
      return 0
    fi
  done
  echo "lives"
}

# Every row of the table (COUNT of them) found through the index as by a
# natural scan.
index_agrees() { # DATABASE [COUNT]
  isql-fb -q -ch NONE "$1" <<'SQL' | tee -a /dev/stderr | tr -s ' \n' '  ' | input_has "THROUGH_INDEX ${2:-$rows} NATURAL_SCAN ${2:-$rows} "
SET LIST ON;
SELECT (SELECT COUNT(*) FROM person WHERE CAST(cs_out_upper(name) AS VARCHAR(200) CHARACTER SET NONE) STARTING WITH 'ZLUTOUCKY'
          PLAN (person INDEX (person_key))) AS through_index,
       (SELECT COUNT(*) FROM person WHERE CAST(cs_out_upper(name) AS VARCHAR(200) CHARACTER SET NONE) STARTING WITH 'ZLUTOUCKY'
          PLAN (person NATURAL)) AS natural_scan
FROM rdb$database;
SQL
}

# NAME SET EXPECTED CONF-LINE...: EXPECTED is lives or dies.
scenario() {
  local dir=$work/$1 remote outcome
  start "$dir" "$2" "${@:4}" || return 1
  remote=$(firebird_server_address "$dir/gc.fdb")
  server_settings "$remote"
  outcome=$(rounds "$remote")
  echo "$1: the server $outcome"
  case $3:$outcome in
    lives:lives) index_agrees "$remote" && stops_cleanly ;;
    dies:dies*) ;;
    dies:lives) mended gh6843; return 1 ;;
    *) return 1 ;;
  esac
  local status=$?
  firebird_server_stop
  return $status
}

# The same through the database's entry of databases.conf, by its alias.
databases_conf() {
  local dir=$work/databases_conf remote outcome status
  start "$dir" udr "$shipped" || return 1
  firebird_server_stop
  printf 'gc = %s {\n\tGCPolicy = cooperative\n}\n' "$dir/gc.fdb" >"$dir/firebird/databases.conf"
  firebird_server_start "$dir" || return 1
  remote=$(firebird_server_address gc)
  server_settings "$remote"
  outcome=$(rounds "$remote")
  echo "databases_conf: the server $outcome"
  [ "$outcome" = lives ] && index_agrees "$remote" && stops_cleanly
  status=$?
  firebird_server_stop
  return $status
}

# Old versions in the table, as the engine's statistics count them.
versions() { # DATABASE
  local stat=gstat
  command -v gstat >/dev/null || stat=fbstat
  "$stat" -r -t PERSON "$1" 2>&1 | sed -n 's/.*total versions: \([0-9]*\).*/\1/p' | head -n 1
}

# gfix -sweep (manual) or the sweep the engine starts itself (auto: a
# sweep interval of 50 and transactions rolled back without undo, which
# hold the oldest interesting transaction back); off: the way of docs/troubleshooting.md on
# 3.0, the same with the sweep interval 0, then gfix -sweep. EXPECTED:
# lives, or dies (by the time it is stopped).
sweep() { # manual|auto|off EXPECTED
  local dir=$work/sweep_$1 remote before after outcome=dies
  start "$dir" udr "GCPolicy = cooperative" || return 1
  remote=$(firebird_server_address "$dir/gc.fdb")
  isql-fb -q -b -ch NONE "$remote" <<<"UPDATE person SET name = name || 'a' WHERE id < 2000; COMMIT; DELETE FROM person WHERE id >= 9000; COMMIT;" || return 1
  before=$(versions "$remote")
  echo "old versions before the sweep: $before"
  [ "${before:-0}" -gt 0 ] || return 1
  if [ "$1" != manual ]; then
    if [ "$1" = auto ]; then gfix -h 50 "$remote"; else gfix -h 0 "$remote"; fi || return 1
    { echo "SET AUTODDL OFF;"
      for n in $(seq 1 60); do echo "SET TRANSACTION NO AUTO UNDO; INSERT INTO person VALUES ($((rows * 2 + n)), 'r'); ROLLBACK;"; done
    } | isql-fb -q -ch NONE "$remote" >/dev/null 2>&1
  fi
  [ "$1" = auto ] || gfix -sweep "$remote" || return 1
  for _ in $(seq 1 50); do
    after=$(versions "$remote")
    [ "${after:-1}" -ne 0 ] || break
    sleep 0.2
  done
  echo "old versions after the sweep: $after"
  [ "${after:-1}" -eq 0 ] && index_agrees "$remote" $((rows - 1000)) || return 1
  stop_server
  case $stopped in
    stops) outcome=lives ;;
    hangs) [ "$2" = lives ] && outcome=lives || outcome=hangs ;;
  esac
  echo "sweep_$1: the server $outcome"
  if [ "$outcome" = hangs ] && [ -z "${sweep_again:-}" ]; then
    echo "once more: the hang hides whether it would have crashed"
    sweep_again=1 sweep "$@"
    return
  fi
  [ "$outcome" = "$2" ] || { [ "$2" = lives ] || mended sweep_crash; return 1; }
}
mended() { echo "the server lived: the fault looks mended in Firebird $(firebird_expected_engine); take $1 out of its row"; } # FAULT

expected() { if firebird_can "$1"; then echo dies; else echo lives; fi; } # FAULT
echo "Garbage collection through an expression index over the functions: Firebird $(firebird_version), servers of their own"
rm -rf "$work" && mkdir -p "$work" || exit 1
firebird_server_files "$build" || { echo "cannot find or unpack the Firebird server"; exit 1; }
# A SuperServer's GCPolicy as shipped is combined; the test roots are
# cooperative (scripts/firebird-env.sh).
shipped="GCPolicy = combined"
check udr_as_shipped scenario udr_as_shipped udr "$(expected gh6843)" "$shipped"
check udr_cooperative scenario udr_cooperative udr lives "GCPolicy = cooperative"
check udr_cooperative_in_databases_conf databases_conf
check udr_superclassic scenario udr_superclassic udr lives "ServerMode = SuperClassic" "$shipped"
check udr_classic scenario udr_classic udr lives "ServerMode = Classic" "$shipped"
if firebird_can legacy_udfs; then check legacy_as_shipped scenario legacy_as_shipped udf lives "$shipped"
else echo "  skip  legacy_as_shipped: Firebird $(firebird_version) does not run legacy_udfs"; fi
check gfix_sweep sweep manual lives
check automatic_sweep sweep auto "$(expected sweep_crash)"
check automatic_sweep_off_then_gfix_sweep sweep off lives
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
