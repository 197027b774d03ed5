/* SPDX-License-Identifier: MIT */
/*
 * cs_decide, cs_repair_mix and their memo twins in SQL, run under SET NAMES
 * UTF8 after quelvar_udr.sql; the output is compared with
 * decide_cases.expected (decide_cases.sed drops the engine's "At function"
 * lines, which name the function as each version spells it).
 */
SET LIST ON;

/* Rows of Czech names and sentences in every stored form: the engine's own
   transliteration into WIN1250, DOS852 and ISO8859_2 and UTF-8 bytes
   through a UTF8 cast, Kamenický and codes 1 and 2 by cs_convert; and
   ASCII, '', NULL and values with a NUL byte. s holds the stored bytes, m
   the same as a memo, w the Windows-1250 text. */
CREATE TABLE forms (id INTEGER NOT NULL PRIMARY KEY, w VARCHAR(100) CHARACTER SET WIN1250);
CREATE TABLE mixed (id INTEGER NOT NULL, form VARCHAR(10) NOT NULL, s VARCHAR(300) CHARACTER SET NONE,
                    m BLOB SUB_TYPE TEXT CHARACTER SET NONE, w VARCHAR(100) CHARACTER SET WIN1250,
                    PRIMARY KEY (id, form));
CREATE TABLE engine_forms (d VARCHAR(100) CHARACTER SET DOS852, i VARCHAR(100) CHARACTER SET ISO8859_2);
COMMIT;
INSERT INTO forms VALUES (1, 'Příliš žluťoučký kůň úpěl ďábelské ódy');
INSERT INTO forms VALUES (2, 'Síla');
INSERT INTO forms VALUES (3, 'Ústí');
INSERT INTO forms VALUES (4, 'Zlín');
INSERT INTO forms VALUES (5, 'čaj');
INSERT INTO forms VALUES (6, 'bohatý');
INSERT INTO forms VALUES (7, 'Dvořák');
INSERT INTO forms VALUES (8, 'Vsetín');
INSERT INTO forms VALUES (9, 'Kolín');
INSERT INTO forms VALUES (10, 'Muže a ženy, Plzeň');
INSERT INTO forms VALUES (11, 'Šťastné a veselé Vánoce');
INSERT INTO forms VALUES (12, 'Brno');
INSERT INTO forms VALUES (13, '');
INSERT INTO mixed SELECT id, 'win1250', w, NULL, w FROM forms;
INSERT INTO mixed SELECT id, 'utf8', CAST(CAST(CAST(w AS VARCHAR(100) CHARACTER SET UTF8) AS VARCHAR(300) CHARACTER SET OCTETS)
  AS VARCHAR(300) CHARACTER SET NONE), NULL, w FROM forms;
INSERT INTO mixed SELECT id, 'code 5', cs_convert(w, 4, 5), NULL, w FROM forms;
INSERT INTO mixed SELECT id, 'code 2', cs_convert(w, 4, 2), NULL, w FROM forms;
INSERT INTO mixed SELECT id, 'code 1', cs_convert(w, 4, 1), NULL, w FROM forms WHERE cs_convert(cs_convert(w, 4, 1), 1, 4) = w;
INSERT INTO engine_forms SELECT w, w FROM forms;
INSERT INTO mixed SELECT f.id, 'dos852', CAST(CAST(e.d AS VARCHAR(100) CHARACTER SET OCTETS) AS VARCHAR(300) CHARACTER SET NONE),
  NULL, f.w FROM forms f JOIN engine_forms e ON CAST(e.d AS VARCHAR(100) CHARACTER SET WIN1250) = f.w;
INSERT INTO mixed SELECT f.id, 'iso8859_2', CAST(CAST(e.i AS VARCHAR(100) CHARACTER SET OCTETS) AS VARCHAR(300) CHARACTER SET NONE),
  NULL, f.w FROM forms f JOIN engine_forms e ON CAST(e.i AS VARCHAR(100) CHARACTER SET WIN1250) = f.w;
INSERT INTO mixed VALUES (100, 'nul', x'44766ff8e16b00' || cs_convert(x'44766ff8e16b', 4, 6), NULL, NULL);
INSERT INTO mixed VALUES (101, 'nul', cs_convert(x'44766ff8e16b', 4, 6) || x'00', NULL, NULL);
INSERT INTO mixed VALUES (102, 'null', NULL, NULL, NULL);
UPDATE mixed SET m = s;
COMMIT;
SELECT COUNT(*) AS mixed_rows FROM mixed;

/* The mixes the checks below decide by: none, every form as common as the
   commonest (0), a CP852 column (4 and 6 seen, 4 eight half bits rarer), a
   Windows-1250 column, the highest mix there is. */
CREATE TABLE mixes (mix INTEGER);
COMMIT;
INSERT INTO mixes VALUES (NULL);
INSERT INTO mixes VALUES (0);
INSERT INTO mixes VALUES (268431608);
INSERT INTO mixes VALUES (268433648);
INSERT INTO mixes VALUES (268435455);
COMMIT;

/* NULL gives NULL, whatever the mix. */
SELECT cs_decide(NULL, NULL) AS decide_null, cs_decide(NULL, 0) AS decide_null_mix_0,
       cs_decide(NULL, -1) AS decide_null_bad_mix, cs_repair_mix(NULL, NULL) AS repair_mix_null,
       cs_decide_blob(NULL, 0) AS decide_blob_null, cs_repair_mix_blob(NULL, NULL) AS repair_mix_blob_null
