#!/usr/bin/env bash
# Checks the Windows zip (scripts/package.sh windows): exactly the files it
# should hold, a 64-bit DLL in x64/ and a 32-bit one in x86/, each exporting
# the seven functions and importing ib_util_malloc from ib_util.dll.
#
#   tests/package/check_zip.sh ZIP
set -uo pipefail
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$(basename "$zip" .zip)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() { # NAME COMMAND...
  if "${@:2}"; then echo "  ok    $1"; else echo "  FAIL  $1"; failed=1; fi
}

expected_listing() {
  printf '%s\n' "$name/INSTALL.txt" "$name/sql/quelvar_udf.sql" "$name/sql/quelvar_udf_drop.sql" \
    "$name/x64/quelvar_udf.dll" "$name/x86/quelvar_udf.dll" | sort
}
listing() { cmake -E tar tf "$zip" | grep -v '/$' | sort; }
check "the zip holds the DLLs, the SQL scripts and INSTALL.txt, nothing else" \
  diff <(expected_listing) <(listing)

(cd "$work" && cmake -E tar xf "$zip") || { echo "cannot unpack $zip"; exit 1; }

dll_is() { # DLL OBJDUMP FORMAT
  "$2" -f "$1" | grep -q "file format $3"
}
exports_seven() { # DLL OBJDUMP
  local names
  names=$("$2" -p "$1" | awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^[ \t]*\[/ { print $NF } on && /^$/ { exit }' | sort | tr '\n' ' ')
  [ "$names" = "cs_convert cs_out cs_out_def cs_out_upper cs_out_upper_def cs_upper cs_upper_def " ] ||
    { echo "        exports: $names"; return 1; }
}
imports_ib_util() { # DLL OBJDUMP
  "$2" -p "$1" | awk '/DLL Name:/ { dll = $3 } /ib_util_malloc/ { print dll }' | grep -qx ib_util.dll
}
for entry in x64:x86_64:pei-x86-64 x86:i686:pei-i386; do
  IFS=: read -r dir arch format <<<"$entry"
  dll=$work/$name/$dir/quelvar_udf.dll objdump=$arch-w64-mingw32-objdump
  check "$dir/quelvar_udf.dll is $format" dll_is "$dll" "$objdump" "$format"
  check "$dir/quelvar_udf.dll exports the seven functions" exports_seven "$dll" "$objdump"
  check "$dir/quelvar_udf.dll imports ib_util_malloc from ib_util.dll" imports_ib_util "$dll" "$objdump"
done
check "INSTALL.txt has Windows line ends" grep -q $'\r$' "$work/$name/INSTALL.txt"
exit $failed
