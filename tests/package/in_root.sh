#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The part of tests/package/run.sh that runs inside the throwaway root, as
# root, in the source tree: METHOD BUILD_DIR PORT. QUELVAR_FIREBIRD_VERSION
# is the root's Firebird: 3.0 (Debian 12, the default) or 4.0 (Debian 13).
set -uo pipefail
method=$1 build=$2 port=$3
repo=$(pwd)
version=${QUELVAR_FIREBIRD_VERSION:-3.0}
# shellcheck disable=SC2012  # Debian's Firebird directory, no space in its name
fbroot=$(ls -d /usr/lib/*/firebird/"$version" | head -n 1)
conf=/etc/firebird/$version/firebird.conf
data=/var/lib/firebird/$version/data
security=/var/lib/firebird/$version/system/security${version%%.*}.fdb

failed=0
check() { # NAME COMMAND...
  if "${@:2}"; then echo "  ok    $1"; else echo "  FAIL  $1"; failed=1; fi
}
die() { echo "  FAIL  $*"; exit 1; }
etc_sums() { find /etc/firebird -type f -exec md5sum {} + | sort; }

# shellcheck source=/dev/null
release=$(. /etc/os-release && echo "$VERSION_ID")
# The install line DOC gives for this release, without its comment.
# shellcheck disable=SC2317  # called through check
install_line() { # DOC
  grep -E -m 1 "^ +apt-get install .*~deb${release}u[0-9]+_amd64\.deb" "$1" | sed -E -e 's/^ +//' -e 's/ +#.*//'
}
# shellcheck disable=SC2317  # called through check
names_package() { # LIST PACKAGE: LIST, separated by blanks or commas, names PACKAGE (any version)
  grep -Eq "(^|[ ,])$2( |,|$)" <<<"$1"
}

etc_before=$(etc_sums)
case "$method" in
  deb | deb13)
    line=$(install_line "$repo/README.md")
    check "the README's install line for Debian $release is that of docs/install.md" \
      [ -n "$line" ] && [ "$line" = "$(install_line "$repo/docs/install.md")" ]
    # The server, its isql-fb and SYSDBA password, not the engine alone.
    check "the install line names firebird$version-server" names_package "$line" "firebird$version-server"
    check "the package depends on firebird$version-server-core" \
      names_package "$(dpkg-deb -f "$QUELVAR_DEB" Depends)" "firebird$version-server-core"
    check "the package recommends firebird$version-server" \
      names_package "$(dpkg-deb -f "$QUELVAR_DEB" Recommends)" "firebird$version-server"
    # As written, with this run's package and no question.
    line=$(sed -E -e "s|\./build/package/quelvar-udf_[^ ]*\.deb|$QUELVAR_DEB|" -e 's/^apt-get install /apt-get install -y -q /' <<<"$line")
    echo "  $line"
    DEBIAN_FRONTEND=noninteractive bash -c "$line" || die "$line"
    sql=/usr/share/quelvar_udf
    depends=$(dpkg-query -W -f='${Depends}' quelvar-udf)
    check "the package depends on libib-util" names_package "$depends" libib-util
    check "the package is the one built for this Debian release" \
      grep -q "~deb${release}u" <<<"$(dpkg-query -W -f='${Version}' quelvar-udf)"
    check "README.Debian says how to allow the legacy module" \
      grep -q "UdfAccess = Restrict $fbroot/UDF" /usr/share/doc/quelvar-udf/README.Debian
    ;;
  cmake-install)
    cmake --install "$build" --strip || die "cmake --install $build --strip"
    sql=/usr/local/share/quelvar_udf
    check "README.Debian names the installed scripts" grep -q "$sql/quelvar_udr.sql" /usr/local/share/doc/quelvar-udf/README.Debian
    ;;
  by-hand)
    # The README's commands for a build tree.
    {
      install -m 644 "$build/src/quelvar_udf.so" "$fbroot/UDF/" &&
        install -d "$fbroot/plugins/udr" &&
        install -m 644 "$build/udr/libquelvar_udr.so" "$fbroot/plugins/udr/"
    } || die "copying the modules"
    sql=$build/sql
    ;;
