/* SPDX-License-Identifier: MIT */
/*
 * The lines of results.sql, in plain SQL that Firebird 2.5 takes too (no
 * PSQL functions): the seven called by name in a CASE, and the bytes shown as
 * hex by isql itself, which shows OCTETS so. tests/sql/run.sh turns the
 * columns into results.sql's lines; where both run they must agree. Made
 * with the same codes and values as support.sql and results.sql.
 */
SET HEADING OFF;
CREATE VIEW plain_code (code) AS
    SELECT CAST(NULL AS INTEGER) FROM rdb$database
    UNION ALL SELECT -2147483648 FROM rdb$database
    UNION ALL SELECT -1 FROM rdb$database
    UNION ALL SELECT 0 FROM rdb$database
    UNION ALL SELECT 1 FROM rdb$database
    UNION ALL SELECT 2 FROM rdb$database
    UNION ALL SELECT 3 FROM rdb$database
    UNION ALL SELECT 4 FROM rdb$database
    UNION ALL SELECT 5 FROM rdb$database
    UNION ALL SELECT 6 FROM rdb$database
    UNION ALL SELECT 7 FROM rdb$database
    UNION ALL SELECT 8 FROM rdb$database
    UNION ALL SELECT 9 FROM rdb$database
    UNION ALL SELECT 2147483647 FROM rdb$database;
CREATE VIEW plain_call (name, code1, code2) AS
    SELECT CAST('cs_convert' AS VARCHAR(20)), c1.code, c2.code FROM plain_code c1, plain_code c2
    UNION ALL SELECT CAST('cs_upper_def' AS VARCHAR(20)), code, CAST(NULL AS INTEGER) FROM plain_code
    UNION ALL SELECT CAST('cs_out_upper_def' AS VARCHAR(20)), code, CAST(NULL AS INTEGER) FROM plain_code
    UNION ALL SELECT CAST('cs_out_def' AS VARCHAR(20)), code, CAST(NULL AS INTEGER) FROM plain_code
    UNION ALL SELECT CAST('cs_upper' AS VARCHAR(20)), CAST(NULL AS INTEGER), CAST(NULL AS INTEGER) FROM rdb$database
    UNION ALL SELECT CAST('cs_out_upper' AS VARCHAR(20)), CAST(NULL AS INTEGER), CAST(NULL AS INTEGER) FROM rdb$database
    UNION ALL SELECT CAST('cs_out' AS VARCHAR(20)), CAST(NULL AS INTEGER), CAST(NULL AS INTEGER) FROM rdb$database;
COMMIT;
/* Every byte, then the values with NUL bytes, which are shown too. */
CREATE VIEW plain_value (block, v) AS
  SELECT 1, CAST(x'0102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F606162636465666768696A6B6C6D6E6F707172737475767778797A7B7C7D7E7F808182838485868788898A8B8C8D8E8F909192939495969798999A9B9C9D9E9FA0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBFC0C1C2C3C4C5C6C7C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8D9DADBDCDDDEDFE0E1E2E3E4E5E6E7E8E9EAEBECEDEEEFF0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF' AS VARCHAR(255) CHARACTER SET OCTETS) FROM rdb$database
  UNION ALL SELECT 2, CAST(x'00E1E8' AS VARCHAR(12) CHARACTER SET OCTETS) FROM rdb$database
  UNION ALL SELECT 2, CAST(x'E100E8' AS VARCHAR(12) CHARACTER SET OCTETS) FROM rdb$database
  UNION ALL SELECT 2, CAST(x'E1E800' AS VARCHAR(12) CHARACTER SET OCTETS) FROM rdb$database
  /* results.sql's CHAR(12), padded: 2.5 drops the padding in a union. */
  UNION ALL SELECT 2, CAST(x'9E6C759D6F75E86BFD000000' AS VARCHAR(12) CHARACTER SET OCTETS) FROM rdb$database;
COMMIT;
SELECT name, COALESCE(CAST(code1 AS VARCHAR(11)), 'NULL'), COALESCE(CAST(code2 AS VARCHAR(11)), 'NULL'),
       IIF(block = 1, CAST('' AS VARCHAR(12) CHARACTER SET OCTETS), v),
       CAST(CASE name
         WHEN 'cs_convert' THEN cs_convert(v, code1, code2)
         WHEN 'cs_upper_def' THEN cs_upper_def(v, code1)
         WHEN 'cs_out_upper_def' THEN cs_out_upper_def(v, code1)
         WHEN 'cs_out_def' THEN cs_out_def(v, code1)
         WHEN 'cs_upper' THEN cs_upper(v)
         WHEN 'cs_out_upper' THEN cs_out_upper(v)
         WHEN 'cs_out' THEN cs_out(v)
       END AS VARCHAR(255) CHARACTER SET OCTETS)
FROM plain_call, plain_value
ORDER BY block, name, code1 NULLS FIRST, code2 NULLS FIRST, v;
