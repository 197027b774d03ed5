# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Sourced by check_pe.sh and check_udr_pe.sh: a DLL's PE tables read from
# Linux with mingw's objdump and windres, as the engine's loader and
# Windows' file properties would see them. Each check that does not hold
# prints "FAIL ..." and sets failed.
failed=0
fail() {
  echo "FAIL $*"
  failed=1
}

pe_headers() { # OBJDUMP DLL: sets headers, or ends the check
  headers=$("$1" -p "$2") || { echo "FAIL $1 -p $2"; exit 1; }
}

# The "[Ordinal/Name Pointer] Table": each name with its ordinal less the base.
pe_export_table() {
  awk '/^\[Ordinal\/Name Pointer\] Table/ {on = 1; next}
       on && NF == 0 {exit}
       on {gsub(/[][]/, ""); print $1, $2}' <<<"$headers"
}

pe_export_count_is() { # N
  grep -qE "^\sExport Address Table\s+0+$1\$" <<<"$headers" || fail "export address table does not hold $1 entries"
}

# Each imported name as a line "DLL name".
pe_imports() {
  awk '/^\tDLL Name: / {dll = $3; next}
       dll != "" && NF == 0 {dll = ""}
       dll != "" && $1 ~ /^[0-9a-f]+$/ && NF == 3 {print dll, $3}' <<<"$headers"
}

# Imports from no DLL but these (lower case), and CharUpperBuffA from user32.
pe_imports_only_from() { # DLL...
  local imports dlls dll_name
  imports=$(pe_imports)
  dlls=$(cut -d' ' -f1 <<<"$imports" | sort -u)
  for dll_name in $dlls; do
    [[ " $* " == *" ${dll_name,,} "* ]] || fail "imports from $dll_name"
  done
  grep -qi '^user32.dll CharUpperBuffA$' <<<"$imports" || fail "does not import CharUpperBuffA from user32.dll"
}

# windres reads the resources back as a script, which holds each LINE.
pe_version_record_has() { # WINDRES DLL LINE...
  local resources line
  resources=$("$1" --input-format=coff -i "$2" -O rc) || { echo "FAIL $1 -i $2"; exit 1; }
  for line in "${@:3}"; do
    grep -qF -- "$line" <<<"$resources" || fail "version record lacks: $line"
  done
}

pe_result() { # DLL
  [ "$failed" -eq 0 ] && echo "PE tables of $1 as expected"
  exit "$failed"
}
