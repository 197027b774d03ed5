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

/* Sentence 3 is about letters outside the table; its point shows in WIN1250.
   A row that looks like a fault has its reason on the line after it (^). */
CREATE VIEW demo_line (id, ord, source, call_text, shown) AS
          SELECT id,   0, 'meant (UTF-8)', '', utf FROM sample
UNION ALL SELECT id,  10, 'WIN1250', 's', as_win1250(win) FROM sample
UNION ALL SELECT id,  20, '', 'cs_out(s)', as_win1250(cs_out(win)) FROM sample
UNION ALL SELECT id,  30, '', 'cs_upper(s)', as_win1250(cs_upper(win)) FROM sample
UNION ALL SELECT id,  35, '', '', '^ ä, ö, ü stay: cs_upper changes the Czech letters and a-z only' FROM sample WHERE id = 3
UNION ALL SELECT id,  40, '', 'cs_out_upper(s)', as_win1250(cs_out_upper(win)) FROM sample
UNION ALL SELECT id,  45, '', '', '^ Ä, Ö, Ü: cs_out_upper upper-cases by the Windows-1250 code page' FROM sample WHERE id = 3
UNION ALL SELECT id,  50, '', 'cs_convert(s, 4, 6)', as_dos852(cs_convert(win, 4, 6)) FROM sample
UNION ALL SELECT id,  55, '', '', '^ ü, ä, ö keep their bytes (CP852 reads them as Ř, ń, ÷): only the 32 Czech letters are transcoded' FROM sample WHERE id = 3
UNION ALL SELECT id,  60, '', 'cs_convert(s, 4, 7)', as_iso8859_2(cs_convert(win, 4, 7)) FROM sample
UNION ALL SELECT id,  65, '', '', '^ Ë: code 7 writes Ť as 0xCB, where ISO 8859-2 has Ë (its own Ť is 0xAB)' FROM sample WHERE id = 2
UNION ALL SELECT id,  70, '', 'cs_convert(s, 4, 5)', 'hex ' || hex_of(cs_convert(win, 4, 5)) FROM sample
UNION ALL SELECT id,  80, '', 'cs_convert(s, 4, 1)', as_win1250(cs_convert(win, 4, 1)) FROM sample
UNION ALL SELECT id,  85, '', '', '^ meant so: code 1 is Windows-1250 text gone once through a CP852 to Windows-1250 conversion' FROM sample WHERE id = 1
UNION ALL SELECT id, 100, 'DOS852', 's', as_dos852(dos) FROM sample WHERE id < 3
UNION ALL SELECT id, 110, '', 'cs_out_def(s, 6)', as_dos852(cs_out_def(dos, 6)) FROM sample WHERE id < 3
UNION ALL SELECT id, 120, '', 'cs_upper_def(s, 6)', as_dos852(cs_upper_def(dos, 6)) FROM sample WHERE id < 3
UNION ALL SELECT id, 130, '', 'cs_out_upper_def(s, 6)', as_dos852(cs_out_upper_def(dos, 6)) FROM sample WHERE id < 3
UNION ALL SELECT id, 140, '', 'cs_convert(s, 6, 4)', as_win1250(cs_convert(dos, 6, 4)) FROM sample WHERE id < 3
UNION ALL SELECT id, 200, 'ISO8859_2', 's', as_iso8859_2(iso) FROM sample WHERE id < 3
UNION ALL SELECT id, 210, '', 'cs_out_def(s, 7)', as_iso8859_2(cs_out_def(iso, 7)) FROM sample WHERE id < 3
UNION ALL SELECT id, 215, '', '', '^ llutoucky: ISO 8859-2''s own ž is 0xBE, which code 7 reads as ľ, as Windows-1250 has it' FROM sample WHERE id = 1
UNION ALL SELECT id, 215, '', '', '^ Ť stays: ISO 8859-2''s own Ť (0xAB) is no letter of code 7, which has Ť at 0xCB' FROM sample WHERE id = 2
UNION ALL SELECT id, 220, '', 'cs_upper_def(s, 7)', as_iso8859_2(cs_upper_def(iso, 7)) FROM sample WHERE id < 3
UNION ALL SELECT id, 225, '', '', '^ ź, Ë: that ž as ľ upper-cased to Ľ (0xBC), and Ť as code 7 writes it (0xCB)' FROM sample WHERE id = 1
UNION ALL SELECT id, 230, '', 'cs_convert(s, 7, 4)', as_win1250(cs_convert(iso, 7, 4)) FROM sample WHERE id < 3
UNION ALL SELECT id, 235, '', '', '^ ľluťoučký: that ž read as ľ again' FROM sample WHERE id = 1
UNION ALL SELECT id, 235, '', '', '^ «: the byte 0xAB left as it was, which Windows-1250 shows as «' FROM sample WHERE id = 2
UNION ALL SELECT id, 300, 'Kamenický (code 5)', 's', 'hex ' || hex_of(kam) FROM sample WHERE id < 3
UNION ALL SELECT id, 310, '', 'cs_out_def(s, 5)', as_win1250(cs_out_def(kam, 5)) FROM sample WHERE id < 3
UNION ALL SELECT id, 320, '', 'cs_upper_def(s, 5)', 'hex ' || hex_of(cs_upper_def(kam, 5)) FROM sample WHERE id < 3
UNION ALL SELECT id, 330, '', 'cs_convert(s, 5, 4)', as_win1250(cs_convert(kam, 5, 4)) FROM sample WHERE id < 3
UNION ALL SELECT id, 400, 'mis-converted (code 1)', 's', as_win1250(win_mis) FROM sample WHERE id < 3
UNION ALL SELECT id, 405, '', '', '^ stored so: Windows-1250 text taken for CP852 and converted' FROM sample WHERE id = 1
UNION ALL SELECT id, 410, '', '', 'hex ' || hex_of(win_mis) FROM sample WHERE id < 3
UNION ALL SELECT id, 420, '', 'cs_convert(s, 1, 4)', as_win1250(cs_convert(win_mis, 1, 4)) FROM sample WHERE id < 3
UNION ALL SELECT id, 425, '', '', '^ Á, Č for Í, É, Ú, Ů: that conversion turned several capitals into - and +, read back as Á and Č' FROM sample WHERE id = 2
UNION ALL SELECT id, 430, '', 'cs_out_def(s, 1)', as_win1250(cs_out_def(win_mis, 1)) FROM sample WHERE id < 3
UNION ALL SELECT id, 500, 'mis-converted (code 2)', 's', as_win1250(kam_mis) FROM sample WHERE id < 3
UNION ALL SELECT id, 505, '', '', '^ stored so: Kamenický text taken for CP852 and converted' FROM sample WHERE id = 1
UNION ALL SELECT id, 510, '', '', 'hex ' || hex_of(kam_mis) FROM sample WHERE id < 3
UNION ALL SELECT id, 520, '', 'cs_convert(s, 2, 4)', as_win1250(cs_convert(kam_mis, 2, 4)) FROM sample WHERE id < 3
UNION ALL SELECT id, 530, '', 'cs_convert(s, 2, 5)', 'hex ' || hex_of(cs_convert(kam_mis, 2, 5)) FROM sample WHERE id < 3;
COMMIT;

/* One line per result; demo.sh trims the padding and spaces the sentences. */
SET HEADING OFF;
SELECT RPAD(source, 23) || RPAD(call_text, 24) || COALESCE(shown, '<NULL>')
FROM demo_line ORDER BY id, ord;

/* This connection is UTF8, as isql -ch UTF8 and many applications connect. Text given to
   a function names its character set and a result is cast to the character
   set it is in; text left in UTF-8 reaches the function as UTF-8 bytes. */
SELECT 'On this UTF8 connection:' FROM rdb$database;
SELECT RPAD('cs_out(CAST(''žluťoučký kůň'' AS VARCHAR(50) CHARACTER SET WIN1250))', 75) || '-> '
       || CAST(cs_out(CAST('žluťoučký kůň' AS VARCHAR(50) CHARACTER SET WIN1250)) AS VARCHAR(50) CHARACTER SET WIN1250)
FROM rdb$database;
SELECT RPAD('cs_out(''žluťoučký''), UTF-8 bytes read as Windows-1250', 75) || '-> '
       || CAST(cs_out('žluťoučký') AS VARCHAR(50) CHARACTER SET WIN1250)
FROM rdb$database;
