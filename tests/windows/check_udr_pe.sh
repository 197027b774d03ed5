#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads quelvar_udr.dll's PE tables from Linux, as the engine's loader and
# Windows' file properties would see them: the export table (what the
# module's .def lists, the UDR entry point firebird_udr_plugin, by its plain
# name, nothing else), the
# import table (Windows' own DLLs only: the compiler's runtime is linked
# in, the host upper-casing is user32's CharUpperBuffA) and the version
# record.
# Usage: check_udr_pe.sh OBJDUMP WINDRES DLL DEF
set -uo pipefail
objdump=$1 windres=$2 dll=$3 def=$4
# shellcheck source=tests/windows/pe_tables.sh
source "$(dirname "$0")/pe_tables.sh"
# shellcheck source=tests/support/exports.sh
source "$(dirname "$0")/../support/exports.sh"
pe_headers "$objdump" "$dll"

exports=$(pe_export_table | awk '{print $NF}' | sort)
expected_exports=$(exported_names "$def" | sort) || fail "no names in $def"
[ "$exports" = "$expected_exports" ] || fail "exports are:"$'\n'"$exports"
pe_export_count_is "$(grep -c . <<<"$expected_exports")"

pe_imports_only_from kernel32.dll user32.dll msvcrt.dll

pe_version_record_has "$windres" "$dll" 'LANGUAGE 5, 1' ' FILEVERSION 1, 0, 1, 1' ' FILETYPE 0x2' 'BLOCK "040504E2"' \
  'VALUE "FileDescription", "UDR module for Firebird"' 'VALUE "FileVersion", "1.0.1.1"' \
  'VALUE "OriginalFilename", "quelvar_udr.dll"' 'VALUE "Translation", 0x405, 1250'
pe_result "$dll"
