/* SPDX-License-Identifier: MIT */
/*
 * What the SQL cases share: the values they loop over, an expectation for
 * every function worked out from outside sources, and one dispatcher that
 * calls the declared functions by name. Run after the declaration script and
 * before the INSERTs of sql_letter_oracle (into oracle_letter, created here).
 *
 * The expectations follow the letter rules (first matching column of the
 * source code's letters, every other byte unchanged; ASCII rule outside the
 * letters) over letter bytes from iconv and recode, and the host's
 * upper-casing is the engine's own UPPER in WIN1250.
 */
CREATE EXCEPTION unknown_function 'no such function';

CREATE TABLE oracle_letter (
  code INTEGER NOT NULL,
  col INTEGER NOT NULL,
  b INTEGER NOT NULL,
  PRIMARY KEY (code, col)
);

/* Code arguments worth trying: every code, the edges, and SQL NULL. */
CREATE TABLE code_value (code INTEGER);
INSERT INTO code_value VALUES (NULL);
INSERT INTO code_value VALUES (-2147483648);
INSERT INTO code_value VALUES (-1);
INSERT INTO code_value VALUES (0);
INSERT INTO code_value VALUES (1);
INSERT INTO code_value VALUES (2);
INSERT INTO code_value VALUES (3);
INSERT INTO code_value VALUES (4);
INSERT INTO code_value VALUES (5);
INSERT INTO code_value VALUES (6);
INSERT INTO code_value VALUES (7);
INSERT INTO code_value VALUES (8);
INSERT INTO code_value VALUES (9);
INSERT INTO code_value VALUES (2147483647);

/* The seven functions and how many codes each takes. */
CREATE TABLE function_value (name VARCHAR(20) NOT NULL PRIMARY KEY, arity INTEGER NOT NULL);
INSERT INTO function_value VALUES ('cs_convert', 2);
INSERT INTO function_value VALUES ('cs_upper_def', 1);
INSERT INTO function_value VALUES ('cs_out_upper_def', 1);
INSERT INTO function_value VALUES ('cs_out_def', 1);
INSERT INTO function_value VALUES ('cs_upper', 0);
INSERT INTO function_value VALUES ('cs_out_upper', 0);
INSERT INTO function_value VALUES ('cs_out', 0);

/* Every (function, code, code) call to try; unused codes are NULL. */
CREATE VIEW call_value (name, code1, code2) AS
  SELECT f.name, c1.code, c2.code FROM function_value f, code_value c1, code_value c2
  WHERE f.arity = 2
  UNION ALL
  SELECT f.name, c1.code, NULL FROM function_value f, code_value c1 WHERE f.arity = 1
  UNION ALL
  SELECT f.name, NULL, NULL FROM function_value f WHERE f.arity = 0;
COMMIT;

SET TERM ^;

/* Bytes to hex pairs, for failure messages and the comparable dump. */
CREATE FUNCTION hex_of(b VARCHAR(32765) CHARACTER SET OCTETS)
  RETURNS VARCHAR(32765) CHARACTER SET ASCII
AS
  DECLARE i INTEGER = 1;
  DECLARE v INTEGER;
  DECLARE r VARCHAR(32765) CHARACTER SET ASCII = '';
BEGIN
  IF (b IS NULL) THEN RETURN 'NULL';
  WHILE (i <= OCTET_LENGTH(b)) DO
  BEGIN
    v = ASCII_VAL(SUBSTRING(b FROM i FOR 1));
    r = r || SUBSTRING('0123456789ABCDEF' FROM BIN_SHR(v, 4) + 1 FOR 1)
          || SUBSTRING('0123456789ABCDEF' FROM BIN_AND(v, 15) + 1 FOR 1);
    i = i + 1;
  END
  RETURN r;
END^

/* Calls one of the seven by name; a by-reference INTEGER gets NULL as 0. */
CREATE FUNCTION call_by_name(name VARCHAR(20), s VARCHAR(32765) CHARACTER SET OCTETS,
                             code1 INTEGER, code2 INTEGER)
  RETURNS VARCHAR(32765) CHARACTER SET OCTETS
AS
BEGIN
  IF (name = 'cs_convert') THEN RETURN cs_convert(s, code1, code2);
  IF (name = 'cs_upper_def') THEN RETURN cs_upper_def(s, code1);
  IF (name = 'cs_out_upper_def') THEN RETURN cs_out_upper_def(s, code1);
  IF (name = 'cs_out_def') THEN RETURN cs_out_def(s, code1);
  IF (name = 'cs_upper') THEN RETURN cs_upper(s);
  IF (name = 'cs_out_upper') THEN RETURN cs_out_upper(s);
  IF (name = 'cs_out') THEN RETURN cs_out(s);
  EXCEPTION unknown_function;
END^

/* Equal bytes and equal length: = alone would pad the shorter value. */
CREATE FUNCTION same_bytes(a VARCHAR(32765) CHARACTER SET OCTETS, b VARCHAR(32765) CHARACTER SET OCTETS)
  RETURNS BOOLEAN
AS
BEGIN
  RETURN a IS NOT DISTINCT FROM b AND OCTET_LENGTH(a) IS NOT DISTINCT FROM OCTET_LENGTH(b);
END^

