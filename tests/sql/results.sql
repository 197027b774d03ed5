/* SPDX-License-Identifier: MIT */
/*
 * Every call's result on the bytes 01..FF, and on text holding 0x00 bytes
 * (first, in the middle, last, and a CHAR(n) padded with them), one line
 * each, for comparing two runs (two declaration scripts, two builds) byte for
 * byte.
 */
SET HEADING OFF;
SELECT name || ' ' || COALESCE(code1, 'NULL') || ' ' || COALESCE(code2, 'NULL') || ' '
       || hex_of(call_by_name(name, all_bytes(), code1, code2))
FROM call_value ORDER BY name, code1 NULLS FIRST, code2 NULLS FIRST;
SELECT name || ' ' || COALESCE(code1, 'NULL') || ' ' || COALESCE(code2, 'NULL') || ' ' || hex_of(v) || ' '
       || hex_of(call_by_name(name, v, code1, code2))
FROM call_value, (
  SELECT CAST(x'00E1E8' AS VARCHAR(12) CHARACTER SET OCTETS) v FROM rdb$database
  UNION ALL SELECT CAST(x'E100E8' AS VARCHAR(12) CHARACTER SET OCTETS) FROM rdb$database
  UNION ALL SELECT CAST(x'E1E800' AS VARCHAR(12) CHARACTER SET OCTETS) FROM rdb$database
  UNION ALL SELECT CAST(x'9E6C759D6F75E86BFD' AS CHAR(12) CHARACTER SET OCTETS) FROM rdb$database)
ORDER BY name, code1 NULLS FIRST, code2 NULLS FIRST, v;
