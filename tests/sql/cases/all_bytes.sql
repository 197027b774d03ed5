/* SPDX-License-Identifier: MIT */
/*
 * The bytes 01 to FF in one string through every function with every code
 * worth trying (1 to 8, the edges, SQL NULL), against the expectation built
 * from iconv's and recode's code pages and the engine's UPPER.
 */
SET HEADING OFF;
SET TERM ^;
EXECUTE BLOCK RETURNS (failure VARCHAR(200))
AS
  DECLARE name VARCHAR(20);
  DECLARE code1 INTEGER;
  DECLARE code2 INTEGER;
  DECLARE input VARCHAR(255) CHARACTER SET OCTETS;
  DECLARE actual VARCHAR(255) CHARACTER SET OCTETS;
  DECLARE expected VARCHAR(255) CHARACTER SET OCTETS;
  DECLARE i INTEGER;
BEGIN
  input = all_bytes();
  FOR SELECT name, code1, code2 FROM call_value INTO name, code1, code2 DO
  BEGIN
    actual = call_by_name(name, input, code1, code2);
    expected = expect_string(name, input, code1, code2);
    IF (NOT same_bytes(actual, expected)) THEN
    BEGIN
      i = 1;
      WHILE (i < 255 AND SUBSTRING(actual FROM i FOR 1) = SUBSTRING(expected FROM i FOR 1)) DO
        i = i + 1;
      failure = 'FAIL ' || name || '(01..FF, ' || COALESCE(code1, 'NULL') || ', '
             || COALESCE(code2, 'NULL') || '): length ' || OCTET_LENGTH(actual)
             || ', byte ' || hex_of(ASCII_CHAR(i)) || ' gives ' || hex_of(SUBSTRING(actual FROM i FOR 1))
             || ', expected ' || hex_of(SUBSTRING(expected FROM i FOR 1));
      SUSPEND;
    END
  END
END^
SET TERM ;^
SELECT 'done' FROM rdb$database;
