/* SPDX-License-Identifier: MIT */
/*
 * The functions over memo columns against their VARCHAR twins and the
 * engine, run under a UTF8 connection on a database declared by
 * quelvar_udr.sql (blob_cases.expected is what Firebird printed).
 */
SET HEADING OFF;

/* The codes every call goes through: each of 1 to 8, out of range, NULL. */
CREATE TABLE quelvar_codes (code INTEGER);
/* Values up to the twins' 2000 bytes: every byte value 0x01 to 0xFF in every
   rotation and at lengths 0 to 300, longer ones up to 2000, and 0x00 in
   each place the twins end the text at. */
CREATE TABLE quelvar_values (id INTEGER, s VARCHAR(2000) CHARACTER SET NONE);
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE all_bytes VARCHAR(2550) CHARACTER SET NONE = '';
  DECLARE i INTEGER = 1;
  DECLARE n INTEGER = 0;
BEGIN
  INSERT INTO quelvar_codes VALUES (NULL);
  INSERT INTO quelvar_codes VALUES (-2147483648);
  INSERT INTO quelvar_codes VALUES (2147483647);
  WHILE (i <= 9) DO
  BEGIN
    INSERT INTO quelvar_codes VALUES (:i - 1);
    i = i + 1;
  END
  i = 1;
  WHILE (i <= 255) DO
  BEGIN
    all_bytes = all_bytes || ASCII_CHAR(i);
    i = i + 1;
  END
  all_bytes = all_bytes || all_bytes || all_bytes || all_bytes || all_bytes || all_bytes || all_bytes || all_bytes
    || all_bytes || all_bytes;
  WHILE (n <= 300) DO
  BEGIN
    INSERT INTO quelvar_values VALUES (:n, SUBSTRING(:all_bytes FROM 1 + MOD(:n * 7, 255) FOR :n));
    n = n + 1;
  END
  WHILE (n <= 2000) DO
  BEGIN
    INSERT INTO quelvar_values VALUES (:n, SUBSTRING(:all_bytes FROM 1 + MOD(:n, 255) FOR :n));
    n = n + 97;
  END
  INSERT INTO quelvar_values VALUES (2000, SUBSTRING(:all_bytes FROM 1 FOR 2000));
  INSERT INTO quelvar_values VALUES (-1, x'00');
  INSERT INTO quelvar_values VALUES (-2, x'E800E8');
  INSERT INTO quelvar_values VALUES (-3, SUBSTRING(:all_bytes FROM 1 FOR 1999) || x'00');
END^
SET TERM ;^
COMMIT;

/* The same bytes as the twin, and as many: the engine compares text in
   NONE as if padded with spaces, so the lengths are compared too. */
SELECT 'cs_convert_blob differs from cs_convert: ' || COUNT(*)
  FROM quelvar_values v CROSS JOIN quelvar_codes a CROSS JOIN quelvar_codes b
  WHERE cs_convert_blob(v.s, a.code, b.code) IS DISTINCT FROM cs_convert(v.s, a.code, b.code)
     OR OCTET_LENGTH(cs_convert_blob(v.s, a.code, b.code)) IS DISTINCT FROM OCTET_LENGTH(cs_convert(v.s, a.code, b.code));
SELECT 'cs_upper_def_blob differs from cs_upper_def: ' || COUNT(*) FROM quelvar_values v CROSS JOIN quelvar_codes c
  WHERE cs_upper_def_blob(v.s, c.code) IS DISTINCT FROM cs_upper_def(v.s, c.code)
     OR OCTET_LENGTH(cs_upper_def_blob(v.s, c.code)) IS DISTINCT FROM OCTET_LENGTH(cs_upper_def(v.s, c.code));
SELECT 'cs_out_upper_def_blob differs from cs_out_upper_def: ' || COUNT(*) FROM quelvar_values v CROSS JOIN quelvar_codes c
  WHERE cs_out_upper_def_blob(v.s, c.code) IS DISTINCT FROM cs_out_upper_def(v.s, c.code)
     OR OCTET_LENGTH(cs_out_upper_def_blob(v.s, c.code)) IS DISTINCT FROM OCTET_LENGTH(cs_out_upper_def(v.s, c.code));
