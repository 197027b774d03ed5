/* SPDX-License-Identifier: MIT */
/* One byte more than the declared CSTRING(32765), then a call that fits. */
SET HEADING OFF;
SELECT 'unexpected: ' || OCTET_LENGTH(cs_out(CAST(RPAD('', 32766, 'a') AS CHAR(32766))))
FROM rdb$database;
SELECT 'after truncation: ' || CAST(cs_out('ok') AS VARCHAR(2)) FROM rdb$database;
