#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's application examples (tests/examples/run.sh) through a real
# server of its own over TCP, for each declaration set the engine runs, the
# NULL parameters among them; and the same cases through PHP's PDO_Firebird
# and Perl's DBD::Firebird (pdo_client.php, dbi_client.pl), each line of
# what the application gets as below: both connect as NONE unless told, a
# bare parameter that takes NULL on the legacy set is refused by both
# libraries on the UDR set before Firebird 6.0, and a text longer than the
# UDR declarations is an error. The examples again through Free Pascal's
# SQLdb and Qt 6's QIBASE (run.sh with their clients), where built.
#
#   tests/examples/server.sh BUILD_DIR
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd) || exit 2
work=$build/examples-server
client=$build/tests/examples/quelvar_example_client
source "$root/tests/support/isql.sh"
source "$root/scripts/firebird-server.sh"
source "$root/tests/support/checks.sh"

trap firebird_server_stop EXIT
trap 'exit 1' INT TERM

declared() { # SET: a database made embedded, before the server starts
  new_database "$work/$1.fdb" "$build/sql/quelvar_$1.sql"
}

engine_major() {
  "$client" "$(firebird_server_address "$work/$1.fdb")" NONE \
    "SELECT rdb\$get_context('SYSTEM', 'ENGINE_VERSION') FROM rdb\$database" | cut -d. -f1
}
# What each client prints for SET: CLIENT is php or perl.
expected() { # CLIENT SET
  local bare=NULL long=2001 long_utf8=2001 refused actual=3000 actual_utf8=12000 told=charset=UTF8 padded=3
  [ "$1" = php ] || told=ib_charset=UTF8
  # Not told, both connect as NONE: the UTF-8 parameter is taken as
  # Windows-1250 bytes, as the README shows.
  printf '%s\n' "connection character set, not told: NONE" "connection character set, $told: UTF8" \
    "UTF8 parameter, not told: $(printf 'ĹlluĹĄouÄTkĂ˝' | iconv -f UTF-8 -t WINDOWS-1250)" \
    "UTF8 parameter: zlutoucky kun" "WIN1250 parameter: zlutoucky kun" "NULL through a cast parameter: NULL" \
    "NULL code through a cast parameter: abc"
  # A bare parameter of the legacy set is a CHAR(32765): DBD::Firebird
  # sends it padded, PDO as it is.
  [ "$1:$2" != perl:udf ] || padded=32765
  if [ "$2" = udr ]; then
    # 5.0 and 6.0 name the value's length; 3.0 and 4.0 the declared one,
    # in bytes of the connection's character set (UTF8: 4 a character).
    [ "$(engine_major udr)" -lt 5 ] || actual=2001 actual_utf8=2001
    if [ "$(engine_major udr)" -lt 6 ]; then
      refused=("error HY105 SQLSTATE[HY105]: Invalid parameter type: -999 Parameter requires non-null value"
        "error You have not provided a value for non-nullable parameter #0.")
      bare=${refused[$([ "$1" = php ] && echo 0 || echo 1)]}
    fi
    long="error HY000 SQLSTATE[HY000]: General error: -802 arithmetic exception, numeric overflow, or string truncation string right truncation expected length 2000, actual $actual"
    [ "$1" = php ] || long="error Arithmetic overflow or division by zero has occurred. -arithmetic exception, numeric overflow, or string truncation -string right truncation -expected length 2000, actual $actual"
    long_utf8=${long% actual *}" actual $actual_utf8"
  fi
  printf '%s\n' "NULL through a bare parameter: $bare" "a text longer than the declaration: $long" \
    "a text longer than the declaration, UTF8: $long_utf8" "a bare parameter: $padded"
}
php_client() { # SET
  diff -u <(expected php "$1") <(timeout 120 php "$here/pdo_client.php" "$(firebird_server_address "$work/$1.fdb")" \
    "$ISC_USER" "$ISC_PASSWORD")
}
perl_client() { # SET
  diff -u <(expected perl "$1") <(timeout 120 perl "$here/dbi_client.pl" 127.0.0.1 "$port" "$work/$1.fdb" \
    "$ISC_USER" "$ISC_PASSWORD")
}
# The README's examples through the client of LIBRARY (sqldb, qt), where
# it was built.
library_client() { # LIBRARY SET
  local program=$build/tests/examples/quelvar_$1_client
  if [ ! -x "$program" ]; then
    echo "  skip  $1_$2: no $(basename "$program") in $build (it is built where scripts/install-deps.sh clients installed its library; an engine's root has none)"
    return
  fi
  check "$1_$2" timeout 300 "$here/run.sh" "$program" "$(firebird_server_address "$work/$2.fdb")" "quelvar_$2" "$1"
}
has_php() { php -m 2>/dev/null | grep -qx PDO_Firebird; }
has_perl() { perl -MDBD::Firebird -e 1 2>/dev/null; }

echo "The README's application examples through a server of its own: Firebird $(firebird_version)"
rm -rf "$work" && mkdir -p "$work" || exit 1
firebird_server_files "$work" >"$work/files.log" 2>&1 || { cat "$work/files.log"; exit 1; }
firebird_server_prepare "$work" "$build/src" "$build/udr" >"$work/prepare.log" 2>&1 || { cat "$work/prepare.log"; exit 1; }
sets=()
firebird_can legacy_udfs && sets+=(udf)
firebird_can udr && sets+=(udr)
for set in "${sets[@]}"; do check "declared_$set" declared "$set"; done
firebird_server_start "$work" || { echo "the server did not start"; exit 1; }
for set in "${sets[@]}"; do
  check "examples_$set" timeout 120 "$here/run.sh" "$client" "$(firebird_server_address "$work/$set.fdb")" "quelvar_$set"
  if has_php; then check "php_pdo_$set" php_client "$set"; else echo "  skip  php_pdo_$set: no PDO_Firebird"; fi
  if has_perl; then check "perl_dbd_$set" perl_client "$set"; else echo "  skip  perl_dbd_$set: no DBD::Firebird"; fi
  library_client sqldb "$set"
  library_client qt "$set"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
