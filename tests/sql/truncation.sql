/* One byte more than the declared CSTRING(32767), then a call that fits. */
SET HEADING OFF;
SELECT 'unexpected: ' || OCTET_LENGTH(cs_out(CAST(RPAD('', 20000, 'a') AS BLOB SUB_TYPE TEXT)
                                             || RPAD('', 12768, 'a')))
FROM rdb$database;
SELECT 'after truncation: ' || CAST(cs_out('ok') AS VARCHAR(2)) FROM rdb$database;