SELECT 'cs_out_def_blob differs from cs_out_def: ' || COUNT(*) FROM quelvar_values v CROSS JOIN quelvar_codes c
  WHERE cs_out_def_blob(v.s, c.code) IS DISTINCT FROM cs_out_def(v.s, c.code)
     OR OCTET_LENGTH(cs_out_def_blob(v.s, c.code)) IS DISTINCT FROM OCTET_LENGTH(cs_out_def(v.s, c.code));
SELECT 'cs_upper_blob differs from cs_upper: ' || COUNT(*) FROM quelvar_values v
  WHERE cs_upper_blob(v.s) IS DISTINCT FROM cs_upper(v.s)
     OR OCTET_LENGTH(cs_upper_blob(v.s)) IS DISTINCT FROM OCTET_LENGTH(cs_upper(v.s));
SELECT 'cs_out_upper_blob differs from cs_out_upper: ' || COUNT(*) FROM quelvar_values v
  WHERE cs_out_upper_blob(v.s) IS DISTINCT FROM cs_out_upper(v.s)
     OR OCTET_LENGTH(cs_out_upper_blob(v.s)) IS DISTINCT FROM OCTET_LENGTH(cs_out_upper(v.s));
SELECT 'cs_out_blob differs from cs_out: ' || COUNT(*) FROM quelvar_values v
  WHERE cs_out_blob(v.s) IS DISTINCT FROM cs_out(v.s)
     OR OCTET_LENGTH(cs_out_blob(v.s)) IS DISTINCT FROM OCTET_LENGTH(cs_out(v.s));
SELECT 'cs_detect_blob differs from cs_detect: ' || COUNT(*) FROM quelvar_values v
  WHERE cs_detect_blob(v.s) IS DISTINCT FROM cs_detect(v.s);
SELECT 'cs_repair_blob differs from cs_repair: ' || COUNT(*) FROM quelvar_values v
  WHERE cs_repair_blob(v.s) IS DISTINCT FROM cs_repair(v.s)
     OR OCTET_LENGTH(cs_repair_blob(v.s)) IS DISTINCT FROM OCTET_LENGTH(cs_repair(v.s));

/* Czech text as the engine itself transliterates it into each code page:
   the twins and the memo functions agree, and cs_detect_blob names it. */
CREATE TABLE quelvar_czech (page VARCHAR(10), w BLOB SUB_TYPE TEXT CHARACTER SET WIN1250,
  d BLOB SUB_TYPE TEXT CHARACTER SET DOS852, i BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_2,
  u BLOB SUB_TYPE TEXT CHARACTER SET UTF8);
COMMIT;
INSERT INTO quelvar_czech VALUES ('sentence', 'Příliš žluťoučký kůň úpěl ďábelské ódy, Dvořák šel k řece.',
  'Příliš žluťoučký kůň úpěl ďábelské ódy, Dvořák šel k řece.',
  'Příliš žluťoučký kůň úpěl ďábelské ódy, Dvořák šel k řece.',
  'Příliš žluťoučký kůň úpěl ďábelské ódy, Dvořák šel k řece.');
COMMIT;
SELECT 'WIN1250 column: ' || cs_detect_blob(w) || ' ' || CAST(cs_out_upper_blob(w) AS VARCHAR(100) CHARACTER SET NONE)
  FROM quelvar_czech;
SELECT 'DOS852 column: ' || cs_detect_blob(d) || ' ' || CAST(cs_out_upper_def_blob(d, 6) AS VARCHAR(100) CHARACTER SET NONE)
  FROM quelvar_czech;
SELECT 'ISO8859_2 column: ' || cs_detect_blob(i) FROM quelvar_czech;
/* A UTF8 column, cast to WIN1250 as docs/memo-columns.md says; uncast, its UTF-8
   bytes reach the module as they are, read as Windows-1250 (0xBE of ž's
   C5 BE is ľ there) and garbled. */
