# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# What a module must export, read from its frozen export list, so that no
# check types the names again. Source this file, then:
#
#   exported_names LIST     the names in LIST's order, one a line; LIST is
#                           a version script (.map, its global: block) or a
#                           module-definition file (.def, its EXPORTS)
#   export_ordinals DEF     "ORDINAL NAME", one a line, for each name that
#                           DEF numbers (@ORDINAL)
#
# Each fails where LIST names nothing, so that a list it cannot read never
# passes for an empty one.

exported_names() { # LIST
  local names
  case $1 in
    *.map | *.map.expected)
      names=$(sed -n '/global:/,/local:/s/^[[:space:]]*\([A-Za-z_][A-Za-z0-9_]*\);$/\1/p' "$1") ;;
    *.def | *.def.expected)
      names=$(sed -n '/^EXPORTS/,$s/^[[:space:]]\{1,\}\([A-Za-z_][A-Za-z0-9_]*\).*/\1/p' "$1") ;;
    *) echo "exports.sh: $1 is no .map or .def file" >&2; return 2 ;;
  esac
  [ -n "$names" ] || { echo "exports.sh: no names in $1" >&2; return 1; }
  echo "$names"
}

export_ordinals() { # DEF
  local ordinals
  ordinals=$(sed -n '/^EXPORTS/,$s/^[[:space:]]\{1,\}\([A-Za-z_][A-Za-z0-9_]*\)[[:space:]]*@\([0-9]\{1,\}\).*/\2 \1/p' "$1")
  [ -n "$ordinals" ] || { echo "exports.sh: no ordinals in $1" >&2; return 1; }
  echo "$ordinals"
}
