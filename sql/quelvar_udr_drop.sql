/*
 * Removes the eight functions that quelvar_udr.sql declared. Views,
 * procedures or triggers that still use one must be dropped first.
 *
 *     isql-fb -i quelvar_udr_drop.sql /path/to/database.fdb
 */
DROP FUNCTION cs_convert;
DROP FUNCTION cs_upper_def;
DROP FUNCTION cs_out_upper_def;
DROP FUNCTION cs_out_def;
DROP FUNCTION cs_upper;
DROP FUNCTION cs_out_upper;
DROP FUNCTION cs_out;
DROP FUNCTION cs_detect;
COMMIT;
