/*
 * Moves a database from the legacy declarations of quelvar_udf.sql to the
 * UDR functions of quelvar_udr.sql, under the same names. Each function is
 * altered in place, so the views, procedures, triggers and PSQL functions
 * that use it stay valid and call the UDR from then on; nothing that depends
 * on the functions has to be dropped or recreated. Afterwards the database
 * looks exactly as if quelvar_udr.sql had declared the functions.
 *
 *     isql-fb -i quelvar_udf_to_udr.sql /path/to/database.fdb
 *
 * Firebird 3 accepts ALTER FUNCTION ... ENGINE UDR on a function declared
 * with DECLARE EXTERNAL FUNCTION (Firebird's own upgrade script for its
 * withdrawn UDF libraries does the same). Install libquelvar_udr.so where
 * the engine finds UDR modules first: an ALTER fails when the engine cannot
 * load the module, and the script then stops with nothing changed, since all
 * seven are altered in one transaction. Connect as the database owner or
 * SYSDBA, ideally with no other attachment open, so that every attachment
 * sees the new functions at once.
 *
 * The UDR functions take strings up to VARCHAR(2000) (quelvar_udr.sql says
 * why); if the database calls the functions on longer values, raise n here
 * and in quelvar_udr.sql alike before running it.
 *
 * There is no way back in place: a legacy declaration can only be made anew
 * with DECLARE EXTERNAL FUNCTION, after dropping what uses the function.
 * Take a backup (gbak) first if you may want the legacy functions again.
 */
SET BAIL ON;
SET AUTODDL OFF;

ALTER FUNCTION cs_convert (s VARCHAR(2000) CHARACTER SET NONE, source_code INTEGER, target_code INTEGER)
  RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_convert' ENGINE UDR;

ALTER FUNCTION cs_upper_def (s VARCHAR(2000) CHARACTER SET NONE, code INTEGER)
  RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_upper_def' ENGINE UDR;

ALTER FUNCTION cs_out_upper_def (s VARCHAR(2000) CHARACTER SET NONE, code INTEGER)
  RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out_upper_def' ENGINE UDR;

ALTER FUNCTION cs_out_def (s VARCHAR(2000) CHARACTER SET NONE, code INTEGER)
  RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out_def' ENGINE UDR;

ALTER FUNCTION cs_upper (s VARCHAR(2000) CHARACTER SET NONE)
  RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_upper' ENGINE UDR;

ALTER FUNCTION cs_out_upper (s VARCHAR(2000) CHARACTER SET NONE)
  RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out_upper' ENGINE UDR;

ALTER FUNCTION cs_out (s VARCHAR(2000) CHARACTER SET NONE)
  RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;

/* ---- cs_detect ------------------------------------------------------- */
/* The UDR module's eighth function, which the legacy module lacks, made in
   the same transaction, so that the database ends as quelvar_udr.sql leaves
   one. */
CREATE FUNCTION cs_detect (s VARCHAR(2000) CHARACTER SET NONE)
  RETURNS INTEGER
  EXTERNAL NAME 'quelvar_udr!cs_detect' ENGINE UDR;
/* ---- end of cs_detect ------------------------------------------------ */

COMMIT;
