/*
 * Removes the seven functions that quelvar_udf.sql declared. Views,
 * procedures or triggers that still use one must be dropped first.
 *
 *     isql-fb -i quelvar_udf_drop.sql /path/to/database.fdb
 */
DROP EXTERNAL FUNCTION cs_convert;
DROP EXTERNAL FUNCTION cs_upper_def;
DROP EXTERNAL FUNCTION cs_out_upper_def;
DROP EXTERNAL FUNCTION cs_out_def;
DROP EXTERNAL FUNCTION cs_upper;
DROP EXTERNAL FUNCTION cs_out_upper;
DROP EXTERNAL FUNCTION cs_out;
COMMIT;
