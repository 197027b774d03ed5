/* SPDX-License-Identifier: MIT */
/*
 * The demo's repair of a mixed table, run by scripts/demo.sh after
 * sql/quelvar_udr.sql, over a UTF8 connection: a column meant for
 * Windows-1250 whose rows came in from other systems, each in its own
 * encoding; cs_detect names the encoding of each row and cs_repair makes
 * the row Windows-1250.
 */
SET TERM ^;

/* Stored bytes as a Windows-1250 client shows them; the five bytes that
   Windows-1250 lacks as '?', since the engine cannot render them at all. */
CREATE FUNCTION read_as_win1250(b VARCHAR(40) CHARACTER SET OCTETS)
  RETURNS VARCHAR(40) CHARACTER SET UTF8
AS
  DECLARE i INTEGER = 1;
  DECLARE c VARCHAR(1) CHARACTER SET OCTETS;
  DECLARE r VARCHAR(40) CHARACTER SET OCTETS = '';
BEGIN
  WHILE (i <= OCTET_LENGTH(b)) DO
  BEGIN
    c = SUBSTRING(b FROM i FOR 1);
    IF (ASCII_VAL(c) IN (129, 131, 136, 144, 152)) THEN c = '?';
    r = r || c;
    i = i + 1;
  END
  RETURN CAST(r AS VARCHAR(40) CHARACTER SET WIN1250);
END^

SET TERM ;^

CREATE TABLE customer (
  id INTEGER NOT NULL PRIMARY KEY,
  came_from VARCHAR(20) CHARACTER SET UTF8, /* what wrote the row; the repair does not read it */
  name VARCHAR(40) CHARACTER SET WIN1250   /* meant to hold Windows-1250 */
);
COMMIT;

/* Each row's bytes as its own system wrote them: the engine transliterates
   into WIN1250, DOS852, ISO8859_2 and UTF8 (a UTF-8 client writing into a
   column of no character set); Kamenický, which it lacks, comes from the
   module. The bytes go into the column unchanged (through OCTETS). */
INSERT INTO customer VALUES (1, 'Windows-1250',
  CAST(CAST('Žluťoučký kůň úpěl' AS VARCHAR(40) CHARACTER SET WIN1250) AS VARCHAR(40) CHARACTER SET OCTETS));
INSERT INTO customer VALUES (2, 'CP852 (DOS)',
  CAST(CAST('Dědeček řeže dříví' AS VARCHAR(40) CHARACTER SET DOS852) AS VARCHAR(40) CHARACTER SET OCTETS));
INSERT INTO customer VALUES (3, 'Kamenický (DOS)',
  cs_convert(CAST('Příliš šťastná děvčata' AS VARCHAR(40) CHARACTER SET WIN1250), 4, 5));
INSERT INTO customer VALUES (4, 'ISO 8859-2 (Unix)',
  CAST(CAST('Šťovík, řeřicha a žito' AS VARCHAR(40) CHARACTER SET ISO8859_2) AS VARCHAR(40) CHARACTER SET OCTETS));
INSERT INTO customer VALUES (5, 'UTF-8 (web)',
  CAST(CAST('Žena s dítětem' AS VARCHAR(40) CHARACTER SET UTF8) AS VARCHAR(40) CHARACTER SET OCTETS));
COMMIT;

SET HEADING OFF;
SELECT 'id  came from           cs_detect  stored, as Windows-1250 shows it   repaired' FROM rdb$database;
SELECT RPAD(id, 4) || RPAD(came_from, 20) || RPAD(cs_detect(name), 11)
       || RPAD(read_as_win1250(name), 35)
       || CAST(cs_repair(name) AS VARCHAR(40) CHARACTER SET WIN1250)
FROM customer ORDER BY id;

/* The repair itself: one UPDATE. */
UPDATE customer SET name = cs_repair(name);
COMMIT;
SELECT 'After UPDATE customer SET name = cs_repair(name):' FROM rdb$database;
SELECT RPAD(id, 4) || RPAD(came_from, 20) || RPAD(cs_detect(name), 11) || name
FROM customer ORDER BY id;
