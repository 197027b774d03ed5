/* SPDX-License-Identifier: MIT */
/*
 * One object of each kind that can use the seven functions, each through a
 * function of its own where there are enough, for the drop scripts to name.
 * Runs after either declaration script, in dialect 1 and 3; then, where
 * the engine has them, drop_dependents_psql.sql.
 */
CREATE DOMAIN plain_word AS VARCHAR(20) CHECK (cs_out(VALUE) = VALUE);
CREATE TABLE word (
  id INTEGER NOT NULL,
  txt VARCHAR(20),
  txt_plain COMPUTED BY (cs_out_def(txt, 4)),
  CONSTRAINT word_upper CHECK (cs_upper(txt) IS NOT NULL)
);
CREATE INDEX word_search ON word COMPUTED BY (CAST(cs_out_upper(txt) AS VARCHAR(20)));
CREATE VIEW word_view (upper_txt) AS SELECT cs_upper_def(txt, 4) FROM word;

SET TERM ^;
CREATE PROCEDURE word_dos (s VARCHAR(20)) RETURNS (r VARCHAR(20)) AS
BEGIN
  r = cs_convert(s, 4, 6);
  SUSPEND;
END^
CREATE TRIGGER word_fill FOR word BEFORE INSERT AS
BEGIN
  NEW.txt = cs_convert(NEW.txt, 4, 4);
END^
SET TERM ;^
COMMIT;
