#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads quelvar_udf.dll's PE tables from Linux, as the engine's loader and
# Windows' file properties would see them: the export table (the seven
# names, ordinals 1 to 7 in export order, nothing else), the import table
# (system DLLs and Firebird's ib_util.dll only) and the version record.
# Usage: check_pe.sh OBJDUMP WINDRES DLL
set -uo pipefail
objdump=$1 windres=$2 dll=$3
failed=0
fail() {
  echo "FAIL $*"
  failed=1
}

headers=$("$objdump" -p "$dll") || { echo "FAIL $objdump -p $dll"; exit 1; }

# "[Ordinal/Name Pointer] Table" lists each name with its ordinal less the base.
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {on = 1; next}
               on && NF == 0 {exit}
               on {gsub(/[][]/, ""); print $1 + 1, $2}' <<<"$headers" | sort -n)
expected_exports="1 cs_convert
2 cs_upper_def
3 cs_out_upper_def
4 cs_out_def
5 cs_upper
6 cs_out_upper
7 cs_out"
[ "$exports" = "$expected_exports" ] || fail "exports by ordinal are:"$'\n'"$exports"
grep -qE '^Ordinal Base\s+1$' <<<"$headers" || fail "ordinal base is not 1"
grep -qE '^\sExport Address Table\s+0+7$' <<<"$headers" || fail "export address table does not hold 7 entries"

# Each imported DLL with the names taken from it, as "DLL name" lines.
imports=$(awk '/^\tDLL Name: / {dll = $3; next}
               dll != "" && NF == 0 {dll = ""}
               dll != "" && $1 ~ /^[0-9a-f]+$/ && NF == 3 {print dll, $3}' <<<"$headers")
dlls=$(cut -d' ' -f1 <<<"$imports" | sort -u)
for dll_name in $dlls; do
  case "${dll_name,,}" in
    kernel32.dll | user32.dll | msvcrt.dll | ib_util.dll) ;;
    *) fail "imports from $dll_name" ;;
  esac
done
[ "$(grep -i '^ib_util.dll ' <<<"$imports")" = "ib_util.dll ib_util_malloc" ] ||
  fail "does not import exactly ib_util_malloc, by name, from ib_util.dll"
grep -qi '^user32.dll CharUpperBuffA$' <<<"$imports" || fail "does not import CharUpperBuffA from user32.dll"

# windres reads the resources back as a script.
resources=$("$windres" --input-format=coff -i "$dll" -O rc) || { echo "FAIL $windres -i $dll"; exit 1; }
for line in 'LANGUAGE 5, 1' ' FILEVERSION 1, 0, 1, 1' ' FILETYPE 0x2' 'BLOCK "040504E2"' \
  'VALUE "FileDescription", "DLL for Firebird"' 'VALUE "FileVersion", "1.0.1.1"' \
  'VALUE "Translation", 0x405, 1250'; do
  grep -qF -- "$line" <<<"$resources" || fail "version record lacks: $line"
done

[ "$failed" -eq 0 ] && echo "PE tables of $dll as expected"
exit "$failed"
