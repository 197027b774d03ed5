#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# quelvar_gc_guard.sql against the real engine, embedded (and once through a
# server of its own), each scenario in a root of its own whose
# firebird.conf sets how the server collects garbage:
# - every index of the cases below (fixture.sql has the routines) is made
#   or refused as the guard should: an index over columns, UPPER or PSQL
#   that calls no UDR always made; one that reaches a UDR function (at
#   once, through two PSQL functions, a procedure, a package, a computed
#   column, a view) refused, naming the function, where the engine says
#   this is a SuperServer without GCPolicy = cooperative (RDB$CONFIG, 4.0
#   on; in firebird.conf or the database's entry of databases.conf) or, on
#   3.0, where the DBA has not recorded that the server is safe;
#   made where it is safe. The EXECUTE STATEMENT case is the road
#   docs/troubleshooting.md names as unguarded: always made;
# - ALTER INDEX: SET STATISTICS of such an index and making it inactive
#   are allowed, making it active again refused;
# - the script run again says that nothing was changed and keeps the
#   record; a gbak backup and restore keeps the guard and the record (and
#   brings back an index over the functions unasked); the drop script
#   removes it and says so, twice;
# - the migration onto the UDR set keeps such an index unseen by the
#   guard (on 3.0 even where the guard would refuse it);
# - the roads docs/troubleshooting.md names as unguarded are so.
#
#   tests/gc_guard/run.sh BUILD_DIR
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd) || exit 2
work=$build/gc_guard
source "$root/tests/support/isql.sh"
source "$root/tests/support/checks.sh"
source "$root/scripts/firebird-server.sh"
guard=$build/sql/quelvar_gc_guard.sql

# NAME#EXPRESSION#the UDR function it reaches (none: no UDR)
cases=(
  "columns##none"
  "upper#UPPER(name)#none"
  "psql_without_udr#trimmed(name)#none"
  "name_in_a_string#name || 'cs_out'#none"
  "computed_without_udr#upper_name#none"
  "direct#CAST(cs_out_upper(name) AS VARCHAR(50) CHARACTER SET NONE)#CS_OUT_UPPER"
  "quoted_name#CAST(\"CS_OUT\"(name) AS VARCHAR(50) CHARACTER SET NONE)#CS_OUT"
  "two_psql_functions#strip_twice(name)#CS_OUT"
  "through_a_procedure#by_procedure(name)#CS_UPPER"
  "through_a_package#by_package(name)#CS_OUT_UPPER"
  "packaged_function#keys.folded(name)#CS_OUT_UPPER"
  "computed_column#plain_name#CS_OUT"
  "reads_a_computed_column#from_computed(name)#CS_OUT"
  "reads_a_view#from_view(name)#CS_OUT_UPPER"
  "execute_statement#dynamic(name)#none"
)

sql() { isql-fb -q -ch NONE "$@" 2>&1 | sed 's/  *$//'; }

# A root of its own with CONF-LINEs, and a database with the UDR set, the
# fixture and the guard; WORD recorded as the trigger's comment unless -.
prepare() { # DIR WORD CONF-LINE...
  local dir=$1 line
  rm -rf "$dir" && mkdir -p "$dir" || return 1
  firebird_env_setup "$dir/firebird" "$build/src" "$build/udr" >"$dir/setup.log" 2>&1 || { cat "$dir/setup.log"; return 1; }
  for line in "${@:3}"; do firebird_env_add_conf "$dir/firebird" "$line" || return 1; done
  new_database "$dir/guard.fdb" "$build/sql/quelvar_udr.sql" "$here/fixture.sql" >/dev/null || return 1
  sql -b -i "$guard" "$dir/guard.fdb" >"$dir/install.log" || { cat "$dir/install.log"; return 1; }
  [ "$2" = - ] || sql -b "$dir/guard.fdb" <<<"COMMENT ON TRIGGER quelvar_gc_guard IS '$2'; COMMIT;"
}

