# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # work, modules, udr_modules and legacy_declarations are run.sh's and migration_cases.sh's
# Sourced by tests/declarations/migration_cases.sh: two runs of a script at
# once, in isql processes of their own on one database (embedded, in a root
# whose engine shares the database between processes). The race is made
# certain, not hoped for: a third connection holds a declaration that the
# first run needs uncommitted, so the first run waits inside its work until
# that connection rolls back; the second run starts meanwhile.
# - quelvar_udr.sql: the second run says that another run is in progress,
#   waits for it, and then says that the functions were declared already
#   (no unique-key violation on RDB$FUNCTIONS), nothing changed by it; on
#   6.0, which waits for no such name, a run is refused instead, saying so;
# - the migration: the second run is refused, saying another run is in
#   progress and that nothing was changed by it, and leaves nothing; the
#   first migrates.
# Their messages carry no padding blanks.

# A connection that holds SQL's work uncommitted until release_hold.
hold_open() { # DATABASE SQL
  local fifo=$work/hold.fifo
  rm -f "$fifo" && mkfifo "$fifo" || return 1
  isql-fb -q "$1" <"$fifo" >"$work/hold.out" 2>&1 &
  hold_pid=$!
  exec {hold_fd}>"$fifo"
  echo "SET AUTODDL OFF; $2 SELECT 'held' AS hold FROM rdb\$database;" >&"$hold_fd"
}
release_hold() {
  echo "ROLLBACK;" >&"$hold_fd"
  exec {hold_fd}>&-
  wait "$hold_pid"
}

