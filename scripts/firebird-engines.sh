# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# The rows of cmake/QuelvarEngines.cmake, for the shell. Source this file,
# then:
#
#   engine_versions              every version, one a line, in the table's order
#   engine_field VERSION FIELD   from, layout, log, users or wording
#   engine_can VERSION FEATURE   true where the row lists FEATURE
#   engine_label VERSION         firebird25, firebird4, ...
#   engine_version_from FROM     the version that comes from FROM (debian12, debian13)
#
# Each fails, saying so, for a version the table does not know.

engine_table=$(dirname "${BASH_SOURCE[0]}")/../cmake/QuelvarEngines.cmake

engine_rows() { sed -n 's/^ *"\([0-9][0-9]*\.[0-9][0-9]* [^"]*\)"$/\1/p' "$engine_table"; }

engine_versions() { engine_rows | cut -d' ' -f1; }

engine_row() { # VERSION
  local row
  row=$(engine_rows | awk -v v="$1" '$1 == v')
  [ -n "$row" ] || { echo "firebird-engines.sh: Firebird ${1:-?} is not in cmake/QuelvarEngines.cmake" >&2; return 1; }
  echo "$row"
}

engine_field() { # VERSION FIELD
  local row column
  row=$(engine_row "$1") || return 1
  case $2 in
    from) column=2 ;; layout) column=3 ;; log) column=4 ;; users) column=5 ;; wording) column=6 ;;
    *) echo "firebird-engines.sh: no field $2" >&2; return 2 ;;
  esac
  cut -d' ' -f"$column" <<<"$row"
}

engine_can() { # VERSION FEATURE
  local row
  row=$(engine_row "$1") || return 1
  [[ " $(cut -d' ' -f7- <<<"$row") " == *" $2 "* ]]
}

engine_version_from() { # FROM
  local version
  version=$(engine_rows | awk -v from="$1" '$2 == from { print $1 }')
  [ -n "$version" ] || { echo "firebird-engines.sh: no engine from $1" >&2; return 1; }
  echo "$version"
}

engine_label() { # VERSION
  local label
  engine_row "$1" >/dev/null || return 1
  label=${1%.0}
  echo "firebird${label//./}"
}