esac
# The pages the installed README links to, beside it.
# shellcheck disable=SC2317  # called through check
readme_pages_installed() { # DOC_DIR
  local page pages
  pages=$(grep -o '](docs/[^)#]*' "$1/README.md" | cut -c3- | sort -u)
  [ -n "$pages" ] || return 1
  for page in $pages; do [ -f "$1/$page" ] || { echo "        not installed: $1/$page"; return 1; }; done
}
case "$method" in
  deb | deb13) check "the README's pages are installed beside it" readme_pages_installed /usr/share/doc/quelvar-udf ;;
  cmake-install) check "the README's pages are installed beside it" readme_pages_installed /usr/local/share/doc/quelvar-udf ;;
esac
check "the install left /etc/firebird as it was" [ "$(etc_sums)" = "$etc_before" ]
check "quelvar_udf.so is in the UDF directory" [ -f "$fbroot/UDF/quelvar_udf.so" ]
check "libquelvar_udr.so is in the UDR directory" [ -f "$fbroot/plugins/udr/libquelvar_udr.so" ]
[ "$method" = by-hand ] || check "the installed modules are stripped" \
  bash -c "! grep -q '\.debug_info' '$fbroot/UDF/quelvar_udf.so' '$fbroot/plugins/udr/libquelvar_udr.so'"

# This run's own port; the first occurrence of a key wins.
sed -i "1i RemoteServicePort = $port\nRemoteBindAddress = 127.0.0.1" "$conf"

as_firebird() { setpriv --reuid=firebird --regid=firebird --init-groups "$@"; }
# What systemd-tmpfiles makes before the service starts.
install -d -m 770 -o firebird -g firebird /tmp/firebird
# Debian 13's server package makes a SYSDBA password; Debian 12's leaves it to the DBA.
if [ ! -f "/etc/firebird/$version/SYSDBA.password" ]; then
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  echo "CREATE OR ALTER USER SYSDBA PASSWORD '$password' USING PLUGIN Srp; COMMIT;" |
    as_firebird isql-fb -q -b -user SYSDBA "$security" || die "setting the SYSDBA password"
else
  # As the README says for 4.0: the password the server package made.
  # shellcheck source=/dev/null
  password=$(. "/etc/firebird/$version/SYSDBA.password" && echo "${ISC_PASSWORD:-}")
  [ -n "$password" ] || die "no ISC_PASSWORD in /etc/firebird/$version/SYSDBA.password"
fi

# shellcheck source=scripts/firebird-server.sh
source "$repo/scripts/firebird-server.sh"
trap firebird_server_stop EXIT
start_server() {
  firebird_server_launch /tmp/server.log setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/firebird ||
    { cat /tmp/server.log; die "the server did not start"; }
}
# shellcheck source=tests/support/isql.sh
source "$repo/tests/support/isql.sh"
isql_connect=(-user SYSDBA -password "$password")
isql_options=(-b)
engine_version() { # DATABASE
  echo "SET HEADING OFF; SELECT rdb\$get_context('SYSTEM', 'ENGINE_VERSION') FROM rdb\$database;" | isql "$1" | tr -d ' \n'
}

# As installed, with Debian's UdfAccess = None (3.0's file sets it, 4.0's
# default, its line commented out): the legacy declarations
# run, and the script's closing call fails it, as every call fails, before
# anything is committed; the UDR needs nothing.
start_server
database=127.0.0.1/$port:$data/udf_access_none.fdb
new_database "$database" || die "creating $database"
check "with UdfAccess = None the legacy script fails at its check, saying why" bash -c \
  "! isql-fb -b -q -user SYSDBA -password '$password' -i '$sql/quelvar_udf.sql' '$database' >/tmp/udf_access_none.log 2>&1 &&
    grep -q 'the server did not load the module quelvar_udf .*UdfAccess = None.*quelvar_udr.sql' /tmp/udf_access_none.log"
