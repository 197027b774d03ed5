/* SPDX-License-Identifier: MIT */
/*
 * What the database answers, to compare byte for byte before and after the
 * move: every row's values through the functions, and for each index the
 * rows whose key, looked up through the index, finds another number of rows
 * than a natural scan (none expected).
 */
SET LIST ON;
SELECT id, CAST(body_plain AS VARCHAR(100) CHARACTER SET OCTETS) AS plain,
       CAST(CAST(cs_out_upper(body) AS VARCHAR(100) CHARACTER SET NONE) AS VARCHAR(100) CHARACTER SET OCTETS) AS body_key,
       CAST(CAST(cs_convert(title, 4, 6) AS VARCHAR(40) CHARACTER SET NONE) AS VARCHAR(40) CHARACTER SET OCTETS) AS title_key,
       CAST(CAST(cs_upper_def(code, 6) AS VARCHAR(12) CHARACTER SET NONE) AS VARCHAR(12) CHARACTER SET OCTETS) AS code_key
FROM doc ORDER BY id;

SELECT COUNT(*) AS doc_body_misses FROM doc d
WHERE (SELECT COUNT(*) FROM doc x
       WHERE CAST(cs_out_upper(x.body) AS VARCHAR(100) CHARACTER SET NONE) = CAST(cs_out_upper(d.body) AS VARCHAR(100) CHARACTER SET NONE)
       PLAN (x INDEX (doc_body)))
   <> (SELECT COUNT(*) FROM doc x
       WHERE CAST(cs_out_upper(x.body) AS VARCHAR(100) CHARACTER SET NONE) = CAST(cs_out_upper(d.body) AS VARCHAR(100) CHARACTER SET NONE)
       PLAN (x NATURAL));
SELECT COUNT(*) AS doc_title_misses FROM doc d
WHERE (SELECT COUNT(*) FROM doc x
       WHERE CAST(cs_convert(x.title, 4, 6) AS VARCHAR(40) CHARACTER SET NONE) = CAST(cs_convert(d.title, 4, 6) AS VARCHAR(40) CHARACTER SET NONE)
       PLAN (x INDEX (doc_title)))
   <> (SELECT COUNT(*) FROM doc x
       WHERE CAST(cs_convert(x.title, 4, 6) AS VARCHAR(40) CHARACTER SET NONE) = CAST(cs_convert(d.title, 4, 6) AS VARCHAR(40) CHARACTER SET NONE)
       PLAN (x NATURAL));
SELECT COUNT(*) AS doc_code_misses FROM doc d
WHERE (SELECT COUNT(*) FROM doc x
       WHERE CAST(cs_upper_def(x.code, 6) AS VARCHAR(12) CHARACTER SET NONE) = CAST(cs_upper_def(d.code, 6) AS VARCHAR(12) CHARACTER SET NONE)
       PLAN (x INDEX (doc_code)))
   <> 1;
/* A key through the index and by its known bytes: ZLUTOUCKY KUN 0. */
SELECT COUNT(*) AS zlutoucky_kun_0 FROM doc
WHERE CAST(cs_out_upper(body) AS VARCHAR(100) CHARACTER SET NONE) = 'ZLUTOUCKY KUN 0'
PLAN (doc INDEX (doc_body));
