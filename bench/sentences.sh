# SPDX-License-Identifier: MIT
# Sourced by the SQL benchmarks: the table they time, t (txt VARCHAR(100)
# CHARACTER SET WIN1250), filled with numbered Czech sentences.

# "Příliš žluťoučký kůň úpěl ďábelské ódy" in Windows-1250.
sentence="x'50f8ed6c699a209e6c759d6f75e86bfd206bf9f220fa70ec6c20efe162656c736be920f36479'"
sentence_row="CAST($sentence AS VARCHAR(40) CHARACTER SET WIN1250) || ' ' || :i"

# Prints the SQL that makes t with ROWS rows, row :i being EXPRESSION
# (by default the sentence, a space and the number).
sentence_table_sql() { # ROWS [EXPRESSION]
  cat <<SQL
CREATE TABLE t (txt VARCHAR(100) CHARACTER SET WIN1250);
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < $1) DO BEGIN
    INSERT INTO t VALUES (${2:-$sentence_row});
    i = i + 1;
  END
END^
SET TERM ;^
COMMIT;
SQL
}
