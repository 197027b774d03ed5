#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every relative link of the tracked Markdown files leads somewhere: the file
# exists, and a #fragment names a heading of it, spelled as GitHub spells
# heading anchors. Links to other sites are not followed.
#   check-links.sh [FILE.md...]    (default: every tracked *.md)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

# The lines of FILE outside fenced code blocks.
prose() { awk '/^ *```/ { fenced = !fenced; next } !fenced' "$1"; }

# The anchors of FILE's headings: lower case, ASCII punctuation but - and _
# dropped, blanks as -, a repeated one numbered.
anchors() {
  prose "$1" | sed -n -E 's/^#{1,6} +//p' | sed -E 's/ +#+ *$//' | tr '[:upper:]' '[:lower:]' |
    sed -E "s/[]!\"#\$%&'()*+,./:;<=>?@[\\\\^\`{|}~]//g; s/ /-/g" |
    awk '{ n = seen[$0]++; print (n ? $0 "-" n : $0) }'
}

# The link targets of FILE, one a line.
targets() { prose "$1" | grep -o '\]([^) ]*)' | sed -E 's/^\]\(//; s/\)$//'; }

checked=0 broken=0
check_file() { # FILE
  local file=$1 dir target path fragment
  dir=$(dirname "$file")
  while IFS= read -r target; do
    case $target in http://* | https://* | mailto:*) continue ;; esac
    checked=$((checked + 1))
    path=${target%%#*} fragment=
    [ "$path" = "$target" ] || fragment=${target#*#}
    if [ -z "$path" ]; then path=$file; else path=$dir/$path; fi
    if [ ! -e "$path" ]; then
      echo "$file: no such file: $target"
      broken=$((broken + 1))
    elif [ -n "$fragment" ] && ! anchors "$path" | grep -qxF -- "$fragment"; then
      echo "$file: no heading #$fragment in $path"
      broken=$((broken + 1))
    fi
  done < <(targets "$file")
}

if [ $# -gt 0 ]; then files=("$@"); else mapfile -t files < <(git ls-files '*.md'); fi
for file in "${files[@]}"; do check_file "$file"; done
echo "links: $checked relative links in ${#files[@]} files, $broken broken"
[ "$broken" -eq 0 ]
