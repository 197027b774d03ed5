/* SPDX-License-Identifier: MIT */
/*
 * A CHAR longer than the declaration (CHAR(32767), the longest) passes when
 * its value, less the trailing blanks, fits the declared length: the engine
 * trims the blanks. One byte more fails (truncation.sql).
 */
SET HEADING OFF;
SELECT 'FAIL cs_out on CHAR(32767) holding ' || n || ' bytes: ' || OCTET_LENGTH(r) || ' bytes back'
FROM (
  SELECT n, cs_out(CAST(RPAD(_OCTETS '', n, x'9E6C759D6F75E86BFD20') AS CHAR(32767) CHARACTER SET WIN1250)) r
  FROM declared_length)
WHERE NOT same_bytes(r, RPAD(_OCTETS '', n, _OCTETS 'zlutoucky '));
SELECT 'done' FROM rdb$database;
