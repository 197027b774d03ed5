/* SPDX-License-Identifier: MIT */
/*
 * Declarations the functions cannot serve. The engine sets a function up
 * when the transaction that creates or alters it commits (under isql's
 * AUTODDL, at the statement itself), and the module refuses each of these
 * there through the engine's status, so that nothing of them is declared
 * (refused.sql goes on from here). refused_shapes.expected is what
 * Firebird printed; the test host (tests/udr_host) prints the same for the
 * built module.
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
/* Shapes that fit, on the edge of the refused ones: accepted. */
CREATE FUNCTION good_shape (s VARCHAR(100) CHARACTER SET NONE) RETURNS VARCHAR(100) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;
CREATE FUNCTION octets_longer_result (s VARCHAR(100) CHARACTER SET OCTETS, code INTEGER)
  RETURNS VARCHAR(101) CHARACTER SET OCTETS EXTERNAL NAME 'quelvar_udr!cs_upper_def' ENGINE UDR;
CREATE FUNCTION detect_octets (s VARCHAR(1) CHARACTER SET OCTETS) RETURNS INTEGER
  EXTERNAL NAME 'quelvar_udr!cs_detect' ENGINE UDR;
/* A declaration changed to another shape is refused too, and stays as it was. */
ALTER FUNCTION good_shape (s INTEGER) RETURNS VARCHAR(100) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;
CREATE OR ALTER FUNCTION good_shape (s VARCHAR(100) CHARACTER SET NONE) RETURNS INTEGER
  EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;
RECREATE FUNCTION good_shape (s VARCHAR(100) CHARACTER SET NONE) RETURNS VARCHAR(100) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_convert' ENGINE UDR;
