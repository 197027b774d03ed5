/* SPDX-License-Identifier: MIT */
/*
 * After refused_shapes.sql: only the shapes that fit are declared, the one
 * altered keeps its first declaration, and the attachment goes on. In a
 * transaction of its own a refusal comes at COMMIT (on Firebird 6.0 at the
 * statement already), again at each COMMIT
 * (the transaction stays open), and ROLLBACK leaves nothing behind.
 */
SET HEADING OFF;
SELECT 'unchanged: ' || good_shape('a') FROM rdb$database;
SET AUTODDL OFF;
CREATE FUNCTION short_result (s VARCHAR(100) CHARACTER SET NONE) RETURNS VARCHAR(99) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;
SELECT 'not yet refused, in its own transaction' FROM rdb$database;
COMMIT;
COMMIT;
ROLLBACK;
SET AUTODDL ON;
SELECT 'declared: ' || TRIM(rdb$function_name) FROM rdb$functions
WHERE rdb$system_flag = 0 AND rdb$function_name NOT STARTING WITH 'CS_' ORDER BY rdb$function_name;
/* The transaction and the attachment go on. */
SELECT 'still working: ' || cs_out('a') FROM rdb$database;
COMMIT;
SELECT 'committed' FROM rdb$database;
