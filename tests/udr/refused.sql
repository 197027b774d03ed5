/*
 * Declarations the module cannot serve: it refuses each call through the
 * engine's status, and the transaction and the attachment go on.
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
SET HEADING OFF;
SELECT short_result('a') FROM rdb$database;
SELECT utf8_text('a') FROM rdb$database;
SELECT char_text('a') FROM rdb$database;
SELECT smallint_code('a', 4) FROM rdb$database;
SELECT missing_code('a') FROM rdb$database;
SELECT extra_code('a', 4) FROM rdb$database;
SELECT integer_result('a') FROM rdb$database;
SELECT no_arguments() FROM rdb$database;
/* The transaction and the attachment go on. */
SELECT 'still working: ' || cs_out('a') FROM rdb$database;
COMMIT;
SELECT 'committed' FROM rdb$database;
