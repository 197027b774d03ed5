/* SPDX-License-Identifier: MIT */
/*
 * The demo's database content and its table, run by scripts/demo.sh after
 * sql/quelvar_udf.sql, over a UTF8 connection. The engine itself turns the
 * UTF-8 sentences into WIN1250, DOS852 and ISO8859_2 and renders results back;
 * it has no Kamenický, so those bytes and the mis-converted ones are shown
 * in hex beside.
 */
SET TERM ^;

/* Bytes to hex pairs, for the encodings the engine has no name for. */
CREATE FUNCTION hex_of(b VARCHAR(200) CHARACTER SET OCTETS)
  RETURNS VARCHAR(600) CHARACTER SET ASCII
AS
  DECLARE i INTEGER = 1;
  DECLARE v INTEGER;
  DECLARE r VARCHAR(600) CHARACTER SET ASCII = '';
BEGIN
  WHILE (i <= OCTET_LENGTH(b)) DO
  BEGIN
    v = ASCII_VAL(SUBSTRING(b FROM i FOR 1));
    r = r || SUBSTRING('0123456789ABCDEF' FROM BIN_SHR(v, 4) + 1 FOR 1)
          || SUBSTRING('0123456789ABCDEF' FROM BIN_AND(v, 15) + 1 FOR 1) || ' ';
    i = i + 1;
  END
  RETURN TRIM(r);
END^

/* The module answers in CHARACTER SET NONE; these read its bytes as text. */
CREATE FUNCTION as_win1250(b VARCHAR(200) CHARACTER SET OCTETS)
  RETURNS VARCHAR(200) CHARACTER SET UTF8
AS BEGIN RETURN CAST(b AS VARCHAR(200) CHARACTER SET WIN1250); END^

CREATE FUNCTION as_dos852(b VARCHAR(200) CHARACTER SET OCTETS)
  RETURNS VARCHAR(200) CHARACTER SET UTF8
AS BEGIN RETURN CAST(b AS VARCHAR(200) CHARACTER SET DOS852); END^

CREATE FUNCTION as_iso8859_2(b VARCHAR(200) CHARACTER SET OCTETS)
  RETURNS VARCHAR(200) CHARACTER SET UTF8
AS BEGIN RETURN CAST(b AS VARCHAR(200) CHARACTER SET ISO8859_2); END^

SET TERM ;^

CREATE TABLE sample (
  id INTEGER NOT NULL PRIMARY KEY,
  utf VARCHAR(100) CHARACTER SET UTF8,
  win VARCHAR(100) CHARACTER SET WIN1250,
  dos VARCHAR(100) CHARACTER SET DOS852,
  iso VARCHAR(100) CHARACTER SET ISO8859_2,
  kam VARCHAR(100) CHARACTER SET NONE,     /* Kamenický */
  win_mis VARCHAR(100) CHARACTER SET NONE, /* Windows-1250 taken for CP852 and converted */
  kam_mis VARCHAR(100) CHARACTER SET NONE  /* Kamenický taken for CP852 and converted */
);
COMMIT;

INSERT INTO sample (id, utf) VALUES (1, 'Příliš žluťoučký kůň úpěl ďábelské ódy.');
INSERT INTO sample (id, utf) VALUES (2, 'PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY.');
INSERT INTO sample (id, utf) VALUES (3, 'Müller: ä, ö, ü stay; ř, ň, ě go.');
/* The engine transliterates into each column's own character set. */
UPDATE sample SET win = utf, dos = utf, iso = utf;
/* No character set of the engine holds these; the module writes them. */
UPDATE sample SET kam = cs_convert(win, 4, 5), win_mis = cs_convert(win, 4, 1),
                  kam_mis = cs_convert(win, 4, 2);
COMMIT;

/* Sentence 3 is about letters outside the table; its point shows in WIN1250. */
CREATE VIEW demo_line (id, ord, source, call_text, shown) AS
          SELECT id,  0, 'meant (UTF-8)', '', utf FROM sample