# What became of each case's index: made, or refused naming the function.
indexes_made() { # DATABASE
  local row name expression index output
  for row in "${cases[@]}"; do
    IFS='#' read -r name expression _ <<<"$row"
    index=gi_$name
    if [ -z "$expression" ]; then
      output=$(sql "$1" <<<"CREATE INDEX $index ON person (name); COMMIT;")
    else
      output=$(sql "$1" <<<"CREATE INDEX $index ON person COMPUTED BY ($expression); COMMIT;")
    fi
    if sql "$1" <<<"SET LIST ON; SELECT COUNT(*) AS made FROM rdb\$indices WHERE rdb\$index_name = UPPER('$index');" |
      input_has -x "MADE *1"; then
      echo "$name: made"
    else
      echo "$name: refused, $(sed -n 's/.*computes its keys by the UDR function \([A-Z_.]*\), .*/\1/p' <<<"$output")"
      echo "$output" >&2
    fi
  done
}

expected_indexes() { # safe|unsafe
  local row name reached
  for row in "${cases[@]}"; do
    IFS='#' read -r name _ reached <<<"$row"
    if [ "$reached" = none ] || [ "$1" = safe ]; then echo "$name: made"; else echo "$name: refused, $reached"; fi
  done
}

# NAME safe|unsafe WORD CONF-LINE...: the cases on a server so configured.
scenario() {
  local dir=$work/$1
  prepare "$dir" "$3" "${@:4}" || return 1
  sql "$dir/guard.fdb" <<<"SET LIST ON; SELECT rdb\$config_name, rdb\$config_value FROM rdb\$config WHERE rdb\$config_name IN ('GCPolicy', 'ServerMode');" 2>/dev/null
  cat "$dir/install.log"
  diff -u <(expected_indexes "$2") <(indexes_made "$dir/guard.fdb")
}

# An index over the functions made before the guard (what the migration
# or an older database brings).
made_before_the_guard() { # DATABASE
  sql -b "$1" <<<"DROP TRIGGER quelvar_gc_guard; COMMIT;
    CREATE INDEX person_key ON person COMPUTED BY (strip(name)); COMMIT;" && sql -b -i "$guard" "$1" >/dev/null
}
index_active() { # DATABASE INDEX
  sql "$1" <<<"SET LIST ON; SELECT COALESCE(rdb\$index_inactive, 0) AS inactive FROM rdb\$indices WHERE rdb\$index_name = '$2';" |
    input_has -x "INACTIVE *0"
}

# GCPolicy = cooperative in the database's entry of databases.conf only.
databases_conf() {
  local dir=$work/databases_conf
  prepare "$dir" - "$shipped" || return 1
  printf 'guard = %s {\n\tGCPolicy = cooperative\n}\n' "$dir/guard.fdb" >"$dir/firebird/databases.conf"
  diff -u <(expected_indexes safe) <(indexes_made "$dir/guard.fdb")
}

# Inactive and active again: an index made before the guard.
alter_index() { # CONF-LINE...
  local dir=$work/alter_index db
  db=$dir/guard.fdb
  prepare "$dir" - "$@" && made_before_the_guard "$db" || return 1
  sql -b "$db" <<<"SET STATISTICS INDEX person_key; COMMIT; ALTER INDEX person_key INACTIVE; COMMIT;" || return 1
  sql "$db" <<<"ALTER INDEX person_key ACTIVE; COMMIT;" | tee /dev/stderr |
    input_has "refused: index PERSON_KEY of table PERSON computes its keys by the UDR function CS_OUT"
  ! index_active "$db" PERSON_KEY
}