SELECT 'UTF8 column cast to WIN1250: '
  || CAST(cs_out_upper_blob(CAST(u AS BLOB SUB_TYPE TEXT CHARACTER SET WIN1250)) AS VARCHAR(100) CHARACTER SET NONE)
  FROM quelvar_czech;
SELECT 'UTF8 column uncast, bytes changed: ' || IIF(CAST(cs_out_blob(u) AS VARCHAR(200) CHARACTER SET NONE)
  = CAST(u AS VARCHAR(200) CHARACTER SET NONE), 'no', 'yes') FROM quelvar_czech;
SELECT 'twins on the code pages differ: ' || COUNT(*) FROM quelvar_czech
  WHERE cs_out_upper_blob(w) IS DISTINCT FROM cs_out_upper(CAST(w AS VARCHAR(200) CHARACTER SET WIN1250))
     OR cs_upper_def_blob(d, 6) IS DISTINCT FROM cs_upper_def(CAST(d AS VARCHAR(200) CHARACTER SET DOS852), 6)
     OR cs_convert_blob(i, 7, 5) IS DISTINCT FROM cs_convert(CAST(i AS VARCHAR(200) CHARACTER SET ISO8859_2), 7, 5)
     OR cs_detect_blob(d) IS DISTINCT FROM cs_detect(CAST(d AS VARCHAR(200) CHARACTER SET DOS852));

/* cs_repair_blob beside cs_repair on the sentence in every form cs_repair
   repairs (the engine's own CP852, ISO 8859-2 and UTF-8 bytes, and codes 5,
   1 and 2), over and over, cut at each length up to 300 bytes (through
   UTF-8 characters too) and at longer ones up to 2000; and with what makes
   cs_repair leave it alone: a character Windows-1250 lacks, a 0x00 byte. */
CREATE TABLE quelvar_repair_values (s VARCHAR(2000) CHARACTER SET NONE);
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE form VARCHAR(2000) CHARACTER SET NONE;
  DECLARE n INTEGER;
BEGIN
  FOR SELECT CAST(d AS VARCHAR(200) CHARACTER SET NONE) FROM quelvar_czech
      UNION ALL SELECT CAST(i AS VARCHAR(200) CHARACTER SET NONE) FROM quelvar_czech
      UNION ALL SELECT CAST(CAST(u AS VARCHAR(200) CHARACTER SET UTF8) AS VARCHAR(200) CHARACTER SET OCTETS) FROM quelvar_czech
      UNION ALL SELECT cs_convert(CAST(w AS VARCHAR(200) CHARACTER SET NONE), 4, c.code)
        FROM quelvar_czech CROSS JOIN quelvar_codes c WHERE c.code IN (1, 2, 5)
      INTO form DO
  BEGIN
    INSERT INTO quelvar_repair_values VALUES (:form || x'E28692');
    INSERT INTO quelvar_repair_values VALUES (:form || x'00' || :form);
    WHILE (OCTET_LENGTH(form) < 2000) DO form = SUBSTRING(form || form FROM 1 FOR 2000);
    n = 0;
    WHILE (n <= 2000) DO
    BEGIN
      INSERT INTO quelvar_repair_values VALUES (SUBSTRING(:form FROM 1 FOR :n));
      n = n + IIF(n < 300, 1, 97);
    END
  END
END^
SET TERM ;^
COMMIT;
SELECT 'cs_repair_blob differs from cs_repair on Czech text: ' || COUNT(*) FROM quelvar_repair_values
  WHERE cs_repair_blob(s) IS DISTINCT FROM cs_repair(s)
     OR OCTET_LENGTH(cs_repair_blob(s)) IS DISTINCT FROM OCTET_LENGTH(cs_repair(s));
SELECT 'of them repaired: ' || COUNT(*) FROM quelvar_repair_values
  WHERE CAST(cs_repair(s) AS VARCHAR(2000) CHARACTER SET OCTETS) IS DISTINCT FROM CAST(s AS VARCHAR(2000) CHARACTER SET OCTETS);

