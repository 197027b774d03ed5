/*
 * Values of the full declared length, 32765 bytes (the longest VARCHAR), come
 * back whole, inside the engine and on their way to the client.
 */
SET HEADING OFF;
SELECT 'FAIL ' || label || ': length ' || OCTET_LENGTH(actual)
FROM (
  SELECT 'cs_out' label,
         cs_out(CAST(RPAD('', 32765, x'9E6C759D6F75E86BFD20') AS VARCHAR(32765) CHARACTER SET WIN1250)) actual,
         CAST(RPAD('', 32765, 'zlutoucky ') AS VARCHAR(32765) CHARACTER SET OCTETS) expected
  FROM rdb$database
  UNION ALL SELECT 'cs_upper',
         cs_upper(CAST(RPAD('', 32765, x'9E6C759D6F75E86BFD20') AS VARCHAR(32765) CHARACTER SET WIN1250)),
         CAST(RPAD('', 32765, x'8E4C558D4F55C84BDD20') AS VARCHAR(32765) CHARACTER SET OCTETS)
  FROM rdb$database
  UNION ALL SELECT 'cs_convert 4 6',
         cs_convert(CAST(RPAD('', 32765, x'9E6C759D6F75E86BFD20') AS VARCHAR(32765) CHARACTER SET WIN1250), 4, 6),
         CAST(RPAD('', 32765, x'A76C759C6F759F6BEC20') AS VARCHAR(32765) CHARACTER SET OCTETS)
  FROM rdb$database
  /* A CHAR argument arrives padded with its spaces, all 32765 bytes. */
  UNION ALL SELECT 'cs_out_upper_def 6 on CHAR',
         cs_out_upper_def(CAST(x'A76C759C6F759F6BEC' AS CHAR(32765) CHARACTER SET DOS852), 6),
         CAST(RPAD('ZLUTOUCKY', 32765) AS VARCHAR(32765) CHARACTER SET OCTETS)
  FROM rdb$database
) WHERE NOT same_bytes(actual, expected);

SELECT 'FAIL ' || name || ' on 32765 bytes through PSQL' FROM function_value
WHERE NOT same_bytes(call_by_name(name, CAST(RPAD('', 32765, x'E1') AS VARCHAR(32765) CHARACTER SET OCTETS), 4, 4),
                     CAST(RPAD('', 32765, ASCII_CHAR(expect_byte(name, 225, 4, 4))) AS VARCHAR(32765) CHARACTER SET OCTETS));

/* The client fetches a full-length result (isql stops here if it cannot). */
SELECT 'fetched ' || OCTET_LENGTH(r) FROM (
  SELECT cs_out(CAST(RPAD('', 32765, x'E1') AS VARCHAR(32765))) r FROM rdb$database);
SELECT cs_out(CAST(RPAD('', 32765, x'E1') AS VARCHAR(32765))) FROM rdb$database;
SELECT 'done' FROM rdb$database;
