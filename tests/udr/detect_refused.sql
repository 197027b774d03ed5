/*
 * cs_detect under declarations it cannot serve, refused as each is created
 * (under isql's AUTODDL, at the statement), and a value longer than the
 * declared length, refused at the call: each statement fails through the
 * engine's status, nothing of them is declared, and the transaction and
 * the attachment go on (detect_refused.expected).
 */
CREATE FUNCTION detect_utf8 (s VARCHAR(100) CHARACTER SET UTF8) RETURNS INTEGER
  EXTERNAL NAME 'quelvar_udr!cs_detect' ENGINE UDR;
CREATE FUNCTION detect_char (s CHAR(100) CHARACTER SET NONE) RETURNS INTEGER
  EXTERNAL NAME 'quelvar_udr!cs_detect' ENGINE UDR;
CREATE FUNCTION detect_text_result (s VARCHAR(100) CHARACTER SET NONE) RETURNS VARCHAR(100) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_detect' ENGINE UDR;
CREATE FUNCTION detect_smallint (s VARCHAR(100) CHARACTER SET NONE) RETURNS SMALLINT
  EXTERNAL NAME 'quelvar_udr!cs_detect' ENGINE UDR;
CREATE FUNCTION detect_code_too (s VARCHAR(100) CHARACTER SET NONE, code INTEGER) RETURNS INTEGER
  EXTERNAL NAME 'quelvar_udr!cs_detect' ENGINE UDR;
CREATE FUNCTION detect_nothing () RETURNS INTEGER
  EXTERNAL NAME 'quelvar_udr!cs_detect' ENGINE UDR;
COMMIT;
SET HEADING OFF;
SELECT 'declared: ' || TRIM(rdb$function_name) FROM rdb$functions
WHERE rdb$system_flag = 0 AND rdb$function_name NOT STARTING WITH 'CS_' ORDER BY rdb$function_name;
/* One byte more than quelvar_udr.sql declares. */
SELECT cs_detect(CAST(RPAD('', 2001, 'a') AS VARCHAR(2001) CHARACTER SET NONE)) FROM rdb$database;
/* The transaction and the attachment go on. */
SELECT 'still working: ' || cs_detect(x'9a9de17661') FROM rdb$database;
COMMIT;
SELECT 'committed' FROM rdb$database;
