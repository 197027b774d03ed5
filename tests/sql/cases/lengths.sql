/*
 * Values of the full declared length, 32767 bytes (only CHAR reaches it; a
 * VARCHAR stops at 32765), and of the longest VARCHAR, come back whole.
 */
SET HEADING OFF;
SELECT 'FAIL ' || label || ': length ' || OCTET_LENGTH(actual)
FROM (
  SELECT 'cs_out 32767' label,
         cs_out(CAST(RPAD('', 32767, x'9E6C759D6F75E86BFD20') AS CHAR(32767) CHARACTER SET WIN1250)) actual,
         CAST(RPAD('', 32767, 'zlutoucky ') AS CHAR(32767) CHARACTER SET OCTETS) expected
  FROM rdb$database
  UNION ALL SELECT 'cs_upper 32767',
         cs_upper(CAST(RPAD('', 32767, x'9E6C759D6F75E86BFD20') AS CHAR(32767) CHARACTER SET WIN1250)),
         CAST(RPAD('', 32767, x'8E4C558D4F55C84BDD20') AS CHAR(32767) CHARACTER SET OCTETS)
  FROM rdb$database
  UNION ALL SELECT 'cs_convert 4 6 32767',
         cs_convert(CAST(RPAD('', 32767, x'9E6C759D6F75E86BFD20') AS CHAR(32767) CHARACTER SET WIN1250), 4, 6),
         CAST(RPAD('', 32767, x'A76C759C6F759F6BEC20') AS CHAR(32767) CHARACTER SET OCTETS)
  FROM rdb$database
  UNION ALL SELECT 'cs_out_upper_def 6 32767',
         cs_out_upper_def(CAST(RPAD('', 32767, x'A76C759C6F759F6BEC20') AS CHAR(32767) CHARACTER SET DOS852), 6),
         CAST(RPAD('', 32767, 'ZLUTOUCKY ') AS CHAR(32767) CHARACTER SET OCTETS)
  FROM rdb$database
) WHERE OCTET_LENGTH(actual) <> 32767
     OR CAST(actual AS CHAR(32767) CHARACTER SET OCTETS) <> expected
     /* '=' pads, so a result short by trailing spaces would pass it: look at the last byte. */
     OR SUBSTRING(actual FROM 32767 FOR 1) IS DISTINCT FROM SUBSTRING(expected FROM 32767 FOR 1);

SELECT 'FAIL ' || name || ' on 32765 bytes' FROM function_value
WHERE NOT same_bytes(call_by_name(name, CAST(RPAD('', 32765, x'E1') AS VARCHAR(32765) CHARACTER SET OCTETS), 4, 4),
                     CAST(RPAD('', 32765, ASCII_CHAR(expect_byte(name, 225, 4, 4))) AS VARCHAR(32765) CHARACTER SET OCTETS));
SELECT 'done' FROM rdb$database;
