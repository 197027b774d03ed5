# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# The steps every SQL suite takes, in one place, as pg_regress has them: a
# new database, isql quiet and bounded, its output tidied, and the output
# held to the expected file in the engine's wording. Needs only
# scripts/firebird-env.sh (scripts/demo.sh sources it too). Source this
# file, then:
#
#   isql ARGUMENT...        isql, quiet, bounded by isql_timeout seconds
#                           (600), with isql_connect and isql_options
#                           before ARGUMENT; isql_program names another
#                           isql than the root's isql-fb
#   new_database PATH [SCRIPT...]
#                           a new database of character set NONE at PATH
#                           (any connection string), each SCRIPT run into
#                           it with -b on a NONE connection
#   tidy                    isql's output without "After line" notes,
#                           trailing blanks and empty lines
#   expected_file BASE [VERSION]
#                           the expected file of a check for VERSION (the
#                           engine in use): BASE.fbW.expected for the
#                           row's wording W or the nearest lower version
#                           with such a file; BASE.expected is this
#                           machine's engine's (debian12), and stands for
#                           every version from it up to the next file
#   against_expected BASE   diff -u of that file against the input
#
# isql_connect (an array) is what every attachment needs (-user, -password);
# isql_options (an array) what the suite's own calls add (-ch NONE, -b).

# shellcheck source=scripts/firebird-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/firebird-env.sh"

isql_program=${isql_program:-isql-fb}
isql_timeout=${isql_timeout:-600}
isql_connect=()
isql_options=()

isql() { timeout "$isql_timeout" "$isql_program" -q "${isql_connect[@]}" "${isql_options[@]}" "$@"; }

new_database() { # PATH [SCRIPT...]
  local path=$1 script
  shift
  case $path in *:*) ;; *) rm -f "$path" ;; esac
  echo "CREATE DATABASE '$path' DEFAULT CHARACTER SET NONE;" | isql_on_none || return 1
  for script in "$@"; do isql_on_none -i "$script" "$path" || return 1; done
}
# Without the suite's options: a second -ch or -b is an error to isql.
isql_on_none() { timeout "$isql_timeout" "$isql_program" -q "${isql_connect[@]}" -b -ch NONE "$@"; }

tidy() { grep -v '^After line' | sed 's/ *$//' | grep -v '^$'; }

expected_file() { # BASE [VERSION]
  local version=${2:-} wording native candidate
  [ -n "$version" ] || version=$(firebird_version) || return 1
  wording=$(engine_field "$version" wording) && native=$(engine_version_from debian12) || return 1
  # The table's versions from the highest down; the first at or below the
  # wording with a file of its own, or the native one's.
  for candidate in $(engine_versions | sort -t. -k1,1nr -k2,2nr); do
    [ "$(printf '%s\n' "$candidate" "$wording" | sort -t. -k1,1n -k2,2n | tail -n 1)" = "$wording" ] || continue
    [ "$candidate" != "$native" ] || break
    [ ! -f "$1.fb$candidate.expected" ] || { echo "$1.fb$candidate.expected"; return 0; }
  done
  echo "$1.expected"
}

against_expected() { # BASE
  local expected
  expected=$(expected_file "$1") || return 1
  diff -u "$expected" -
}