/* Memos longer than the 65536 bytes cs_repair_blob decides by: the engine's
   UTF-8 bytes of the sentence, 2^11 times, come back as the engine's own
   WIN1250 ones (the module's buffer cuts UTF-8 characters); with a
   character Windows-1250 lacks or a 0x00 byte at their end they are left as
   they are, which the module learns only at the end. */
CREATE TABLE quelvar_long (what VARCHAR(30), b BLOB SUB_TYPE TEXT CHARACTER SET NONE,
  expected BLOB SUB_TYPE TEXT CHARACTER SET NONE);
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE utf_8 BLOB SUB_TYPE TEXT CHARACTER SET NONE;
  DECLARE win BLOB SUB_TYPE TEXT CHARACTER SET NONE;
  DECLARE i INTEGER = 0;
BEGIN
  SELECT CAST(CAST(u AS VARCHAR(200) CHARACTER SET UTF8) AS VARCHAR(200) CHARACTER SET OCTETS),
         CAST(w AS BLOB SUB_TYPE TEXT CHARACTER SET NONE) FROM quelvar_czech INTO utf_8, win;
  WHILE (i < 11) DO
  BEGIN
    utf_8 = utf_8 || utf_8;
    win = win || win;
    i = i + 1;
  END
  INSERT INTO quelvar_long VALUES ('UTF-8', :utf_8, :win);
  INSERT INTO quelvar_long VALUES ('UTF-8 with an arrow at the end', :utf_8 || x'E28692', :utf_8 || x'E28692');
  INSERT INTO quelvar_long VALUES ('UTF-8 with 0x00 at the end', :utf_8 || x'00', :utf_8 || x'00');
END^
SET TERM ;^
COMMIT;
SELECT 'long memo, ' || what || ': ' || OCTET_LENGTH(b) || ' bytes, '
  || IIF(cs_repair_blob(b) = expected AND OCTET_LENGTH(cs_repair_blob(b)) = OCTET_LENGTH(expected), 'right', 'wrong')
  FROM quelvar_long ORDER BY what;

/* A binary memo's bytes arrive as they are (the VARCHAR twins get bytes
   from 0x7F up as '.'). */
CREATE TABLE quelvar_binary (b BLOB SUB_TYPE BINARY);
COMMIT;
INSERT INTO quelvar_binary VALUES (x'9E416CFF');
SELECT 'binary memo arrives whole: ' || IIF(cs_convert_blob(b, 8, 8) = x'9E416CFF'
  AND OCTET_LENGTH(cs_convert_blob(b, 8, 8)) = 4, 'yes', 'no') FROM quelvar_binary;

/* NULL gives NULL, an empty memo an empty memo (not NULL). */
SELECT 'NULL gives NULL: ' || IIF(cs_convert_blob(NULL, 4, 6) IS NULL AND cs_upper_def_blob(NULL, 4) IS NULL
  AND cs_out_upper_def_blob(NULL, 4) IS NULL AND cs_out_def_blob(NULL, 4) IS NULL AND cs_upper_blob(NULL) IS NULL
  AND cs_out_upper_blob(NULL) IS NULL AND cs_out_blob(NULL) IS NULL AND cs_detect_blob(NULL) IS NULL
  AND cs_repair_blob(NULL) IS NULL, 'yes', 'no')
  FROM rdb$database;
SELECT 'empty gives empty: ' || cs_detect_blob('') || ' ' || OCTET_LENGTH(cs_convert_blob('', 4, 6))
  || OCTET_LENGTH(cs_upper_def_blob('', 4)) || OCTET_LENGTH(cs_out_upper_def_blob('', 4))
  || OCTET_LENGTH(cs_out_def_blob('', 4)) || OCTET_LENGTH(cs_upper_blob('')) || OCTET_LENGTH(cs_out_upper_blob(''))
  || OCTET_LENGTH(cs_out_blob('')) || OCTET_LENGTH(cs_repair_blob('')) FROM rdb$database;

/* cs_detect_blob reads the memo's first 65536 bytes. CP852 text after 1000
   or 65000 bytes of plain ASCII is found (as by the twin, where it takes the
   value); after 70000 it lies beyond what is read, and the memo reads as
   ASCII: 4. */
