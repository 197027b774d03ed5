/* SPDX-License-Identifier: MIT */
/*
 * The UDR module declared as a legacy UDF by its plugin entry point: the
 * engine must not find it where legacy UDFs load from, and goes on.
 */
DECLARE EXTERNAL FUNCTION udr_as_udf CSTRING(10) RETURNS CSTRING(10) FREE_IT
  ENTRY_POINT 'firebird_udr_plugin' MODULE_NAME 'libquelvar_udr';
COMMIT;
SET HEADING OFF;
SELECT udr_as_udf('a') FROM rdb$database;
SELECT 'still working: ' || cs_out('a') FROM rdb$database;
COMMIT;
SELECT 'committed' FROM rdb$database;