FROM rdb$database;

/* The codes: ASCII and '' 8, CP852 6, UTF-8 10; a NUL byte 0, and the
   value is left whole. */
SELECT cs_decide('Dobry den', NULL) AS ascii, cs_decide('', NULL) AS empty_text,
       cs_decide(x'A76C759C6F759F6BEC', NULL) AS zlutoucky_in_cp852,
       cs_decide(x'C5BE6C75C5A56F75C48D6BC3BD', NULL) AS zlutoucky_in_utf_8,
       cs_decide(x'A76C759C6F759F6BEC00', NULL) AS with_a_nul,
       IIF(CAST(cs_repair_mix(x'A76C759C6F759F6BEC00', 268431608) AS VARCHAR(20) CHARACTER SET OCTETS)
           = x'A76C759C6F759F6BEC00', 'yes', 'no') AS nul_left_whole
FROM rdb$database;

/* A mix out of range is refused, naming the range; 0 and 268435455 are in
   it. */
SELECT cs_decide('x', -1) FROM rdb$database;
SELECT cs_decide('x', 268435456) FROM rdb$database;
SELECT cs_repair_mix('x', -2147483648) FROM rdb$database;
SELECT cs_decide_blob('x', 268435456) FROM rdb$database;
SELECT cs_repair_mix_blob('x', -1) FROM rdb$database;
SELECT cs_decide('x', 0) AS mix_0, cs_decide('x', 268435455) AS highest_mix FROM rdb$database;

/* With a NULL mix, cs_repair_mix is cs_repair, on every row. */
SELECT COUNT(*) AS repair_mix_null_differs FROM mixed
WHERE cs_repair_mix(s, NULL) IS DISTINCT FROM cs_repair(s)
   OR OCTET_LENGTH(cs_repair_mix(s, NULL)) IS DISTINCT FROM OCTET_LENGTH(cs_repair(s));

/* The memo twins give the VARCHAR functions' answers and bytes on every
   row, by every mix. */
SELECT COUNT(*) AS decide_blob_differs FROM mixed, mixes
WHERE cs_decide_blob(m, mixes.mix) IS DISTINCT FROM cs_decide(s, mixes.mix);
SELECT COUNT(*) AS repair_mix_blob_differs FROM mixed, mixes
WHERE cs_repair_mix_blob(m, mixes.mix) IS DISTINCT FROM cs_repair_mix(s, mixes.mix)
   OR OCTET_LENGTH(cs_repair_mix_blob(m, mixes.mix)) IS DISTINCT FROM OCTET_LENGTH(cs_repair_mix(s, mixes.mix));

/* Whatever the mix, a value comes out as the code cs_decide names reads it
   (the engine's own transliteration from DOS852, ISO8859_2 and UTF8,
   cs_convert for codes 1, 2 and 5), and one left undecided as it is. */
SELECT COUNT(*) AS repaired_otherwise FROM mixed, mixes
WHERE CAST(cs_repair_mix(s, mixes.mix) AS VARCHAR(300) CHARACTER SET OCTETS) IS DISTINCT FROM
  CAST(CASE cs_decide(s, mixes.mix)
    WHEN 6 THEN CAST(CAST(CAST(s AS VARCHAR(300) CHARACTER SET OCTETS) AS VARCHAR(300) CHARACTER SET DOS852)
                     AS VARCHAR(300) CHARACTER SET WIN1250)
    WHEN 7 THEN CAST(CAST(CAST(s AS VARCHAR(300) CHARACTER SET OCTETS) AS VARCHAR(300) CHARACTER SET ISO8859_2)
                     AS VARCHAR(300) CHARACTER SET WIN1250)
    WHEN 9 THEN CAST(CAST(CAST(s AS VARCHAR(300) CHARACTER SET OCTETS) AS VARCHAR(300) CHARACTER SET ISO8859_2)
                     AS VARCHAR(300) CHARACTER SET WIN1250)
    WHEN 10 THEN CAST(CAST(CAST(s AS VARCHAR(300) CHARACTER SET OCTETS) AS VARCHAR(300) CHARACTER SET UTF8)
                      AS VARCHAR(300) CHARACTER SET WIN1250)
    WHEN 1 THEN CAST(cs_convert(s, 1, 4) AS VARCHAR(300) CHARACTER SET WIN1250)
    WHEN 2 THEN CAST(cs_convert(s, 2, 4) AS VARCHAR(300) CHARACTER SET WIN1250)
    WHEN 5 THEN CAST(cs_convert(s, 5, 4) AS VARCHAR(300) CHARACTER SET WIN1250)
    ELSE CAST(CAST(s AS VARCHAR(300) CHARACTER SET OCTETS) AS VARCHAR(300) CHARACTER SET WIN1250) END
  AS VARCHAR(300) CHARACTER SET OCTETS);
SELECT IIF(COUNT(*) > 0, 'yes', 'no') AS some_rows_decided_by_a_mix FROM mixed, mixes
WHERE mixes.mix IS NOT NULL AND cs_decide(s, mixes.mix) NOT IN (0, 4, 8);

/* The column's mix decides what a value alone cannot: short CP852 names
   that cs_repair leaves are decided in a CP852 column. */
SELECT IIF(COUNT(*) > 0, 'yes', 'no') AS mix_decides_short_cp852 FROM mixed
WHERE form = 'dos852' AND cs_decide(s, NULL) = 0 AND cs_decide(s, 268431608) = 6;
