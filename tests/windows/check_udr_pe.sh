#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads quelvar_udr.dll's PE tables from Linux, as the engine's loader and
# Windows' file properties would see them: the export table (the UDR
# entry point firebird_udr_plugin by its plain name, nothing else), the
# import table (Windows' own DLLs only: the compiler's runtime is linked
# in, the host upper-casing is user32's CharUpperBuffA) and the version
# record.
# Usage: check_udr_pe.sh OBJDUMP WINDRES DLL
set -uo pipefail
objdump=$1 windres=$2 dll=$3
failed=0
fail() {
  echo "FAIL $*"
  failed=1
}

headers=$("$objdump" -p "$dll") || { echo "FAIL $objdump -p $dll"; exit 1; }

exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {on = 1; next}
               on && NF == 0 {exit}
               on {print $NF}' <<<"$headers")
[ "$exports" = firebird_udr_plugin ] || fail "exports are:"$'\n'"$exports"
grep -qE '^\sExport Address Table\s+0+1$' <<<"$headers" || fail "export address table does not hold 1 entry"

imports=$(awk '/^\tDLL Name: / {dll = $3; next}
               dll != "" && NF == 0 {dll = ""}
               dll != "" && $1 ~ /^[0-9a-f]+$/ && NF == 3 {print dll, $3}' <<<"$headers")
dlls=$(cut -d' ' -f1 <<<"$imports" | sort -u)
for dll_name in $dlls; do
  case "${dll_name,,}" in
    kernel32.dll | user32.dll | msvcrt.dll) ;;
    *) fail "imports from $dll_name" ;;
  esac
done
grep -qi '^user32.dll CharUpperBuffA$' <<<"$imports" || fail "does not import CharUpperBuffA from user32.dll"

resources=$("$windres" --input-format=coff -i "$dll" -O rc) || { echo "FAIL $windres -i $dll"; exit 1; }
for line in 'LANGUAGE 5, 1' ' FILEVERSION 1, 0, 1, 1' ' FILETYPE 0x2' 'BLOCK "040504E2"' \
  'VALUE "FileDescription", "UDR module for Firebird"' 'VALUE "FileVersion", "1.0.1.1"' \
  'VALUE "OriginalFilename", "quelvar_udr.dll"' 'VALUE "Translation", 0x405, 1250'; do
  grep -qF -- "$line" <<<"$resources" || fail "version record lacks: $line"
done

[ "$failed" -eq 0 ] && echo "PE tables of $dll as expected"
exit "$failed"