# Until COMMAND succeeds, for at most SECONDS.
wait_until() { # SECONDS COMMAND...
  local tries=$(($1 * 10))
  until "${@:2}"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "not within $1 s: ${*:2}"; return 1; }
    sleep 0.1
  done
}
held() { grep -q held "$work/hold.out"; }
# A statement running whose text has TEXT (a block, and its EXECUTE
# STATEMENT): a run waiting there.
waiting_in() { # DATABASE TEXT
  local running
  running=$(isql-fb -q "$1" 2>/dev/null <<<"SET HEADING OFF;
    SELECT COUNT(*) FROM mon\$statements WHERE mon\$state = 1 AND mon\$attachment_id <> CURRENT_CONNECTION
      AND mon\$sql_text CONTAINING '$2';" | xargs)
  [ "${running:-0}" -gt 0 ]
}
unpadded() { # FILE...: no line ends in a blank
  ! grep -n ' $' "$@" || { echo "padded lines above"; return 1; }
}

held_declaration="CREATE FUNCTION cs_repair_mix_blob (b BLOB SUB_TYPE TEXT CHARACTER SET NONE, mix INTEGER)
    RETURNS BLOB SUB_TYPE TEXT CHARACTER SET NONE EXTERNAL NAME 'quelvar_udr!cs_repair_mix_blob' ENGINE UDR;"

case_concurrent_udr() {
  local db=$work/case-concurrent_udr.fdb first second
  can ddl_waits || { concurrent_udr_refused "$db"; return; }
  new_database "$db" || return 1
  hold_open "$db" "$held_declaration" || return 1
  wait_until 60 held || { release_hold; return 1; }
  isql-fb -q -b -ch NONE -i "$build/sql/quelvar_udr.sql" "$db" >"$work/concurrent_udr.first" 2>&1 &
  first=$!
  # 3.0 waits in its check, which reads the held row; 4.0 and 5.0 in its trial of the names.
  wait_until 60 waiting_in "$db" QUELVAR_HAS_ || { release_hold; return 1; }
  isql-fb -q -b -ch NONE -i "$build/sql/quelvar_udr.sql" "$db" >"$work/concurrent_udr.second" 2>&1 &
  second=$!
  wait_until 60 waiting_in "$db" 'CREATE EXCEPTION quelvar_declaration_refused' || { release_hold; return 1; }
  release_hold
  wait "$first" || { cat "$work/concurrent_udr.first"; echo "the first run failed"; return 1; }
  wait "$second" || { cat "$work/concurrent_udr.second"; echo "the second run failed"; return 1; }
  cat "$work/concurrent_udr.first" "$work/concurrent_udr.second"
  grep -qF "quelvar_udr.sql: $(grep -c "^'CREATE FUNCTION" "$build/sql/quelvar_udr.sql") functions declared" "$work/concurrent_udr.first" &&
    grep -qF "note: another run of quelvar_udr.sql is in progress (attachment " "$work/concurrent_udr.second" &&
    grep -qF "quelvar_udr.sql: the functions were declared already; nothing was changed" "$work/concurrent_udr.second" &&
    unpadded "$work/concurrent_udr.first" "$work/concurrent_udr.second"
}

# Where the engine does not wait for a name another transaction has made
# (6.0): a run that meets a declaration not committed, or another run at
# its first step (its mark and its exception, held here), is refused with
# that said and nothing declared; once the other has ended, a run declares
# them all.
refused_run() { # DATABASE OUTPUT: a run of quelvar_udr.sql that fails, while a hold is open
  ! isql-fb -q -b -ch NONE -i "$build/sql/quelvar_udr.sql" "$1" >"$2" 2>&1 || { release_hold; cat "$2"; echo "not refused"; return 1; }
  release_hold
}
concurrent_udr_refused() { # DATABASE
  local db=$1 out=$work/concurrent_udr
  new_database "$db" || return 1
  hold_open "$db" "$held_declaration" || return 1
  wait_until 60 held || { release_hold; return 1; }
  refused_run "$db" "$out.taken" || return 1
  hold_open "$db" "SET TERM ^; EXECUTE BLOCK AS BEGIN RDB\$SET_CONTEXT('USER_SESSION', 'QUELVAR_DECLARING', 'quelvar_udr.sql');
    END^ SET TERM ;^ CREATE EXCEPTION quelvar_declaration_refused 'x';" || return 1
  wait_until 60 held || { release_hold; return 1; }
  refused_run "$db" "$out.running" || return 1
  isql-fb -q -b -ch NONE -i "$build/sql/quelvar_udr.sql" "$db" >"$out.after" 2>&1 || { cat "$out.after"; echo "the run after failed"; return 1; }
  cat "$out.taken" "$out.running" "$out.after"
  grep -qF "quelvar_udr.sql: nothing was declared: another transaction (another run of quelvar_udr.sql?) is declaring cs_repair_mix_blob at the same time" "$out.taken" &&
    grep -qF "quelvar_udr.sql: nothing was declared: another run of quelvar_udr.sql is in progress (attachment " "$out.running" &&
    grep -qF "quelvar_udr.sql: $(grep -c "^'CREATE FUNCTION" "$build/sql/quelvar_udr.sql") functions declared" "$out.after" &&
    ! grep -qF "beside" "$out.after" &&
    unpadded "$out.taken" "$out.running" "$out.after"
}

case_concurrent_migration() {
  local db=$work/case-concurrent_migration.fdb first status
  fixture_plain | case_database concurrent_migration || return 1
  hold_open "$db" "CREATE FUNCTION cs_detect (s VARCHAR(10) CHARACTER SET NONE) RETURNS INTEGER
    EXTERNAL NAME 'quelvar_udr!cs_detect' ENGINE UDR;" || return 1
  wait_until 60 held || { release_hold; return 1; }
  isql-fb -q -b -ch NONE -i "$build/sql/quelvar_udf_to_udr.sql" "$db" >"$work/concurrent_migration.first" 2>&1 &
  first=$!
  wait_until 60 waiting_in "$db" 'quelvar_udr!cs_detect' || { release_hold; return 1; }
  timeout 60 isql-fb -q -b -ch NONE -i "$build/sql/quelvar_udf_to_udr.sql" "$db" >"$work/concurrent_migration.second" 2>&1
  status=$?
  release_hold
  wait "$first" || { cat "$work/concurrent_migration.first"; echo "the first run failed"; return 1; }
  cat "$work/concurrent_migration.first" "$work/concurrent_migration.second"
  [ "$status" != 0 ] || { echo "the second run was not refused"; return 1; }
  grep -qF "refused: another run of the migration is in progress: quelvar_udf_to_udr.sql (attachment " \
    "$work/concurrent_migration.second" &&
    grep -qF "nothing was changed by this run" "$work/concurrent_migration.second" &&
    grep -qF "migrated: " "$work/concurrent_migration.first" &&
    [ "$(declared_engine "$db")" = "UDR
cs_detect declared" ] &&
    answers "$db" "SELECT COUNT(*) AS work_tables FROM rdb\$relations WHERE rdb\$relation_name = 'QUELVAR_MIGRATION_USES';" "WORK_TABLES 0" &&
    unpadded "$work/concurrent_migration.first" "$work/concurrent_migration.second"
}

concurrent_run_cases() { # LEGACY (yes: the engine calls legacy UDFs)
  firebird_env_setup "$work/shared" "$modules" "$udr_modules" >/dev/null &&
    firebird_env_add_conf "$work/shared" "ServerMode = SuperClassic" || return 1
  check case_concurrent_udr in_root shared case_concurrent_udr
  if [ "$1" = yes ]; then check case_concurrent_migration in_root shared case_concurrent_migration
  else echo "  skip  case_concurrent_migration: calls legacy UDFs"; fi
}