# Run again: nothing changed, the record kept; over an older body:
# replaced.
rerun() { # CONF-LINE...
  local dir=$work/rerun
  prepare "$dir" "GCPolicy = cooperative" "$@" || return 1
  input_has "quelvar_gc_guard.sql: the guard installed" <"$dir/install.log" || return 1
  sql -b -i "$guard" "$dir/guard.fdb" | tee /dev/stderr |
    input_has "quelvar_gc_guard.sql: the guard was installed already; nothing was changed" || return 1
  recorded "$dir/guard.fdb" || return 1
  # Another trigger, as an older version's, on other events: replaced, the
  # record kept.
  sql -b "$dir/guard.fdb" <<<"DROP TRIGGER quelvar_gc_guard; COMMIT;
    SET TERM ^; CREATE TRIGGER quelvar_gc_guard AFTER CREATE INDEX AS BEGIN END^ SET TERM ;^ COMMIT;
    COMMENT ON TRIGGER quelvar_gc_guard IS 'GCPolicy = cooperative'; COMMIT;" &&
    sql -b -i "$guard" "$dir/guard.fdb" | tee /dev/stderr |
    input_has "quelvar_gc_guard.sql: the guard replaced by this version" && recorded "$dir/guard.fdb"
}
recorded() { # DATABASE
  sql "$1" <<<"SET LIST ON; SELECT rdb\$description AS recorded FROM rdb\$triggers WHERE rdb\$trigger_name = 'QUELVAR_GC_GUARD';" |
    input_has -x "GCPolicy = cooperative"
}

# gbak -b and -c: the restored database refuses as the first did and keeps
# the record (which only counts where the engine cannot tell); the restore
# itself fires no DDL trigger, so it brings such an index back active.
restored() { # safe|unsafe CONF-LINE...
  local dir=$work/restored db
  db=$dir/guard.fdb
  prepare "$dir" - "${@:2}" && made_before_the_guard "$db" &&
    sql -b "$db" <<<"COMMENT ON TRIGGER quelvar_gc_guard IS 'GCPolicy = cooperative'; COMMIT;" || return 1
  gbak -b "$db" "$dir/guard.fbk" && gbak -c "$dir/guard.fbk" "$dir/restored.fdb" || return 1
  # The 6.0 snapshot's restore writes no dependencies of a table's computed
  # columns: a routine that reads one is no longer seen to reach the
  # functions (docs/troubleshooting.md names this road).
  local restored_misses='^$'
  firebird_can schemas && [ "$1" = unsafe ] && restored_misses='^reads_a_computed_column: '
  index_active "$dir/restored.fdb" PERSON_KEY && recorded "$dir/restored.fdb" &&
    diff -u <(expected_indexes "$1" | sed "s/\($restored_misses\).*/\1made/") <(indexes_made "$dir/restored.fdb")
}

# The roads docs/troubleshooting.md names as unguarded, where the guard
# refuses the direct index: an attachment without database triggers (isql
# -nodbtriggers), and a routine an index already uses that is changed to
# call the functions.
unguarded() { # CONF-LINE...
  local dir=$work/unguarded db
  db=$dir/guard.fdb
  prepare "$dir" - "$@" || return 1
  sql -b "$db" <<<"CREATE INDEX person_direct ON person COMPUTED BY (cs_out(name)); COMMIT;" && return 1
  sql -b -nodbtriggers "$db" <<<"CREATE INDEX person_direct ON person COMPUTED BY (cs_out(name)); COMMIT;" &&
    index_active "$db" PERSON_DIRECT || return 1
  sql -b "$db" <<<"CREATE INDEX person_later ON person COMPUTED BY (trimmed(name)); COMMIT;
    SET TERM ^;
    ALTER FUNCTION trimmed (s VARCHAR(50) CHARACTER SET WIN1250) RETURNS VARCHAR(50) CHARACTER SET WIN1250
    AS BEGIN RETURN cs_upper(s); END^
    SET TERM ;^
    COMMIT;" && index_active "$db" PERSON_LATER
}

