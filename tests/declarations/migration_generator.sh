# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2154 # work, build, udr_length, engine and legacy_declarations are run.sh's and migration_cases.sh's
# Sourced by tests/declarations/migration_cases.sh: schemas drawn at random from a
# seed, each migrated and held to the invariant. A schema has a few tables
# (names plain, quoted in lower case, led by a blank, long and of UTF8
# letters), each with a text column reached by the functions directly or
# through a PSQL function (self-calling, quoted), a package or a view, and
# indexes of every kind (active, inactive, unique, descending, computed
# column, COLLATE, global temporary table, partial on 5.0), short or long
# rows, in dialect 1 or 3, migrated on a NONE, WIN1250 or UTF8 connection,
# and on 6.0 tables in another schema and another search path (there every
# index is inactive before its rows, since no legacy UDF may be called).
# The invariant: where a stored row is longer than the UDR declarations
# take, the migration is refused and the catalog is as it was; otherwise it
# commits, every index agrees with a natural scan, and a gbak backup
# restores online with every index active.
#
#   QUELVAR_MIGRATION_SCHEMAS=N     schemas drawn (default 4; a long run: 500)
#   QUELVAR_MIGRATION_FIRST_SEED=S  the first seed (default 1)
# Every seed that ever failed is in migration_seeds.txt and runs each time.

generator_pick() { # WORD...: one of them
  local words=("$@")
  echo "${words[RANDOM % ${#words[@]}]}"
}

# A table's name as written and as stored, by style.
generator_name() { # STYLE N
  case $1 in
    plain) echo "GT$2" ;;
    lower) echo "\"gt $2\"" ;;
    blank) echo "\" GT$2\"" ;;
    long)
      # 31 bytes on 3.0, 63 characters later.
      if [ "$engine" = 3.0 ]; then echo "\"žluťoučký kůň $2\""; else echo "\"$(printf 'ž%.0s' $(seq 1 60))_$2\""; fi ;;
  esac
}

