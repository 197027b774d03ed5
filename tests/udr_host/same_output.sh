#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command and compares what it prints with a file, byte for byte.
#   same_output.sh EXPECTED COMMAND...
set -uo pipefail
expected=$1
shift
actual=$("$@") || { echo "FAIL: $* exited with status $?"; exit 1; }
diff -u "$expected" <(printf '%s\n' "$actual") && echo "same as $expected"
