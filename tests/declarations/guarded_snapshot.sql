/* SPDX-License-Identifier: MIT */
/* What guarded.sql's indexes find, each lookup through its index. */
SET HEADING OFF;
SET PLAN ON;
SELECT 'doc_search ' || id FROM doc
WHERE CAST(LEFT(cs_out_upper(body), 40) AS VARCHAR(40) CHARACTER SET NONE) = 'ZLUTOUCKY KUN' ORDER BY id;
SELECT 'doc_search ' || id FROM doc
WHERE CAST(LEFT(cs_out_upper(body), 40) AS VARCHAR(40) CHARACTER SET NONE) = 'ZLUTOUCKY KUN ZLUTOUCKY KUN ZLUTOUCKY KU'
ORDER BY id;
SELECT 'doc_upper ' || id FROM doc
WHERE CAST(LEFT(cs_upper(body), 40) AS VARCHAR(40) CHARACTER SET NONE) = x'8E4C558D4F55C84BDD204BD9D2' ORDER BY id;
SELECT 'item_code ' || id FROM item WHERE CAST(cs_upper(code) AS VARCHAR(6) CHARACTER SET NONE) = x'C1C8';
SELECT 'item_code ' || id FROM item WHERE CAST(cs_upper(code) AS VARCHAR(6) CHARACTER SET NONE) = x'C1C84142C1C8';
SELECT 'tag_key ' || id FROM "Tag ""list""" WHERE search.tag_key("Word") = x'8E4C558D4F55C84BDD';
SET PLAN OFF;
/* Every index active, nothing left of the migration's checks, and the
   functions still answer on every row. */
SELECT 'inactive ' || TRIM(rdb$index_name) FROM rdb$indices
WHERE rdb$system_flag = 0 AND COALESCE(rdb$index_inactive, 0) <> 0;
SELECT 'exception ' || TRIM(rdb$exception_name) FROM rdb$exceptions;
SELECT 'doc ' || id || ': ' || CAST(LEFT(cs_out_upper(body), 13) AS VARCHAR(13) CHARACTER SET NONE) FROM doc ORDER BY id;
/* The text up to the first 0x00 of the padded column. */
SELECT 'item ' || id || ': ' || OCTET_LENGTH(cs_upper(code)) || ' bytes' FROM item ORDER BY id;
