/* SPDX-License-Identifier: MIT */
/*
 * NULL gives NULL and '' gives '' (not NULL) for every function with every
 * code worth trying, through parameters and straight from a column.
 */
CREATE TABLE edge_text (id INTEGER NOT NULL PRIMARY KEY, s VARCHAR(10) CHARACTER SET WIN1250);
INSERT INTO edge_text VALUES (1, NULL);
INSERT INTO edge_text VALUES (2, '');
COMMIT;

SET HEADING OFF;
SELECT 'FAIL ' || name || '(NULL, ' || COALESCE(code1, 'NULL') || ', ' || COALESCE(code2, 'NULL')
       || ') is not NULL'
FROM call_value WHERE call_by_name(name, NULL, code1, code2) IS NOT NULL;
SELECT 'FAIL ' || name || '('''', ' || COALESCE(code1, 'NULL') || ', ' || COALESCE(code2, 'NULL')
       || ') = ' || hex_of(call_by_name(name, '', code1, code2))
FROM call_value WHERE NOT same_bytes(call_by_name(name, '', code1, code2), '');

SELECT 'FAIL column ' || label || ' on ' || COALESCE(hex_of(s), 'NULL') || ' gives ' || hex_of(actual)
FROM (
  SELECT s, 'cs_convert' label, cs_convert(s, 4, 6) actual FROM edge_text
  UNION ALL SELECT s, 'cs_convert 0 NULL', cs_convert(s, 0, NULL) FROM edge_text
  UNION ALL SELECT s, 'cs_upper_def', cs_upper_def(s, 4) FROM edge_text
  UNION ALL SELECT s, 'cs_upper_def NULL', cs_upper_def(s, NULL) FROM edge_text
  UNION ALL SELECT s, 'cs_out_upper_def', cs_out_upper_def(s, 9) FROM edge_text
  UNION ALL SELECT s, 'cs_out_def', cs_out_def(s, 6) FROM edge_text
  UNION ALL SELECT s, 'cs_upper', cs_upper(s) FROM edge_text
  UNION ALL SELECT s, 'cs_out_upper', cs_out_upper(s) FROM edge_text
  UNION ALL SELECT s, 'cs_out', cs_out(s) FROM edge_text
) WHERE NOT same_bytes(actual, s);
SELECT 'FAIL literal NULL' FROM rdb$database
WHERE cs_out(NULL) IS NOT NULL OR cs_upper(NULL) IS NOT NULL OR cs_out_upper(NULL) IS NOT NULL
   OR cs_out_def(NULL, 4) IS NOT NULL OR cs_upper_def(NULL, 0) IS NOT NULL
   OR cs_out_upper_def(NULL, NULL) IS NOT NULL OR cs_convert(NULL, 9, 4) IS NOT NULL;
SELECT 'done' FROM rdb$database;