CREATE TABLE quelvar_prefix (ascii_bytes INTEGER, b BLOB SUB_TYPE TEXT CHARACTER SET NONE);
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE czech BLOB SUB_TYPE TEXT CHARACTER SET NONE;
  DECLARE ascii BLOB SUB_TYPE TEXT CHARACTER SET NONE = 'Order 1234, delivered to the address given. ';
BEGIN
  SELECT CAST(d AS BLOB SUB_TYPE TEXT CHARACTER SET NONE) FROM quelvar_czech INTO czech;
  WHILE (OCTET_LENGTH(ascii) < 70000) DO ascii = ascii || ascii;
  INSERT INTO quelvar_prefix VALUES (1000, SUBSTRING(:ascii FROM 1 FOR 1000) || :czech);
  INSERT INTO quelvar_prefix VALUES (65000, SUBSTRING(:ascii FROM 1 FOR 65000) || :czech);
  INSERT INTO quelvar_prefix VALUES (70000, SUBSTRING(:ascii FROM 1 FOR 70000) || :czech);
END^
SET TERM ;^
SELECT 'CP852 after ' || ascii_bytes || ' ASCII bytes: ' || cs_detect_blob(b)
  || IIF(ascii_bytes < 2000, ', the twin ' || cs_detect(CAST(b AS VARCHAR(2000) CHARACTER SET NONE)), '')
  FROM quelvar_prefix ORDER BY ascii_bytes;
/* cs_repair_blob decides by as much: the memo as the engine transliterates
   it into WIN1250 after 1000 or 65000 ASCII bytes, as it is after 70000. */
SELECT 'CP852 after ' || ascii_bytes || ' ASCII bytes, cs_repair_blob: '
  || IIF(HASH(cs_repair_blob(b)) = HASH(CAST(CAST(b AS BLOB SUB_TYPE TEXT CHARACTER SET DOS852)
       AS BLOB SUB_TYPE TEXT CHARACTER SET WIN1250)), 'repaired',
     IIF(HASH(cs_repair_blob(b)) = HASH(b), 'left as it is', 'wrong'))
  FROM quelvar_prefix ORDER BY ascii_bytes;

/* An UPDATE over a whole table: 1000 memos of 4 to 40 KiB holding the
   engine's own CP852 bytes in a WIN1250 column, repaired in one statement;
   each must then be the engine's own transliteration of the CP852 text. */
CREATE TABLE quelvar_notes (id INTEGER, notes BLOB SUB_TYPE TEXT CHARACTER SET WIN1250,
  original BLOB SUB_TYPE TEXT CHARACTER SET DOS852);
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
  DECLARE memo BLOB SUB_TYPE TEXT CHARACTER SET DOS852;
BEGIN
  WHILE (i < 1000) DO
  BEGIN
    SELECT :i || ' ' || d FROM quelvar_czech INTO memo;
    WHILE (OCTET_LENGTH(memo) < 4096 * (1 + MOD(i, 10))) DO memo = memo || memo;
    INSERT INTO quelvar_notes VALUES (:i, CAST(:memo AS BLOB SUB_TYPE TEXT CHARACTER SET NONE), :memo);
    i = i + 1;
  END
END^
SET TERM ;^
COMMIT;
SELECT 'rows stored in CP852: ' || COUNT(*) FROM quelvar_notes WHERE cs_detect_blob(notes) = 6;
UPDATE quelvar_notes SET notes = cs_convert_blob(notes, 6, 4);
COMMIT;
SELECT 'repaired rows unlike the engine''s transliteration: ' || COUNT(*) FROM quelvar_notes
  WHERE OCTET_LENGTH(notes) <> OCTET_LENGTH(original)
     OR HASH(notes) <> HASH(CAST(original AS BLOB SUB_TYPE TEXT CHARACTER SET WIN1250));
SELECT 'repaired rows in Windows-1250: ' || COUNT(*) FROM quelvar_notes WHERE cs_detect_blob(notes) = 4;
