/*
 * Every call's result on the bytes 01..FF, one line each, for comparing two
 * runs (two declaration scripts, two builds) byte for byte.
 */
SET HEADING OFF;
SELECT name || ' ' || COALESCE(code1, 'NULL') || ' ' || COALESCE(code2, 'NULL') || ' '
       || hex_of(call_by_name(name, all_bytes(), code1, code2))
FROM call_value ORDER BY name, code1 NULLS FIRST, code2 NULLS FIRST;
