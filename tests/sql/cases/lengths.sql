/* SPDX-License-Identifier: MIT */
/*
 * Values of the full declared length (declared_length: 32765 bytes, the
 * longest VARCHAR, for the legacy script) come back whole, inside the engine
 * and on their way to the client. One check a statement: two such values
 * fill a record.
 */
SET HEADING OFF;
SELECT 'FAIL cs_out on ' || n || ' bytes' FROM declared_length
WHERE NOT same_bytes(
  cs_out(CAST(RPAD(_OCTETS '', n, x'9E6C759D6F75E86BFD20') AS VARCHAR(32765) CHARACTER SET WIN1250)),
  RPAD(_OCTETS '', n, _OCTETS 'zlutoucky '));
SELECT 'FAIL cs_upper on ' || n || ' bytes' FROM declared_length
WHERE NOT same_bytes(
  cs_upper(CAST(RPAD(_OCTETS '', n, x'9E6C759D6F75E86BFD20') AS VARCHAR(32765) CHARACTER SET WIN1250)),
  RPAD(_OCTETS '', n, x'8E4C558D4F55C84BDD20'));
SELECT 'FAIL cs_convert 4 6 on ' || n || ' bytes' FROM declared_length
WHERE NOT same_bytes(
  cs_convert(CAST(RPAD(_OCTETS '', n, x'9E6C759D6F75E86BFD20') AS VARCHAR(32765) CHARACTER SET WIN1250), 4, 6),
  RPAD(_OCTETS '', n, x'A76C759C6F759F6BEC20'));

/* A CHAR argument arrives padded with its spaces, all n bytes. CHAR(n)
   needs n written out, hence the dynamic statement. */
SET TERM ^;
EXECUTE BLOCK RETURNS (failure VARCHAR(60)) AS
  DECLARE n INTEGER;
  DECLARE same BOOLEAN;
BEGIN
  SELECT n FROM declared_length INTO :n;
  EXECUTE STATEMENT
    'SELECT same_bytes(cs_out_upper_def(CAST(x''A76C759C6F759F6BEC'' AS CHAR(' || n || ') CHARACTER SET DOS852), 6), '
    || 'RPAD(_OCTETS ''ZLUTOUCKY'', ' || n || ', _OCTETS '' '')) FROM rdb$database' INTO :same;
  IF (NOT same) THEN BEGIN
    failure = 'FAIL cs_out_upper_def 6 on CHAR(' || n || ')';
    SUSPEND;
  END
END^
SET TERM ;^

SELECT 'FAIL ' || name || ' on ' || n || ' bytes through PSQL' FROM function_value, declared_length
WHERE NOT same_bytes(call_by_name(name, RPAD(_OCTETS '', n, x'E1'), 4, 4),
                     RPAD(_OCTETS '', n, ASCII_CHAR(expect_byte(name, 225, 4, 4))));

/* The client fetches a full-length result (isql stops here if it cannot). */
SELECT 'fetched ' || OCTET_LENGTH(r) FROM (
  SELECT cs_out(RPAD(_OCTETS '', n, _OCTETS 'a')) r FROM declared_length);
SELECT cs_out(RPAD(_OCTETS '', n, _OCTETS 'a')) FROM declared_length;
SELECT 'done' FROM rdb$database;