check "with UdfAccess = None the failed legacy script leaves nothing declared" bash -c \
  "echo \"SELECT COUNT(*) FROM rdb\\\$functions WHERE rdb\\\$function_name STARTING 'CS_';\" |
    isql-fb -b -q -user SYSDBA -password '$password' '$database' | grep -qw 0"
firebird_server_stop

# The DBA's decision, as README.Debian words it; and GCPolicy before an
# index uses the UDR functions, as the README says.
sed -i -E "s|^#?UdfAccess = None|UdfAccess = Restrict $fbroot/UDF|" "$conf"
grep -q "^UdfAccess = Restrict $fbroot/UDF" "$conf" || die "no UdfAccess line to change in $conf"
sed -i "1i GCPolicy = cooperative" "$conf"
start_server
echo "Server $fbroot on 127.0.0.1:$port, installed by $method, functions from $sql"
# The run that failed under UdfAccess = None, again: nothing stood in its way.
check "the legacy script run again once UdfAccess allows the module" bash -c \
  "isql-fb -b -q -user SYSDBA -password '$password' -i '$sql/quelvar_udf.sql' '127.0.0.1/$port:$data/udf_access_none.fdb' |
    grep -q '7 functions declared'"

# The functions quelvar_udr.sql declares.
# shellcheck disable=SC2317  # called through check
udr_set_size() { grep -c "^'CREATE FUNCTION" "$sql/quelvar_udr.sql"; }

# The README's first two steps on a fresh server, as written, but for this
# run's release, port and password: make a database, declare the UDR set.
# shellcheck disable=SC2317  # called through check
readme_step() { # TEXT-IN-THE-LINE
  grep -m 1 -F -- "$1" "$repo/README.md" | sed -e 's/^ *//' -e "s|/firebird/3.0/|/firebird/$version/|" \
    -e "s|localhost:|127.0.0.1/$port:|" -e "s|'secret'|'$password'|" -e 's|db\.fdb|readme.fdb|' \
    -e "s|/usr/share/quelvar_udf/|$sql/|"
}
# shellcheck disable=SC2317  # called through check
readme_steps() {
  local create declaration
  create=$(readme_step "CREATE DATABASE 'localhost:/var/lib/firebird/3.0/data/db.fdb'")
  declaration=$(readme_step "-i /usr/share/quelvar_udf/quelvar_udr.sql localhost:/var/lib/firebird/3.0/data/db.fdb")
  if [ -z "$create" ] || [ -z "$declaration" ]; then echo "the README's steps are not there"; return 1; fi
  bash -c "$create" && [ "$(bash -c "$declaration" | grep -c "$(udr_set_size) functions declared")" = 1 ] &&
    [ -f "$data/readme.fdb" ]
}
check "the README's steps on a fresh server: CREATE DATABASE, then quelvar_udr.sql" readme_steps

