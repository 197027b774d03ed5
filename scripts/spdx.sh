#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The licence line in every tracked source file, in that file's comment syntax.
#
#   scripts/spdx.sh           adds "SPDX-License-Identifier: MIT" where it is missing
#   scripts/spdx.sh --check   lists the files without it; fails if there are any
#
# Data (test seeds, expected outputs), documents and the packaging texts carry
# no line: they are not sources, and for the expected outputs a line would be
# part of what is compared.
set -euo pipefail
cd "$(dirname "$0")/.."
tag='SPDX-License-Identifier: MIT'

# The line for PATH, or nothing when PATH takes none.
line_for() {
  case "$1" in
    *.cpp | *.hpp | *.h | *.rc) echo "// $tag" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.queries | .ci/*) echo "# $tag" ;;
    *.sql | *.sql.in | *.map) echo "/* $tag */" ;;
    *.def) echo "; $tag" ;;
  esac
}

# The line itself, as a line of its own near the top (not a mention of it).
has_tag() { head -n 5 "$1" | grep -qxF "$2"; }

# After a "#!" line or a file-wide shellcheck directive (which must stay
# first), else first.
add_tag() { # FILE LINE
  local file=$1 line=$2 tmp
  tmp=$(mktemp "$file.XXXXXX")
  if head -n 1 "$file" | grep -Eq '^(#!|# shellcheck shell=)'; then
    { head -n 1 "$file" && echo "$line" && tail -n +2 "$file"; } >"$tmp"
  else
    { echo "$line" && cat "$file"; } >"$tmp"
  fi
  chmod --reference="$file" "$tmp"
  mv "$tmp" "$file"
}

check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: scripts/spdx.sh [--check]" >&2; exit 2 ;;
esac

missing=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  line=$(line_for "$file")
  if [ -z "$line" ] || has_tag "$file" "$line"; then continue; fi
  missing+=("$file")
  $check || add_tag "$file" "$line"
done < <(git ls-files -z)

if $check; then
  [ ${#missing[@]} -eq 0 ] && { echo "every source file has its licence line"; exit 0; }
  echo "without \"$tag\":"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
echo "licence line added to ${#missing[@]} files"
