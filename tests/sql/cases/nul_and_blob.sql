/* SPDX-License-Identifier: MIT */
/*
 * Arguments the engine or the modules change before a function works on
 * them. A NUL byte ends the text in both modules (a legacy CSTRING argument
 * ends there anyway), so the result stops there. A BLOB SUB_TYPE BINARY
 * argument reaches either with every byte that is not printable ASCII or a
 * tab replaced by '.'; cast to a text BLOB in its character set first, it
 * arrives whole.
 */
SET HEADING OFF;
SELECT 'FAIL embedded NUL: ' || OCTET_LENGTH(cs_out(x'E1004142')) || ' bytes back' FROM rdb$database
WHERE NOT same_bytes(cs_out(x'E1004142'), x'61');
SELECT 'FAIL BLOB SUB_TYPE BINARY' FROM rdb$database
WHERE NOT same_bytes(cs_out_def(CAST(x'01091F207E7F809EFF' AS BLOB SUB_TYPE BINARY), 8), x'2E092E207E2E2E2E2E');
SELECT 'FAIL BLOB SUB_TYPE BINARY cast to TEXT CHARACTER SET WIN1250' FROM rdb$database
WHERE NOT same_bytes(
  cs_out(CAST(CAST(x'9E6C75' AS BLOB SUB_TYPE BINARY) AS BLOB SUB_TYPE TEXT CHARACTER SET WIN1250)), x'7A6C75');
SELECT 'done' FROM rdb$database;
