#!/usr/bin/env bash
# The UDR module in embedded Firebird, beyond the shared SQL suite:
# - declarations of a shape the module cannot serve are refused through the
#   engine's status, and the attachment goes on (refused.expected);
# and the move from the legacy declarations to the UDR ones, on a database
# whose computed column, expression index, view, procedure, PSQL function and
# trigger use the seven functions (dependents.sql):
# - before and after, the dependent objects give the bytes in
#   dependents.expected; after, also where the engine may load no legacy
#   UDF at all, so they must be calling the UDR;
# - a migrated database declares the functions exactly as quelvar_udr.sql
#   does, and survives a backup and restore;
# - without the UDR module the script fails and changes nothing;
# - quelvar_udr_drop.sql removes what quelvar_udr.sql declared.
#
#   tests/udr/run.sh BUILD_DIR
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd) || exit 2
modules=$build/src
udr_modules=$build/udr
work=$build/udr-migration
source "$root/scripts/firebird-env.sh"

passed=0
failed=0
check() { # NAME COMMAND...
  local name=$1 log=$work/$1.log
  shift
  if "$@" >"$log" 2>&1; then
    passed=$((passed + 1)); echo "  ok    $name"
  else
    failed=$((failed + 1)); echo "  FAIL  $name"; sed 's/^/        /' "$log" | head -n 40
  fi
}

isql() { isql-fb -q -ch NONE "$@"; }
in_root() { # ROOT COMMAND...: runs COMMAND with that private Firebird root
  (firebird_env_use "$work/$1" && "${@:2}")
}
new_database() { # PATH SCRIPT...
  local path=$1 script
  shift
  rm -f "$path"
  echo "CREATE DATABASE '$path' DEFAULT CHARACTER SET NONE;" | isql -b || return 1
  for script in "$@"; do isql -b -i "$script" "$path" || return 1; done
}
snapshot() { isql -i "$here/snapshot.sql" "$1" 2>&1 | sed 's/ *$//' | grep -v '^$'; }
same_snapshot() { diff -u "$here/dependents.expected" <(snapshot "$1"); }
functions() { isql -i "$here/functions.sql" "$1" 2>&1 | sed 's/ *$//' | grep -v '^$'; }

legacy_database() {
  new_database "$1" "$build/sql/quelvar_udf.sql" "$here/dependents.sql" && same_snapshot "$1"
}

migrate() { isql -b -i "$build/sql/quelvar_udf_to_udr.sql" "$1"; }

# One more row through the trigger and the index, by the UDR alone.
insert_and_find() {
  same_snapshot "$1" || return 1
  isql -b "$1" <<'SQL' | tee /dev/stderr | grep -q 'FOUND *5'
INSERT INTO person (id, name) VALUES (5, CAST(x'9E6C759D6F75E86BFD' AS VARCHAR(40) CHARACTER SET WIN1250));
COMMIT;
SET LIST ON;
SELECT id AS found, CAST(name_dos AS VARCHAR(40) CHARACTER SET OCTETS) name_dos FROM person
WHERE CAST(cs_out_upper(name) AS VARCHAR(40) CHARACTER SET NONE) = 'ZLUTOUCKY';
SQL
}

same_declarations_as_script() {
  new_database "$work/declared.fdb" "$build/sql/quelvar_udr.sql" &&
    diff -u <(functions "$work/declared.fdb") <(functions "$1")
}

backup_and_restore() {
  rm -f "$work/migrated.fbk" "$work/restored.fdb"
  gbak -b "$1" "$work/migrated.fbk" && gbak -c "$work/migrated.fbk" "$work/restored.fdb" &&
    same_snapshot "$work/restored.fdb"
}

# With no UDR module to load the script must stop and leave the legacy ones.
migration_refused() {
  cp "$work/legacy.fdb" "$work/refused.fdb"
  ! migrate "$work/refused.fdb" || return 1
  diff -u <(functions "$work/legacy.fdb") <(functions "$work/refused.fdb") && same_snapshot "$work/refused.fdb"
}

refused_declarations() {
  new_database "$work/refused-shapes.fdb" "$build/sql/quelvar_udr.sql" &&
    diff -u "$here/refused.expected" <(isql -i "$here/refused.sql" "$work/refused-shapes.fdb" 2>&1 |
      grep -v '^After line' | sed 's/ *$//' | grep -v '^$')
}

drop_script() {
  new_database "$work/dropped.fdb" "$build/sql/quelvar_udr.sql" &&
    isql -b -i "$build/sql/quelvar_udr_drop.sql" "$work/dropped.fdb" &&
    [ -z "$(functions "$work/dropped.fdb")" ]
}

echo "UDR module and migration, modules from $modules"
rm -rf "$work" && mkdir -p "$work/no-modules" || exit 1
setup() {
  firebird_env_setup "$work/both" "$modules" "$udr_modules" &&
    firebird_env_setup "$work/udr-only" "$work/no-modules" "$udr_modules" &&
    firebird_env_setup "$work/legacy-only" "$modules"
}
check setup setup
check refused_declarations in_root udr-only refused_declarations
check legacy_database in_root both legacy_database "$work/legacy.fdb"
check migration_refused in_root legacy-only migration_refused
cp "$work/legacy.fdb" "$work/migrated.fdb"
check migration in_root both migrate "$work/migrated.fdb"
check same_declarations_as_script in_root udr-only same_declarations_as_script "$work/migrated.fdb"
check backup_and_restore in_root udr-only backup_and_restore "$work/migrated.fdb"
check dependents_call_udr in_root udr-only insert_and_find "$work/migrated.fdb"
check drop_script in_root udr-only drop_script
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