# The SQL of schema SEED, and in $work/gen-SEED.expect what it must do:
# refused, or migrated with the lookups listed one a line.
generator_schema() { # SEED DIALECT
  local seed=$1 dialect=$2 tables t styles name via expr key index_kind long cond rows i id q
  RANDOM=$seed
  tables=$((RANDOM % 3 + 1))
  styles=(plain lower blank long)
  [ "$dialect" = 3 ] || styles=(plain)
  long=no
  : >"$work/gen-$seed.lookups"
  ! can schemas || echo "CREATE SCHEMA gs; COMMIT;"
  echo "SET TERM ^;"
  echo "CREATE FUNCTION gen_self (s VARCHAR(8000), n INTEGER) RETURNS VARCHAR(8000) AS BEGIN"
  echo "  IF (n <= 0) THEN RETURN cs_out_upper(s); RETURN gen_self(s, n - 1); END^"
  [ "$dialect" = 1 ] || echo "CREATE FUNCTION \"gen lower\" (s VARCHAR(8000)) RETURNS VARCHAR(8000) AS BEGIN RETURN cs_upper(s); END^"
  echo "CREATE PACKAGE gen_pkg AS BEGIN FUNCTION k (s VARCHAR(8000)) RETURNS VARCHAR(8000); END^"
  echo "CREATE PACKAGE BODY gen_pkg AS BEGIN FUNCTION k (s VARCHAR(8000)) RETURNS VARCHAR(8000) AS BEGIN"
  echo "  RETURN gen_self(cs_out(s), 2); END END^"
  echo "SET TERM ;^"
  echo "COMMIT;"
  for t in $(seq 1 "$tables"); do
    name=$(generator_name "$(generator_pick "${styles[@]}")" "$t")
    # 6.0: a table in another schema reads its expressions there, so it
    # names the functions' schema.
    q=""
    if can schemas && [ $((RANDOM % 3)) = 0 ]; then name="gs.$name" q="PUBLIC."; fi
    via=$(generator_pick direct self pkg lower)
    [ "$dialect" = 3 ] || [ "$via" != lower ] || via=self
    case $via in
      direct) expr="${q}cs_out_upper(body)" ;;
      self) expr="${q}gen_self(body, 3)" ;;
      pkg) expr="${q}gen_pkg.k(body)" ;;
      lower) expr="${q}\"gen lower\"(body)" ;;
    esac
    key="CAST(LEFT($expr, 40) AS VARCHAR(40) CHARACTER SET NONE)"
    index_kind=$(generator_pick active inactive unique descending computed collate gtt partial view)
    # (On 6.0 the inserts below crashed the engine with such an index made
    # inactive: its condition over the legacy functions was computed.)
    { [ "$index_kind" != partial ] || { can partial_indexes && can legacy_udfs; }; } || index_kind=active
    if [ "$index_kind" = gtt ]; then
      echo "CREATE GLOBAL TEMPORARY TABLE $name (id INTEGER NOT NULL PRIMARY KEY, body VARCHAR(8000)) ON COMMIT PRESERVE ROWS;"
      echo "CREATE INDEX gen_i$t ON $name COMPUTED BY ($key);"
      echo "COMMIT;"
      continue
    fi
    echo "CREATE TABLE $name (id INTEGER NOT NULL PRIMARY KEY, body VARCHAR(8000) CHARACTER SET WIN1250);"
    case $index_kind in
      active | inactive) echo "CREATE INDEX gen_i$t ON $name COMPUTED BY ($key);" ;;
      unique)
        key="CAST(LEFT($expr, 40) || id AS VARCHAR(60) CHARACTER SET NONE)"
        echo "CREATE UNIQUE INDEX gen_i$t ON $name COMPUTED BY ($key);" ;;
      descending) echo "CREATE DESCENDING INDEX gen_i$t ON $name COMPUTED BY ($key);" ;;
      computed)
        echo "ALTER TABLE $name ADD gen_c COMPUTED BY ($key);"
        echo "CREATE INDEX gen_i$t ON $name COMPUTED BY (gen_c);"
        key=gen_c ;;
      collate)
        key="CAST(CAST(LEFT($expr, 40) AS VARCHAR(40) CHARACTER SET NONE) AS VARCHAR(40) CHARACTER SET WIN1250) COLLATE WIN_CZ"
        echo "CREATE INDEX gen_i$t ON $name COMPUTED BY ($key);" ;;
      partial)
        cond="$expr STARTING WITH 'Z'"
        echo "CREATE INDEX gen_i$t ON $name (id) WHERE $cond;" ;;
      view)
        echo "CREATE VIEW gen_v$t (id, k) AS SELECT id, $key FROM $name;"
        key="CAST(LEFT(${q}cs_out(body), 40) AS VARCHAR(40) CHARACTER SET NONE)"
        echo "CREATE INDEX gen_i$t ON $name COMPUTED BY ($key);" ;;
    esac
    echo "COMMIT;"
    # Where no legacy UDF may be called (6.0) every index is inactive before
    # its rows come, and the migration builds it.
    if [ "$index_kind" = inactive ] || ! can legacy_udfs; then echo "ALTER INDEX ${q:+gs.}gen_i$t INACTIVE; COMMIT;"; fi
    rows=$((RANDOM % 4 + 1))
    for i in $(seq 1 "$rows"); do
      id=$((t * 100 + i))
      if [ $((RANDOM % 8)) = 0 ]; then
        long=yes
        echo "INSERT INTO $name VALUES ($id, RPAD(_OCTETS '', $((udr_length + 300)), x'9E6C759D6F75E86BFD206BF9F220'));"
      else
        echo "INSERT INTO $name VALUES ($id, CAST(x'$(generator_pick 9E6C759D6F75E86BFD 5AC56C75 CFE162656C736BE9 6BF9F2)' AS VARCHAR(20) CHARACTER SET WIN1250));"
      fi
    done
    echo "COMMIT;"
    if [ "$index_kind" = partial ]; then
      printf '%s\037%s\037%s\n' "$name" "id >= 0 AND $cond" "gen_i$t" >>"$work/gen-$seed.lookups"
    else
      printf '%s\037%s\037%s\n' "$name" "$key >= ''" "gen_i$t" >>"$work/gen-$seed.lookups"
    fi
  done
  echo "$long" >"$work/gen-$seed.expect"
}