UNION ALL SELECT id,  1, 'WIN1250', 's', as_win1250(win) FROM sample
UNION ALL SELECT id,  2, '', 'cs_out(s)', as_win1250(cs_out(win)) FROM sample
UNION ALL SELECT id,  3, '', 'cs_upper(s)', as_win1250(cs_upper(win)) FROM sample
UNION ALL SELECT id,  4, '', 'cs_out_upper(s)', as_win1250(cs_out_upper(win)) FROM sample
UNION ALL SELECT id,  5, '', 'cs_convert(s, 4, 6)', as_dos852(cs_convert(win, 4, 6)) FROM sample
UNION ALL SELECT id,  6, '', 'cs_convert(s, 4, 7)', as_iso8859_2(cs_convert(win, 4, 7)) FROM sample
UNION ALL SELECT id,  7, '', 'cs_convert(s, 4, 5)', 'hex ' || hex_of(cs_convert(win, 4, 5)) FROM sample
UNION ALL SELECT id,  8, '', 'cs_convert(s, 4, 1)', as_win1250(cs_convert(win, 4, 1)) FROM sample
UNION ALL SELECT id, 10, 'DOS852', 's', as_dos852(dos) FROM sample WHERE id < 3
UNION ALL SELECT id, 11, '', 'cs_out_def(s, 6)', as_dos852(cs_out_def(dos, 6)) FROM sample WHERE id < 3
UNION ALL SELECT id, 12, '', 'cs_upper_def(s, 6)', as_dos852(cs_upper_def(dos, 6)) FROM sample WHERE id < 3
UNION ALL SELECT id, 13, '', 'cs_out_upper_def(s, 6)', as_dos852(cs_out_upper_def(dos, 6)) FROM sample WHERE id < 3
UNION ALL SELECT id, 14, '', 'cs_convert(s, 6, 4)', as_win1250(cs_convert(dos, 6, 4)) FROM sample WHERE id < 3
UNION ALL SELECT id, 20, 'ISO8859_2', 's', as_iso8859_2(iso) FROM sample WHERE id < 3
UNION ALL SELECT id, 21, '', 'cs_out_def(s, 7)', as_iso8859_2(cs_out_def(iso, 7)) FROM sample WHERE id < 3
UNION ALL SELECT id, 22, '', 'cs_upper_def(s, 7)', as_iso8859_2(cs_upper_def(iso, 7)) FROM sample WHERE id < 3
UNION ALL SELECT id, 23, '', 'cs_convert(s, 7, 4)', as_win1250(cs_convert(iso, 7, 4)) FROM sample WHERE id < 3
UNION ALL SELECT id, 30, 'Kamenický (code 5)', 's', 'hex ' || hex_of(kam) FROM sample WHERE id < 3
UNION ALL SELECT id, 31, '', 'cs_out_def(s, 5)', as_win1250(cs_out_def(kam, 5)) FROM sample WHERE id < 3
UNION ALL SELECT id, 32, '', 'cs_upper_def(s, 5)', 'hex ' || hex_of(cs_upper_def(kam, 5)) FROM sample WHERE id < 3
UNION ALL SELECT id, 33, '', 'cs_convert(s, 5, 4)', as_win1250(cs_convert(kam, 5, 4)) FROM sample WHERE id < 3
UNION ALL SELECT id, 40, 'mis-converted (code 1)', 's', as_win1250(win_mis) FROM sample WHERE id < 3
UNION ALL SELECT id, 41, '', '', 'hex ' || hex_of(win_mis) FROM sample WHERE id < 3
UNION ALL SELECT id, 42, '', 'cs_convert(s, 1, 4)', as_win1250(cs_convert(win_mis, 1, 4)) FROM sample WHERE id < 3
UNION ALL SELECT id, 43, '', 'cs_out_def(s, 1)', as_win1250(cs_out_def(win_mis, 1)) FROM sample WHERE id < 3
UNION ALL SELECT id, 50, 'mis-converted (code 2)', 's', as_win1250(kam_mis) FROM sample WHERE id < 3
UNION ALL SELECT id, 51, '', '', 'hex ' || hex_of(kam_mis) FROM sample WHERE id < 3
UNION ALL SELECT id, 52, '', 'cs_convert(s, 2, 4)', as_win1250(cs_convert(kam_mis, 2, 4)) FROM sample WHERE id < 3
UNION ALL SELECT id, 53, '', 'cs_convert(s, 2, 5)', 'hex ' || hex_of(cs_convert(kam_mis, 2, 5)) FROM sample WHERE id < 3;
COMMIT;

/* One line per result; demo.sh trims the padding and spaces the sentences. */
SET HEADING OFF;
SELECT RPAD(source, 23) || RPAD(call_text, 24) || COALESCE(shown, '<NULL>')
FROM demo_line ORDER BY id, ord;

/* This connection is UTF8, as most client libraries connect. Text given to
   a function names its character set and a result is cast to the character
   set it is in; text left in UTF-8 reaches the function as UTF-8 bytes. */
SELECT 'On this UTF8 connection:' FROM rdb$database;
SELECT RPAD('cs_out(CAST(''žluťoučký kůň'' AS VARCHAR(50) CHARACTER SET WIN1250))', 75) || '-> '
       || CAST(cs_out(CAST('žluťoučký kůň' AS VARCHAR(50) CHARACTER SET WIN1250)) AS VARCHAR(50) CHARACTER SET WIN1250)
FROM rdb$database;
SELECT RPAD('cs_out(''žluťoučký''), UTF-8 bytes read as Windows-1250', 75) || '-> '
       || CAST(cs_out('žluťoučký') AS VARCHAR(50) CHARACTER SET WIN1250)
FROM rdb$database;
