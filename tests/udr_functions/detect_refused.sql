/* SPDX-License-Identifier: MIT */
/*
 * cs_detect on a value longer than the declared length: the statement fails
 * through the engine's status, and the transaction and the attachment go
 * on (detect_refused.expected). The declarations cs_detect cannot serve are
 * in refused_shapes.sql.
 */
SET HEADING OFF;
/* One byte more than quelvar_udr.sql declares. */
SELECT cs_detect(CAST(RPAD('', 2001, 'a') AS VARCHAR(2001) CHARACTER SET NONE)) FROM rdb$database;
/* The transaction and the attachment go on. */
SELECT 'still working: ' || cs_detect(x'9a9de17661') FROM rdb$database;
COMMIT;
SELECT 'committed' FROM rdb$database;