/* SQL NULL reaches the module as 0; 0 and every value outside 1..8 mean 8. */
CREATE FUNCTION plain_or(code INTEGER) RETURNS INTEGER AS
BEGIN
  RETURN IIF(code BETWEEN 1 AND 8, code, 8);
END^

/* The first column of code's letters that holds byte b, or NULL. */
CREATE FUNCTION letter_column(code INTEGER, b INTEGER) RETURNS INTEGER AS
  DECLARE k INTEGER;
BEGIN
  SELECT MIN(col) FROM oracle_letter WHERE code = :code AND b = :b INTO k;
  RETURN k;
END^

CREATE FUNCTION letter_byte(code INTEGER, col INTEGER) RETURNS INTEGER AS
  DECLARE r INTEGER;
BEGIN
  SELECT b FROM oracle_letter WHERE code = :code AND col = :col INTO r;
  RETURN r;
END^

CREATE FUNCTION expect_convert(b INTEGER, source INTEGER, target INTEGER) RETURNS INTEGER AS
  DECLARE k INTEGER;
BEGIN
  source = plain_or(source);
  target = plain_or(target);
  IF (source = 8 OR source = target) THEN RETURN b;
  k = letter_column(source, b);
  RETURN IIF(k IS NULL, b, letter_byte(target, k));
END^

CREATE FUNCTION expect_upper(b INTEGER, code INTEGER) RETURNS INTEGER AS
  DECLARE k INTEGER;
BEGIN
  k = letter_column(plain_or(code), b);
  IF (k IS NULL) THEN RETURN IIF(b BETWEEN 97 AND 122, b - 32, b);
  IF (k >= 16) THEN RETURN b;
  RETURN letter_byte(plain_or(code), k + 16);
END^

/* The host's upper-casing by Windows-1250: the engine's own UPPER. */
CREATE FUNCTION expect_host_upper(b INTEGER) RETURNS INTEGER AS
  DECLARE c VARCHAR(1) CHARACTER SET WIN1250;
  DECLARE u VARCHAR(1) CHARACTER SET OCTETS;
BEGIN
  c = CAST(CAST(ASCII_CHAR(b) AS VARCHAR(1) CHARACTER SET OCTETS) AS VARCHAR(1) CHARACTER SET WIN1250);
  u = UPPER(c);
  /* The engine answers 0x00 for the five bytes Windows-1250 leaves
     undefined (81 83 88 90 98): no letters, so they stay. */
  RETURN IIF(u = x'00', b, ASCII_VAL(u));
END^

CREATE FUNCTION expect_byte(name VARCHAR(20), b INTEGER, code1 INTEGER, code2 INTEGER)
  RETURNS INTEGER
AS
BEGIN
  IF (name = 'cs_convert') THEN RETURN expect_convert(b, code1, code2);
  IF (name = 'cs_upper_def') THEN RETURN expect_upper(b, code1);
  IF (name = 'cs_out_upper_def') THEN RETURN expect_host_upper(expect_convert(b, code1, 8));
  IF (name = 'cs_out_def') THEN RETURN expect_convert(b, code1, 8);
  IF (name = 'cs_upper') THEN RETURN expect_upper(b, 4);
  IF (name = 'cs_out_upper') THEN RETURN expect_host_upper(expect_convert(b, 4, 8));
  IF (name = 'cs_out') THEN RETURN expect_convert(b, 4, 8);
  EXCEPTION unknown_function;
END^

/* The expected result of a whole string, byte by byte. */
CREATE FUNCTION expect_string(name VARCHAR(20), s VARCHAR(32765) CHARACTER SET OCTETS,
                              code1 INTEGER, code2 INTEGER)
  RETURNS VARCHAR(32765) CHARACTER SET OCTETS
AS
  DECLARE i INTEGER = 1;
  DECLARE r VARCHAR(32765) CHARACTER SET OCTETS = '';
BEGIN
  IF (s IS NULL) THEN RETURN NULL;
  WHILE (i <= OCTET_LENGTH(s)) DO
  BEGIN
    r = r || ASCII_CHAR(expect_byte(name, ASCII_VAL(SUBSTRING(s FROM i FOR 1)), code1, code2));
    i = i + 1;
  END
  RETURN r;
END^

/* The bytes 01 to FF in one string. */
CREATE FUNCTION all_bytes RETURNS VARCHAR(255) CHARACTER SET OCTETS AS
  DECLARE i INTEGER = 1;
  DECLARE r VARCHAR(255) CHARACTER SET OCTETS = '';
BEGIN
  WHILE (i <= 255) DO
  BEGIN
    r = r || ASCII_CHAR(i);
    i = i + 1;
  END
  RETURN r;
END^

SET TERM ;^
COMMIT;

/* The longest text the declaration script lets through a function (all
   seven are declared alike): 32765 for CSTRING(32765), n for VARCHAR(n). */
CREATE VIEW declared_length (n) AS
  SELECT COALESCE(a.rdb$field_length, d.rdb$field_length)
  FROM rdb$function_arguments a LEFT JOIN rdb$fields d ON d.rdb$field_name = a.rdb$field_source
  WHERE a.rdb$function_name = 'CS_OUT' AND a.rdb$argument_position = 1;
COMMIT;
