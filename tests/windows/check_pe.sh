#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads quelvar_udf.dll's PE tables from Linux, as the engine's loader and
# Windows' file properties would see them: the export table (the seven
# names of the frozen export list tests/module/quelvar_udf.def.expected,
# by its ordinals 1 to 7, nothing else), the import table
# (system DLLs and Firebird's ib_util.dll only) and the version record.
# Usage: check_pe.sh OBJDUMP WINDRES DLL
set -uo pipefail
objdump=$1 windres=$2 dll=$3
# shellcheck source=tests/windows/pe_tables.sh
source "$(dirname "$0")/pe_tables.sh"
# shellcheck source=tests/support/exports.sh
source "$(dirname "$0")/../support/exports.sh"
pe_headers "$objdump" "$dll"

exports=$(pe_export_table | awk '{print $1 + 1, $2}' | sort -n)
expected_exports=$(export_ordinals "$(dirname "$0")/../module/quelvar_udf.def.expected" | sort -n) ||
  fail "no ordinals in the frozen export list"
[ "$exports" = "$expected_exports" ] || fail "exports by ordinal are:"$'\n'"$exports"
grep -qE '^Ordinal Base\s+1$' <<<"$headers" || fail "ordinal base is not 1"
pe_export_count_is "$(grep -c . <<<"$expected_exports")"

pe_imports_only_from kernel32.dll user32.dll msvcrt.dll ib_util.dll
[ "$(pe_imports | grep -i '^ib_util.dll ')" = "ib_util.dll ib_util_malloc" ] ||
  fail "does not import exactly ib_util_malloc, by name, from ib_util.dll"

pe_version_record_has "$windres" "$dll" 'LANGUAGE 5, 1' ' FILEVERSION 1, 0, 1, 1' ' FILETYPE 0x2' 'BLOCK "040504E2"' \
  'VALUE "FileDescription", "DLL for Firebird"' 'VALUE "FileVersion", "1.0.1.1"' \
  'VALUE "Translation", 0x405, 1250'
pe_result "$dll"
