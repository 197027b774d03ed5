# SPDX-License-Identifier: MIT
# Sourced by the suites: check NAME COMMAND... runs COMMAND with its output
# in $work/NAME.log, prints "ok" or "FAIL" and, on failure, the log's first
# lines; counts in passed and failed. The suite sets work first. Also
# input_has and numbered_rows_sql, below.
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

# The SQL that inserts COUNT rows (id, TEXT || id) into TABLE, ids from
# FIRST up, and commits.
numbered_rows_sql() { # TABLE FIRST COUNT TEXT
  cat <<SQL
SET TERM ^;
EXECUTE BLOCK AS DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < $3) DO BEGIN
    INSERT INTO $1 VALUES ($2 + :i, $4 || :i);
    i = i + 1;
  END
END^
SET TERM ;^
COMMIT;
SQL
}
