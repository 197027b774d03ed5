/* SPDX-License-Identifier: MIT */
/*
 * A database that uses the seven functions the ways applications do: a
 * computed column, an expression index, a view, a selectable procedure, a
 * PSQL function and a trigger. Run after a declaration script.
 */
CREATE TABLE person (
  id INTEGER NOT NULL PRIMARY KEY,
  name VARCHAR(40) CHARACTER SET WIN1250,
  name_dos VARCHAR(40) CHARACTER SET DOS852,
  plain_name COMPUTED BY (cs_out(name))
);
/* Cast: an index key of the functions' full declared length would not fit. */
CREATE INDEX person_search ON person COMPUTED BY (CAST(cs_out_upper(name) AS VARCHAR(40) CHARACTER SET NONE));

/* Cast too: three columns of the full declared length would not fit a record. */
CREATE VIEW person_view (id, upper_name, dos_from_win, win_from_dos) AS
  SELECT id, CAST(cs_upper(name) AS VARCHAR(40) CHARACTER SET NONE),
         CAST(cs_convert(name, 4, 6) AS VARCHAR(40) CHARACTER SET NONE),
         CAST(cs_convert(name_dos, 6, 4) AS VARCHAR(40) CHARACTER SET NONE)
  FROM person;

SET TERM ^;
CREATE PROCEDURE person_in_code (code INTEGER)
  RETURNS (id INTEGER, upper_def VARCHAR(40) CHARACTER SET NONE, out_def VARCHAR(40) CHARACTER SET NONE,
           out_upper_def VARCHAR(40) CHARACTER SET NONE)
AS
BEGIN
  FOR SELECT id, cs_upper_def(name_dos, :code), cs_out_def(name_dos, :code), cs_out_upper_def(name_dos, :code)
      FROM person ORDER BY id INTO :id, :upper_def, :out_def, :out_upper_def
  DO SUSPEND;
END^

CREATE FUNCTION search_key (s VARCHAR(40) CHARACTER SET WIN1250) RETURNS VARCHAR(40) CHARACTER SET NONE
AS
BEGIN
  RETURN cs_out_upper(s);
END^

/* The DOS852 copy of a name is made from the Windows-1250 one. */
CREATE TRIGGER person_copy FOR person BEFORE INSERT
AS
BEGIN
  NEW.name_dos = cs_convert(NEW.name, 4, 6);
END^
SET TERM ;^
COMMIT;

/* žluťoučký kůň, Ďábelské ÓDY, Příliš, NULL */
INSERT INTO person (id, name) VALUES (1, CAST(x'9E6C759D6F75E86BFD206BF9F2' AS VARCHAR(40) CHARACTER SET WIN1250));
INSERT INTO person (id, name) VALUES (2, CAST(x'CFE162656C736BE920D34459' AS VARCHAR(40) CHARACTER SET WIN1250));
INSERT INTO person (id, name) VALUES (3, CAST(x'50F8ED6C699A' AS VARCHAR(40) CHARACTER SET WIN1250));
INSERT INTO person (id, name) VALUES (4, NULL);
COMMIT;