# The drop script, twice; then the index is made.
dropped() { # CONF-LINE...
  local dir=$work/dropped db
  db=$dir/guard.fdb
  prepare "$dir" - "$@" || return 1
  sql -b -i "$build/sql/quelvar_gc_guard_drop.sql" "$db" | tee /dev/stderr |
    input_has "quelvar_gc_guard_drop.sql: the trigger and its exception dropped" || return 1
  sql -b -i "$build/sql/quelvar_gc_guard_drop.sql" "$db" | tee /dev/stderr |
    input_has "quelvar_gc_guard_drop.sql: no guard in this database; nothing was changed" || return 1
  sql -b "$db" <<<"CREATE INDEX person_key ON person COMPUTED BY (strip(name)); COMMIT;"
}

# The migration onto the UDR keeps an index whose keys both modules give
# alike, without ALTER INDEX: the guard does not see it, and the migration
# passes even where the guard would refuse the index. WORD as in prepare.
migration() { # NAME WORD CONF-LINE...
  local dir=$work/$1 db output
  db=$dir/guard.fdb
  rm -rf "$dir" && mkdir -p "$dir" || return 1
  firebird_env_setup "$dir/firebird" "$build/src" "$build/udr" >/dev/null || return 1
  for line in "${@:3}"; do firebird_env_add_conf "$dir/firebird" "$line" || return 1; done
  new_database "$db" "$build/sql/quelvar_udf.sql" >/dev/null || return 1
  sql -b "$db" <<<"CREATE TABLE person (name VARCHAR(50) CHARACTER SET WIN1250);
    CREATE INDEX person_key ON person COMPUTED BY (CAST(cs_out_upper(name) AS VARCHAR(50) CHARACTER SET NONE)); COMMIT;" &&
    sql -b -i "$guard" "$db" >/dev/null || return 1
  [ "$2" = - ] || sql -b "$db" <<<"COMMENT ON TRIGGER quelvar_gc_guard IS '$2'; COMMIT;" || return 1
  output=$(sql -b -i "$build/sql/quelvar_udf_to_udr.sql" "$db")
  echo "$output"
  local engine
  engine=$(sql "$db" <<<"SET LIST ON; SELECT COALESCE(TRIM(rdb\$engine_name), 'legacy') AS engine FROM rdb\$functions WHERE rdb\$function_name = 'CS_OUT_UPPER';" |
    sed -n 's/^ENGINE  *//p')
  echo "CS_OUT_UPPER is declared: $engine"
  [ "$engine" = UDR ] && index_active "$db" PERSON_KEY && input_has "1 index(es) kept" <<<"$output"
}

# The same cases through a server of its own over TCP, as shipped.
through_a_server() { # safe|unsafe CONF-LINE...
  local dir=$work/server line status
  rm -rf "$dir" && mkdir -p "$dir" || return 1
  firebird_server_files "$work" >"$dir/files.log" 2>&1 || { cat "$dir/files.log"; return 1; }
  firebird_server_prepare "$dir" "$build/src" "$build/udr" >"$dir/prepare.log" 2>&1 || { cat "$dir/prepare.log"; return 1; }
  for line in "${@:2}"; do firebird_env_add_conf "$dir/firebird" "$line" || return 1; done
  new_database "$dir/guard.fdb" "$build/sql/quelvar_udr.sql" "$here/fixture.sql" >/dev/null &&
    sql -b -i "$guard" "$dir/guard.fdb" && firebird_server_start "$dir" || return 1
  diff -u <(expected_indexes "$1") <(indexes_made "$(firebird_server_address "$dir/guard.fdb")")
  status=$?
  firebird_server_stop
  return $status
}

