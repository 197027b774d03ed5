#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tree's style checks (scripts/test.sh runs both):
#   check-style.sh clang-format   every tracked C++ file as .clang-format lays it out
#   check-style.sh shellcheck     every tracked shell script shellcheck-clean; a file
#                                 that is only sourced (no "#!" line) may draw the notes
#                                 that come of that alone: no shell named (SC2148), and
#                                 variables set or used by the script that sources it
#                                 (SC2034, SC2154)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh lint

cxx_files() {
  # The model is written by its generator, not by hand.
  git ls-files '*.cpp' '*.hpp' '*.h' | grep -vx 'src/detect/model/detect_model.hpp'
}

shell_files() {
  git ls-files | while IFS= read -r file; do
    case ${file##*/} in
      *.sh) echo "$file" ;;
      *.*) ;;
      *) [ -f "$file" ] && head -n 1 "$file" | grep -q '^#!.*sh$' && echo "$file" ;;
    esac
  done
}

# The findings of shellcheck, less those a sourced file draws for being sourced.
shellcheck_findings() {
  local files sourced=()
  mapfile -t files < <(shell_files)
  for file in "${files[@]}"; do head -n 1 "$file" | grep -q '^#!' || sourced+=("$file"); done
  # All files in one run, so that a sourcing script sees what its sourced
  # files define. Status 1 is "findings"; anything else is shellcheck failing.
  local all status=0
  all=$(shellcheck -f gcc "${files[@]}") || status=$?
  [ "$status" -le 1 ] || return "$status"
  [ -n "$all" ] || return 0
  while IFS= read -r finding; do
    for file in "${sourced[@]}"; do
      case $finding in "$file":*'[SC2148]' | "$file":*'[SC2034]' | "$file":*'[SC2154]') continue 2 ;; esac
    done
    echo "$finding"
  done <<<"$all"
}

case ${1:-} in
  clang-format)
    cxx_files | xargs clang-format --dry-run --Werror
    echo "clang-format: $(cxx_files | wc -l) files as .clang-format lays them out"
    ;;
  shellcheck)
    findings=$(shellcheck_findings)
    if [ -n "$findings" ]; then
      echo "$findings"
      exit 1
    fi
    echo "shellcheck: $(shell_files | wc -l) scripts clean"
    ;;
  *)
    echo "usage: check-style.sh clang-format|shellcheck" >&2
    exit 2
    ;;
esac
