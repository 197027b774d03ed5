#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2317  # the checks below are called through check()
# Checks the Windows zip (scripts/package.sh windows): exactly the files it
# should hold, 64-bit DLLs in x64/ and 32-bit ones in x86/: the legacy
# module exporting the seven functions of its frozen export list and
# importing ib_util_malloc from ib_util.dll, the UDR module exporting what
# its .def lists (firebird_udr_plugin) alone and importing from Windows' own
# DLLs only; an INSTALL.txt, written from docs/install.md, that puts the
# UDR module first and needs no other document.
#
#   tests/package/check_zip.sh ZIP
set -uo pipefail
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
repo=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/support/exports.sh
source "$repo/tests/support/exports.sh"
udf_exports=$repo/tests/module/quelvar_udf.def.expected
udr_exports=$(find "$repo/src" -name quelvar_udr.def | head -n 1)
name=$(basename "$zip" .zip)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() { # NAME COMMAND...
  if "${@:2}"; then echo "  ok    $1"; else echo "  FAIL  $1"; failed=1; fi
}

expected_listing() {
  printf '%s\n' "$name/INSTALL.txt" "$name/sql/quelvar_udf.sql" "$name/sql/quelvar_udf_drop.sql" \
    "$name/sql/quelvar_udr.sql" "$name/sql/quelvar_udr_drop.sql" "$name/sql/quelvar_udf_to_udr.sql" \
    "$name/sql/quelvar_udf_to_udr_check.sql" "$name/sql/quelvar_status.sql" "$name/sql/quelvar_repair.sql" \
    "$name/sql/quelvar_utf8.sql" "$name/sql/quelvar_gc_guard.sql" "$name/sql/quelvar_gc_guard_drop.sql" \
    "$name/x64/quelvar_udf.dll" "$name/x86/quelvar_udf.dll" "$name/x64/quelvar_udr.dll" "$name/x86/quelvar_udr.dll" | sort
}
listing() { cmake -E tar tf "$zip" | grep -v '/$' | sort; }
check "the zip holds the DLLs, the SQL scripts and INSTALL.txt, nothing else" \
  diff <(expected_listing) <(listing)

(cd "$work" && cmake -E tar xf "$zip") || { echo "cannot unpack $zip"; exit 1; }

dll_is() { # DLL OBJDUMP FORMAT
  "$2" -f "$1" | grep -q "file format $3"
}
imports_ib_util() { # DLL OBJDUMP
  "$2" -p "$1" | awk '/DLL Name:/ { dll = $3 } /ib_util_malloc/ { print dll }' | grep -qx ib_util.dll
}
export_names() { # DLL OBJDUMP
  "$2" -p "$1" | awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^[ \t]*\[/ { print $NF } on && /^$/ { exit }'
}
exports_as_listed() { # DLL OBJDUMP LIST
  local names expected
  names=$(export_names "$1" "$2" | sort | xargs)
  expected=$(exported_names "$3" | sort | xargs) || return 1
  [ "$names" = "$expected" ] || { echo "        exports: $names"; echo "        wanted:  $expected"; return 1; }
}
imports_windows_only() { # DLL OBJDUMP
  local dlls
  dlls=$("$2" -p "$1" | awk '/DLL Name:/ { print tolower($3) }' | sort -u | tr '\n' ' ')
  [ "$dlls" = "kernel32.dll msvcrt.dll user32.dll " ] || { echo "        imports from: $dlls"; return 1; }
}
for entry in x64:x86_64:pei-x86-64 x86:i686:pei-i386; do
  IFS=: read -r dir arch format <<<"$entry"
  dll=$work/$name/$dir/quelvar_udf.dll objdump=$arch-w64-mingw32-objdump
  check "$dir/quelvar_udf.dll is $format" dll_is "$dll" "$objdump" "$format"
  check "$dir/quelvar_udf.dll exports the seven functions" exports_as_listed "$dll" "$objdump" "$udf_exports"
  check "$dir/quelvar_udf.dll imports ib_util_malloc from ib_util.dll" imports_ib_util "$dll" "$objdump"
  dll=$work/$name/$dir/quelvar_udr.dll
  check "$dir/quelvar_udr.dll is $format" dll_is "$dll" "$objdump" "$format"
  check "$dir/quelvar_udr.dll exports firebird_udr_plugin alone" exports_as_listed "$dll" "$objdump" "$udr_exports"
  check "$dir/quelvar_udr.dll imports from kernel32, msvcrt and user32 only" imports_windows_only "$dll" "$objdump"
done
udr_first() { # INSTALL.txt names quelvar_udr.dll before quelvar_udf.dll, and plugins\udr
  [ "$(grep -m1 -o 'quelvar_ud[fr]\.dll' "$1")" = quelvar_udr.dll ] && grep -qF 'plugins\udr' "$1"
}
check "INSTALL.txt puts the UDR module first" udr_first "$work/$name/INSTALL.txt"
# The migration in the order of docs/migration.md: the dry run, the backup,
# the migration.
dry_run_first() { # INSTALL.txt
  local order
  order=$(grep -o -E '(-i sql.quelvar_udf_to_udr(_check)?\.sql|gbak -b) ' "$1" | awk '!seen[$0]++' | tr -d '\n')
  [ "$order" = '-i sql\quelvar_udf_to_udr_check.sql gbak -b -i sql\quelvar_udf_to_udr.sql ' ] ||
    { echo "        in INSTALL.txt: $order"; return 1; }
}
check "INSTALL.txt gives the migration's dry run, then the backup, then the migration" dry_run_first "$work/$name/INSTALL.txt"
# Every function of the one list (the seven, the UDR-only ones, the memo ones).
listed_functions() {
  sed -n '/^set(QUELVAR_\(FUNCTIONS\|UDR_ONLY_FUNCTIONS\|UDR_BLOB_FUNCTIONS\) /,/)/p' \
    "$(dirname "$0")/../../cmake/QuelvarFunctions.cmake" | grep -o 'cs_[a-z_]*:' | wc -l
}
check "the UDR script in the zip declares every function of the list" \
  test "$(grep -c "^  EXTERNAL NAME ''quelvar_udr!cs_" "$work/$name/sql/quelvar_udr.sql")" -eq "$(listed_functions)"
# INSTALL.txt is written from the Windows steps of docs/install.md: each of
# their commands is in it, as written.
install_md_commands() {
  sed -n '/^<!-- INSTALL.txt: from here -->$/,/^<!-- INSTALL.txt: to here -->$/p' \
    "$(dirname "$0")/../../docs/install.md" | sed -n -E 's/^ {4,}([^ ].*)$/\1/p'
}
has_install_md_commands() { # INSTALL.txt
  local commands line
  commands=$(install_md_commands)
  [ -n "$commands" ] || { echo "        no Windows steps in docs/install.md"; return 1; }
  while IFS= read -r line; do
    grep -qF -- "$line" "$1" || { echo "        not in INSTALL.txt: $line"; return 1; }
  done <<<"$commands"
}
check "INSTALL.txt has the Windows steps of docs/install.md" has_install_md_commands "$work/$name/INSTALL.txt"
# The README is not in the zip: the install text must not send the reader to it.
check "INSTALL.txt sends the reader to no README" bash -c "! grep -qi 'readme' '$work/$name/INSTALL.txt'"
check "INSTALL.txt has Windows line ends" grep -q $'\r$' "$work/$name/INSTALL.txt"
exit $failed
