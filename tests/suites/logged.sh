#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one suite with its output in LOG, then prints the log for ctest. The
# suite never writes to ctest's pipe itself: a process it leaves behind
# (wine's server) would hold the pipe open and stall the run.
# Usage: logged.sh LOG COMMAND...
log=$1
shift
mkdir -p "$(dirname "$log")" || exit 1
"$@" >"$log" 2>&1 </dev/null
status=$?
cat "$log"
exit "$status"
