/*
 * Declarations the module cannot serve: the engine sets a function up when
 * the transaction that creates it commits (under isql's AUTODDL, at the
 * statement itself), and the module refuses it there through the engine's
 * status, so that nothing is declared. A commit that fails so leaves the
 * transaction open until ROLLBACK. The attachment goes on.
 */
CREATE FUNCTION short_result (s VARCHAR(100) CHARACTER SET NONE) RETURNS VARCHAR(99) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;
CREATE FUNCTION utf8_text (s VARCHAR(100) CHARACTER SET UTF8) RETURNS VARCHAR(100) CHARACTER SET UTF8
  EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;
CREATE FUNCTION char_text (s CHAR(100) CHARACTER SET NONE) RETURNS VARCHAR(100) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;
CREATE FUNCTION smallint_code (s VARCHAR(100) CHARACTER SET NONE, code SMALLINT)
  RETURNS VARCHAR(100) CHARACTER SET NONE EXTERNAL NAME 'quelvar_udr!cs_out_def' ENGINE UDR;
CREATE FUNCTION missing_code (s VARCHAR(100) CHARACTER SET NONE) RETURNS VARCHAR(100) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_convert' ENGINE UDR;
CREATE FUNCTION extra_code (s VARCHAR(100) CHARACTER SET NONE, code INTEGER)
  RETURNS VARCHAR(100) CHARACTER SET NONE EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;
CREATE FUNCTION integer_result (s VARCHAR(100) CHARACTER SET NONE) RETURNS INTEGER
  EXTERNAL NAME 'quelvar_udr!cs_upper' ENGINE UDR;
CREATE FUNCTION no_arguments () RETURNS VARCHAR(100) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_convert' ENGINE UDR;
CREATE FUNCTION no_such_entry (s VARCHAR(100) CHARACTER SET NONE) RETURNS VARCHAR(100) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_lower' ENGINE UDR;
COMMIT;
/* A declaration changed to another shape is refused too. */
CREATE FUNCTION good_shape (s VARCHAR(100) CHARACTER SET NONE) RETURNS VARCHAR(100) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;
ALTER FUNCTION good_shape (s INTEGER) RETURNS VARCHAR(100) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;
CREATE OR ALTER FUNCTION good_shape (s VARCHAR(100) CHARACTER SET NONE) RETURNS INTEGER
  EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;
SET HEADING OFF;
SELECT 'unchanged: ' || good_shape('a') FROM rdb$database;
/* In a transaction of its own the refusal comes at COMMIT, again at each
   COMMIT, and ROLLBACK leaves nothing behind. */
SET AUTODDL OFF;
CREATE FUNCTION short_result (s VARCHAR(100) CHARACTER SET NONE) RETURNS VARCHAR(99) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;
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
