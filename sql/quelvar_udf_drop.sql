/*
 * Removes the seven functions that quelvar_udf.sql declared, all of them or
 * none:
 *
 *     isql-fb -b -i quelvar_udf_drop.sql /path/to/database.fdb
 *
 * Views, procedures, triggers, PSQL functions, packages, computed columns,
 * CHECK constraints and expression indexes that still use one of them must
 * be dropped or changed first. The script looks for them before it drops
 * anything and, if there are any, stops with an error that names each of
 * them and the function it uses. Everything happens in one transaction, so
 * a failure (also the engine's own dependency check at the commit) leaves
 * every function declared. On Firebird 6 it looks in the current schema,
 * where quelvar_udf.sql declares the functions.
 */
SET BAIL ON;
SET AUTODDL OFF;

/* What the check raises; dropped again before the commit. */
CREATE EXCEPTION quelvar_drop_refused 'quelvar_udf_drop.sql: nothing was dropped';

SET TERM ^;
EXECUTE BLOCK AS
  DECLARE has_schemas SMALLINT;
  DECLARE query VARCHAR(4000);
  DECLARE what VARCHAR(300);
  DECLARE dependents VARCHAR(1000) = '';
  DECLARE dependent_count INTEGER = 0;
  DECLARE listed INTEGER = 0;
BEGIN
  /* Firebird 6 keeps dependencies per schema: the columns exist only there. */
  SELECT COUNT(*) FROM rdb$relation_fields
    WHERE rdb$relation_name = 'RDB$DEPENDENCIES' AND rdb$field_name = 'RDB$DEPENDED_ON_SCHEMA_NAME'
    INTO has_schemas;
  query = 'SELECT DISTINCT TRIM(CASE d.rdb$dependent_type'
    || ' WHEN 1 THEN ''view '' || TRIM(d.rdb$dependent_name)'
    || ' WHEN 2 THEN COALESCE((SELECT FIRST 1 ''CHECK constraint '' || TRIM(c.rdb$constraint_name) || '' of table '''
    || '   || TRIM(r.rdb$relation_name) FROM rdb$check_constraints c JOIN rdb$relation_constraints r'
    || '   ON r.rdb$constraint_name = c.rdb$constraint_name WHERE c.rdb$trigger_name = d.rdb$dependent_name),'
    || '   ''trigger '' || TRIM(d.rdb$dependent_name))'
    || ' WHEN 3 THEN COALESCE((SELECT FIRST 1 IIF(v.rdb$view_blr IS NULL,'
    || '   ''computed column '' || TRIM(f.rdb$field_name) || '' of table '' || TRIM(f.rdb$relation_name),'
    || '   ''column '' || TRIM(f.rdb$field_name) || '' of view '' || TRIM(f.rdb$relation_name))'
    || '   FROM rdb$relation_fields f JOIN rdb$relations v'
    || '   ON v.rdb$relation_name = f.rdb$relation_name WHERE f.rdb$field_source = d.rdb$dependent_name),'
    || '   ''computed field '' || TRIM(d.rdb$dependent_name))'
    || ' WHEN 4 THEN ''CHECK of domain '' || TRIM(d.rdb$dependent_name)'
    || ' WHEN 5 THEN ''procedure '' || TRIM(d.rdb$dependent_name)'
    || ' WHEN 6 THEN ''index '' || TRIM(d.rdb$dependent_name) || COALESCE((SELECT FIRST 1 '' of table '''
    || '   || TRIM(i.rdb$relation_name) FROM rdb$indices i WHERE i.rdb$index_name = d.rdb$dependent_name), '''')'
    || ' WHEN 15 THEN ''function '' || TRIM(d.rdb$dependent_name)'
    || ' WHEN 18 THEN ''package '' || TRIM(d.rdb$dependent_name)'
    || ' WHEN 19 THEN ''package body '' || TRIM(d.rdb$dependent_name)'
    || ' ELSE ''object '' || TRIM(d.rdb$dependent_name) || '' of type '' || d.rdb$dependent_type END)'
    || IIF(has_schemas > 0, ' || '' in schema '' || TRIM(d.rdb$dependent_schema_name)', '')
    || ' || '' uses '' || LOWER(TRIM(d.rdb$depended_on_name))'
    || ' FROM rdb$dependencies d WHERE d.rdb$depended_on_type = 15 AND d.rdb$package_name IS NULL'
    || ' AND d.rdb$depended_on_name IN (''CS_CONVERT'', ''CS_UPPER_DEF'', ''CS_OUT_UPPER_DEF'', ''CS_OUT_DEF'','
    || ' ''CS_UPPER'', ''CS_OUT_UPPER'', ''CS_OUT'')'
    || IIF(has_schemas > 0, ' AND d.rdb$depended_on_schema_name = CURRENT_SCHEMA', '')
    || ' ORDER BY 1';
  FOR EXECUTE STATEMENT query INTO what DO
  BEGIN
    dependent_count = dependent_count + 1;
    IF (CHAR_LENGTH(dependents) + CHAR_LENGTH(what) < 700) THEN
    BEGIN
      IF (dependents <> '') THEN dependents = dependents || '; ';
      dependents = dependents || what;
      listed = listed + 1;
    END
  END
  IF (dependent_count > listed) THEN
    dependents = dependents || '; and ' || (dependent_count - listed) || ' more (RDB$DEPENDENCIES lists them)';
  IF (dependent_count > 0) THEN
    EXCEPTION quelvar_drop_refused 'quelvar_udf_drop.sql: nothing was dropped: drop or change first what '
      || 'still uses the functions: ' || dependents;
END^
SET TERM ;^

DROP EXTERNAL FUNCTION cs_convert;
DROP EXTERNAL FUNCTION cs_upper_def;
DROP EXTERNAL FUNCTION cs_out_upper_def;
DROP EXTERNAL FUNCTION cs_out_def;
DROP EXTERNAL FUNCTION cs_upper;
DROP EXTERNAL FUNCTION cs_out_upper;
DROP EXTERNAL FUNCTION cs_out;
DROP EXCEPTION quelvar_drop_refused;
COMMIT;
