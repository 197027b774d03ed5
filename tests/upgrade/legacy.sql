/* SPDX-License-Identifier: MIT */
/*
 * A database as a 5.0 server has it before the move to 6.0, run after the
 * legacy declarations: expression indexes over the functions (one unique),
 * on three columns, and a computed column. No two indexes read the same
 * column, so that no lookup meets 6.0's confusion of external functions
 * with the same arguments (docs/tested-with.md).
 */
CREATE TABLE doc (
  id INTEGER NOT NULL PRIMARY KEY,
  body VARCHAR(100) CHARACTER SET WIN1250,
  title VARCHAR(40) CHARACTER SET WIN1250,
  code VARCHAR(12) CHARACTER SET NONE,
  body_plain COMPUTED BY (CAST(cs_out(body) AS VARCHAR(100) CHARACTER SET NONE))
);
CREATE INDEX doc_body ON doc COMPUTED BY (CAST(cs_out_upper(body) AS VARCHAR(100) CHARACTER SET NONE));
CREATE DESCENDING INDEX doc_title ON doc COMPUTED BY (CAST(cs_convert(title, 4, 6) AS VARCHAR(40) CHARACTER SET NONE));
CREATE UNIQUE INDEX doc_code ON doc COMPUTED BY (CAST(cs_upper_def(code, 6) AS VARCHAR(12) CHARACTER SET NONE));
COMMIT;

/* 400 rows from Czech words in Windows-1250 (žluťoučký, kůň, úpěl, ďábelské,
   ódy, Příliš, Šíp), keys repeating; code is unique in CP852 bytes. */
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
  DECLARE w1 VARCHAR(20) CHARACTER SET OCTETS;
  DECLARE w2 VARCHAR(20) CHARACTER SET OCTETS;
BEGIN
  WHILE (i < 400) DO
  BEGIN
    w1 = DECODE(MOD(i, 7), 0, x'9E6C759D6F75E86BFD', 1, x'6BF9F2', 2, x'FA70EC6C',
                3, x'EFE162656C736BE9', 4, x'F36479', 5, x'50F86DC56C69B9', x'8AED70');
    w2 = DECODE(MOD(i, 11), 0, x'9E6C759D6F75E86BFD', 1, x'6BF9F2', 2, x'4B4F4E', 3, x'CFE16D',
                4, x'F36479', 5, x'C8455354494E41', 6, x'6162', 7, x'D8C9', 8, x'E1E8', 9, x'', x'20');
    INSERT INTO doc (id, body, title, code)
      VALUES (:i, CAST(:w1 || ' ' || :w2 || ' ' || CAST(MOD(:i, 13) AS VARCHAR(3)) AS VARCHAR(100) CHARACTER SET WIN1250),
              CAST(:w2 || :w1 AS VARCHAR(40) CHARACTER SET WIN1250),
              CAST(x'A7' || CAST(:i AS VARCHAR(6)) || x'9F' AS VARCHAR(12) CHARACTER SET NONE));
    i = i + 1;
  END
END^
SET TERM ;^
COMMIT;

/* An ON CONNECT trigger that calls the functions: on 6.0, before the
   migration, every attachment that fires it calls a legacy UDF (which
   crashes 6.0), so the recovery attaches with isql -nodbtriggers. */
CREATE TABLE connect_check (word VARCHAR(20) CHARACTER SET NONE);
SET TERM ^;
CREATE TRIGGER connect_calls ACTIVE ON CONNECT AS
  DECLARE word VARCHAR(20) CHARACTER SET NONE;
BEGIN
  word = cs_out_upper(x'6BF9F2');
END^
SET TERM ;^
COMMIT;
