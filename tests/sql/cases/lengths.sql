/*
 * Values of the full declared length, 32765 bytes (the longest VARCHAR), come
 * back whole, inside the engine and on their way to the client. One check a
 * statement: two such values fill a record.
 */
SET HEADING OFF;
SELECT 'FAIL cs_out on 32765 bytes' FROM rdb$database
WHERE NOT same_bytes(
  cs_out(CAST(RPAD(_OCTETS '', 32765, x'9E6C759D6F75E86BFD20') AS VARCHAR(32765) CHARACTER SET WIN1250)),
  RPAD(_OCTETS '', 32765, _OCTETS 'zlutoucky '));
SELECT 'FAIL cs_upper on 32765 bytes' FROM rdb$database
WHERE NOT same_bytes(
  cs_upper(CAST(RPAD(_OCTETS '', 32765, x'9E6C759D6F75E86BFD20') AS VARCHAR(32765) CHARACTER SET WIN1250)),
  RPAD(_OCTETS '', 32765, x'8E4C558D4F55C84BDD20'));
SELECT 'FAIL cs_convert 4 6 on 32765 bytes' FROM rdb$database
WHERE NOT same_bytes(
  cs_convert(CAST(RPAD(_OCTETS '', 32765, x'9E6C759D6F75E86BFD20') AS VARCHAR(32765) CHARACTER SET WIN1250), 4, 6),
  RPAD(_OCTETS '', 32765, x'A76C759C6F759F6BEC20'));
/* A CHAR argument arrives padded with its spaces, all 32765 bytes. */
SELECT 'FAIL cs_out_upper_def 6 on CHAR(32765)' FROM rdb$database
WHERE NOT same_bytes(
  cs_out_upper_def(CAST(x'A76C759C6F759F6BEC' AS CHAR(32765) CHARACTER SET DOS852), 6),
  RPAD(_OCTETS 'ZLUTOUCKY', 32765, _OCTETS ' '));

SELECT 'FAIL ' || name || ' on 32765 bytes through PSQL' FROM function_value
WHERE NOT same_bytes(call_by_name(name, RPAD(_OCTETS '', 32765, x'E1'), 4, 4),
                     RPAD(_OCTETS '', 32765, ASCII_CHAR(expect_byte(name, 225, 4, 4))));

/* The client fetches a full-length result (isql stops here if it cannot). */
SELECT 'fetched ' || OCTET_LENGTH(r) FROM (
  SELECT cs_out(RPAD(_OCTETS '', 32765, _OCTETS 'a')) r FROM rdb$database);
SELECT cs_out(RPAD(_OCTETS '', 32765, _OCTETS 'a')) FROM rdb$database;
SELECT 'done' FROM rdb$database;