# The README's statement that holds TEXT, as written.
# shellcheck disable=SC2317  # called through check
readme_sql() { grep -m 1 -F -- "$1" "$repo/README.md" | sed 's/^ *//'; }
# shellcheck disable=SC2317  # called through check
readme_index() { isql -ch UTF8 "$1" <<<"$(readme_sql 'CREATE INDEX customers_search'); COMMIT;"; } # DATABASE
# The README's query through its index, and the row it finds in the
# connection's encoding.
# shellcheck disable=SC2317  # called through check
index_query() { # DATABASE UTF8|WIN1250|NONE
  local out row='Příliš žluťoučký kůň'
  [ "$2" = UTF8 ] || row=$(iconv -f UTF-8 -t WINDOWS-1250 <<<"$row")
  out=$(isql -ch "$2" "$1" <<<"SET PLAN ON; $(readme_sql "SELECT name FROM customers WHERE CAST(cs_out_upper(name)");" 2>&1)
  if grep -qF 'PLAN (CUSTOMERS INDEX (CUSTOMERS_SEARCH))' <<<"$out" && grep -qF "$row" <<<"$out"; then return 0; fi
  printf '        %s\n' "$out"
  return 1
}
export ISC_USER=SYSDBA ISC_PASSWORD=$password
for kind in quelvar_udf quelvar_udr; do
  database=127.0.0.1/$port:$data/$kind.fdb
  new_database "$database" || die "creating $database"
  served_by=$(engine_version "$database")
  check "$kind: the server is Firebird $version ($served_by)" [ "${served_by%.*}" = "$version" ]
  check "$kind.sql declares the functions" isql -i "$sql/$kind.sql" "$database"
  check "$kind: the one-line check prints zlutoucky" bash -c \
    "echo \"SELECT CAST(cs_out(x'9E6C759D6F75E86BFD') AS VARCHAR(9) CHARACTER SET WIN1250) FROM rdb\\\$database;\" |
      isql-fb -b -q -user SYSDBA -password '$password' '$database' | grep -qx ' *zlutoucky *'"
  # Run again, the script says so and changes nothing; without a password
  # the login fails.
  check "$kind: declaring again says so and succeeds" bash -c \
    "isql-fb -b -q -user SYSDBA -password '$password' -i '$sql/$kind.sql' '$database' | grep -q 'declared already; nothing was changed'"
  check "$kind: no password, SQLSTATE 28000" bash -c \
    "env -u ISC_PASSWORD isql-fb -b -q -user SYSDBA -i '$sql/$kind.sql' '$database' 2>&1 | grep -q 'SQLSTATE = 28000'"
  out=$(isql -i "$repo/tests/package/all_functions_once.sql" "$database" 2>&1)
  # shellcheck disable=SC2016,SC2001  # the inner shell expands $1; every line indented
  check "$kind: all seven functions answer through the server" \
    bash -c '[ "$(grep -c "^ok " <<<"$1")" -eq 7 ] && ! grep -q FAIL <<<"$1"' _ "$out" ||
    sed 's/^/        /' <<<"$out"
  # "Dědeček řeže dříví" in CP852.
  [ "$kind" != quelvar_udr ] || check "$kind: cs_detect finds CP852 (6) through the server" bash -c \
    "echo \"SELECT cs_detect(x'44d864659f656b20fd65a7652064fda176a1') FROM rdb\\\$database;\" |
      isql-fb -b -q -user SYSDBA -password '$password' '$database' | grep -qx ' *6 *'"
  check "$kind: the README's examples through a client" \
    "$repo/tests/examples/run.sh" "$build/tests/examples/quelvar_example_client" "$database" "$kind"
  check "$kind: the README's index is made, on the examples' table" readme_index "$database"
  for charset in UTF8 WIN1250 NONE; do
    check "$kind: the README's query uses its index, on a $charset connection" index_query "$database" "$charset"
  done
done

# The commands of docs/migration.md's "Migrating to the UDR", as written
# but for this run's release, port, password and scripts, on a database
# of the legacy set: in the order a DBA meets them, the dry run, the
# backup, the migration; the backup restores, and the database has the
# UDR set after.
# shellcheck disable=SC2317  # called through check
migration_steps() {
  local steps step
  steps=$(awk '/^## / { inside = ($0 == "## Migrating to the UDR"); next } inside' "$repo/docs/migration.md" |
    grep -E '^    (isql-fb|gbak) ' | sed -e 's/^ *//' -e "s|/firebird/3.0/|/firebird/$version/|g" \
      -e "s|localhost:|127.0.0.1/$port:|" -e "s|'secret'|'$password'|" -e 's|/db\.fdb|/migration.fdb|' \
      -e "s|/usr/share/quelvar_udf/|$sql/|")
  # shellcheck disable=SC2001  # every line indented
  sed 's/^/        /' <<<"$steps"
  [[ "$(sed -n 1p <<<"$steps")" == *"-i $sql/quelvar_udf_to_udr_check.sql "* &&
    "$(sed -n 2p <<<"$steps")" == "gbak -b "* && "$(sed -n 3p <<<"$steps")" == *"-i $sql/quelvar_udf_to_udr.sql "* &&
    "$(wc -l <<<"$steps")" -eq 3 ]] || { echo "        not the dry run, the backup and the migration, in that order"; return 1; }
  new_database "127.0.0.1/$port:$data/migration.fdb" "$sql/quelvar_udf.sql" >/dev/null || return 1
  while IFS= read -r step; do bash -c "$step" >/dev/null || { echo "        failed: $step"; return 1; }; done <<<"$steps"
  gbak -c -user SYSDBA -password "$password" "$data/db-before-udr.fbk" "127.0.0.1/$port:$data/restored.fdb" &&
    [ "$(engine_of_cs_out "$data/restored.fdb")" = legacy ] && [ "$(engine_of_cs_out "$data/migration.fdb")" = UDR ]
}
# shellcheck disable=SC2317  # called through migration_steps
engine_of_cs_out() { # DATABASE
  echo "SET HEADING OFF; SELECT COALESCE(TRIM(rdb\$engine_name), 'legacy') FROM rdb\$functions WHERE rdb\$function_name = 'CS_OUT';" |
    isql "127.0.0.1/$port:$1" | tr -d ' \n'
}
check "docs/migration.md's dry run, backup and migration, as written" migration_steps

# Removal warns (the package's prerm), asks nothing and succeeds; the
# databases keep their declarations.
# shellcheck disable=SC2317  # called through check
removes_with_warning() {
  local declared
  declared=$(udr_set_size)
  timeout 120 apt-get remove -y -q quelvar-udf </dev/null >/tmp/remove.log 2>&1 || { cat /tmp/remove.log; return 1; }
  grep -q "quelvar-udf: WARNING: databases that still declare the functions" /tmp/remove.log &&
    [ ! -f "$fbroot/plugins/udr/libquelvar_udr.so" ] &&
    echo "SELECT COUNT(*) FROM rdb\$functions WHERE rdb\$function_name STARTING 'CS_';" |
    isql "127.0.0.1/$port:$data/quelvar_udr.fdb" | grep -qw "$declared"
}
# The one-line check's call in DATABASE, on a new attachment: it answers,
# or fails for want of the module (the output, if neither).
# shellcheck disable=SC2317  # called through check
call_gives() { # answers|fails DATABASE
  local out
  out=$(echo "SELECT CAST(cs_out(x'9E6C759D6F75E86BFD') AS VARCHAR(9) CHARACTER SET WIN1250) FROM rdb\$database;" |
    isql "127.0.0.1/$port:$data/$2" 2>&1)
  case "$1" in
    answers) grep -qx ' *zlutoucky *' <<<"$out" && return 0 ;;
    fails) grep -Eq 'UDR module not loaded|module name or entrypoint could not be found' <<<"$out" && return 0 ;;
  esac
  printf '        %s\n' "$out"
  return 1
}
case "$method" in
  deb | deb13)
    check "removing the package warns and succeeds" removes_with_warning
    # The server keeps the UDR module it has loaded until it stops; the
    # legacy module it looks for at each new attachment.
    check "quelvar_udr: removed, the module still answers until the server restarts" call_gives answers quelvar_udr.fdb
    check "quelvar_udf: removed, the next attachment's call fails" call_gives fails quelvar_udf.fdb
    firebird_server_stop
    start_server
    check "quelvar_udr: removed, after the restart a call fails" call_gives fails quelvar_udr.fdb
    ;;
esac
exit $failed