# Each index finds through itself what a natural scan finds.
generator_lookups_agree() { # DATABASE SEED
  local name where index through natural path=""
  ! can schemas || path="SET SEARCH_PATH TO gs, PUBLIC;"
  while IFS=$'\037' read -r name where index; do
    if ! through=$(isql -b "$1" <<<"$path SET HEADING OFF; SELECT COUNT(*) FROM $name q WHERE $where PLAN (q INDEX ($index));" | xargs) ||
      ! natural=$(isql -b "$1" <<<"$path SET HEADING OFF; SELECT COUNT(*) FROM $name q WHERE $where PLAN (q NATURAL);" | xargs); then
      echo "$index of $name: no lookup"
      return 1
    fi
    [ "$through" = "$natural" ] || { echo "$index of $name: $through rows through it, $natural by a natural scan"; return 1; }
  done <"$work/gen-$2.lookups"
}

generator_case() { # SEED
  local seed=$1 dialect charset db=$work/gen-$1.fdb before status path=""
  RANDOM=$seed
  dialect=$(generator_pick 3 3 3 1)
  charset=$(generator_pick NONE WIN1250 UTF8)
  # 6.0: the default search path, or another schema first.
  ! can schemas || path=$(generator_pick "" "SET SEARCH_PATH TO gs, PUBLIC;")
  generator_schema "$seed" "$dialect" >"$work/gen-$seed.sql"
  echo "seed $seed: dialect $dialect, connection $charset, ${path:-default search path}, long rows: $(cat "$work/gen-$seed.expect")"
  rm -f "$db"
  if ! { echo "SET SQL DIALECT $dialect; CREATE DATABASE '$db' DEFAULT CHARACTER SET NONE;" | isql -b -s "$dialect" &&
    isql -b -s "$dialect" -i "$legacy_declarations" "$db" >/dev/null && isql -b -s "$dialect" -i "$work/gen-$seed.sql" "$db"; }; then
    echo "seed $seed: the schema was not made"
    return 1
  fi
  before=$(catalog "$db")
  { echo "$path"; cat "$build/sql/quelvar_udf_to_udr.sql"; } | isql-fb -q -b -ch "$charset" "$db" >"$work/gen-$seed.out" 2>&1
  status=$?
  if [ "$(cat "$work/gen-$seed.expect")" = yes ]; then
    [ "$status" != 0 ] || { cat "$work/gen-$seed.out"; echo "seed $seed: a long row, and the migration committed"; return 1; }
    diff -u <(echo "$before") <(catalog "$db") || { echo "seed $seed: refused, and the catalog changed"; return 1; }
  else
    [ "$status" = 0 ] || { cat "$work/gen-$seed.out"; echo "seed $seed: refused with no long row"; return 1; }
    [ "$(declared_engine "$db")" = "UDR
cs_detect declared" ] || { echo "seed $seed: not migrated"; return 1; }
    if ! { generator_lookups_agree "$db" "$seed" && consistent "$db" >"$work/gen-$seed.consistent" 2>&1; }; then
      cat "$work/gen-$seed.consistent" 2>/dev/null
      echo "seed $seed: not consistent"
      return 1
    fi
  fi
}

# The kept seeds, then the drawn ones.
migration_generator() {
  local seed first=${QUELVAR_MIGRATION_FIRST_SEED:-1} count=${QUELVAR_MIGRATION_SCHEMAS:-4} failures=0
  for seed in $(grep -v '^#' "$here/migration_seeds.txt") $(seq "$first" $((first + count - 1))); do
    generator_case "$seed" || failures=$((failures + 1))
  done
  [ "$failures" = 0 ]
}
