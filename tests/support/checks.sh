# SPDX-License-Identifier: MIT
# Sourced by the suites: check NAME COMMAND... runs COMMAND with its output
# in $work/NAME.log, prints "ok" or "FAIL" and, on failure, the log's first
# lines; counts in passed and failed. The suite sets work first.
passed=0
failed=0
check() { # NAME COMMAND...
  local name=$1 log=$work/$1.log
  shift
  if "$@" >"$log" 2>&1; then
    passed=$((passed + 1)); echo "  ok    $name"
  else
    failed=$((failed + 1)); echo "  FAIL  $name"; sed 's/^/        /' "$log" | head -n "${check_log_lines:-40}"
  fi
}

# grep -q at the end of a pipeline: the input is read to its end first, so
# that under pipefail an early match cannot kill the writer (isql, tee) with
# SIGPIPE and fail the pipeline, or turn a match into a miss.
input_has() { # GREP_ARGUMENT...
  local input
  input=$(cat) && grep -q "$@" <<<"$input"
}