# A user who is no administrator makes the index, through a server: where
# RDB$CONFIG answers only administrators, the trigger reads it all the same.
non_admin() { # safe|unsafe CONF-LINE...
  local dir=$work/non_admin_$1 line db output status
  rm -rf "$dir" && mkdir -p "$dir" || return 1
  firebird_server_files "$work" >"$dir/files.log" 2>&1 || { cat "$dir/files.log"; return 1; }
  firebird_server_prepare "$dir" "$build/src" "$build/udr" >"$dir/prepare.log" 2>&1 || { cat "$dir/prepare.log"; return 1; }
  for line in "${@:2}"; do firebird_env_add_conf "$dir/firebird" "$line" || return 1; done
  new_database "$dir/guard.fdb" "$build/sql/quelvar_udr.sql" >/dev/null && sql -b -i "$guard" "$dir/guard.fdb" &&
    firebird_server_start "$dir" || return 1
  db=$(firebird_server_address "$dir/guard.fdb")
  sql -b "$db" <<<"CREATE USER guard_user PASSWORD 'guard1'; GRANT EXECUTE ON FUNCTION cs_out TO guard_user;
    GRANT CREATE TABLE TO guard_user; COMMIT;" || return 1
  output=$(ISC_USER=guard_user ISC_PASSWORD=guard1 sql "$db" <<<"SELECT COUNT(*) AS config_rows FROM rdb\$config;
    CREATE TABLE person (name VARCHAR(50) CHARACTER SET WIN1250); COMMIT;
    CREATE INDEX person_key ON person COMPUTED BY (cs_out(name)); COMMIT;")
  echo "$output"
  if [ "$1" = safe ]; then index_active "$db" PERSON_KEY; else
    input_has "computes its keys by the UDR function CS_OUT, which crashes the garbage collector of a SuperServer (Firebird bug GH-6843), and this SuperServer collects garbage in the background (GCPolicy combined)" <<<"$output"
  fi
  status=$?
  firebird_server_stop
  return $status
}

trap firebird_server_stop EXIT
trap 'exit 1' INT TERM
echo "The GC guard on Firebird $(firebird_version), embedded"
rm -rf "$work" && mkdir -p "$work" || exit 1
# A SuperServer's GCPolicy as shipped; the test roots are cooperative
# (scripts/firebird-env.sh).
shipped="GCPolicy = combined"
if firebird_can config_table; then
  check superserver_as_shipped scenario superserver_as_shipped unsafe - "$shipped"
  check superserver_cooperative scenario superserver_cooperative safe - "GCPolicy = cooperative"
  check classic scenario classic safe - "ServerMode = Classic" "$shipped"
  check superclassic scenario superclassic safe - "ServerMode = SuperClassic" "$shipped"
  check superserver_cooperative_in_databases_conf databases_conf
  # The engine's word goes before the DBA's.
  check superserver_recorded_cooperative scenario superserver_recorded_cooperative unsafe "GCPolicy = cooperative" "$shipped"
else
  # No RDB$CONFIG: the guard cannot tell, whatever the server does, until
  # the DBA records it.
  check superserver_as_shipped scenario superserver_as_shipped unsafe - "$shipped"
  check cooperative_not_recorded scenario cooperative_not_recorded unsafe - "GCPolicy = cooperative"
  check cooperative_recorded scenario cooperative_recorded safe "GCPolicy = cooperative" "GCPolicy = cooperative"
  check classic_recorded scenario classic_recorded safe "ServerMode = Classic" "ServerMode = Classic" "$shipped"
fi
if firebird_can legacy_udfs; then
  if firebird_can config_table; then
    check migration_keeps_the_index migration migration_keeps_the_index - "GCPolicy = cooperative"
  else
    check migration_keeps_the_index_unseen migration migration_keeps_the_index_unseen - "$shipped"
  fi
fi
check alter_index alter_index "$shipped"
check run_again rerun "$shipped"
check backup_and_restore restored "$(firebird_can config_table && echo unsafe || echo safe)" "$shipped"
check drop_script dropped "$shipped"
check unguarded_roads unguarded "$shipped"
# Last: the server's login stays in the environment.
check superserver_as_shipped_through_a_server through_a_server unsafe "$shipped"
if firebird_can config_table; then
  check non_admin_cooperative non_admin safe "GCPolicy = cooperative"
  check non_admin_as_shipped non_admin unsafe "$shipped"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
