/* SPDX-License-Identifier: MIT */
/*
 * quelvar_udf: Czech text in single-byte encodings, as external functions.
 *
 * Declares the seven functions of the module quelvar_udf in the current
 * database. Run it once per database, connected as its owner or SYSDBA:
 *
 *     isql-fb -i quelvar_udf.sql /path/to/database.fdb
 *
 * The server must be allowed to load the module: quelvar_udf.so lies in a
 * directory that firebird.conf names in UdfAccess (Restrict <dir>), see the
 * README. quelvar_udf_drop.sql removes the declarations again.
 *
 * Encoding codes (INTEGER, passed by reference):
 *   1  Windows-1250 text that went once through a CP852 to Windows-1250 conversion
 *   2  Kamenický text that went once through a CP852 to Windows-1250 conversion
 *   3  Windows-1250 (same as 4)
 *   4  Windows-1250, the encoding of the functions without a code
 *   5  Kamenický (KEYBCS2)
 *   6  CP852 (PC Latin 2)
 *   7  ISO 8859-2
 *   8  the letters without diacritics, in ASCII
 * Any other code, and a SQL NULL code, means 8. In codes 4 to 7, ľ and Ľ are
 * always 0xBE and 0xBC, and in code 7 Ť is 0xCB.
 *
 * Only the 32 Czech letters with diacritics (áčďéěíľňóřšťúůýž and their
 * capitals) are transcoded; every other byte passes unchanged. A result is
 * exactly as long as its argument; NULL gives NULL, '' gives ''.
 *
 * Why the declarations look as they do:
 * - CHARACTER SET NONE: the bytes reach the module and come back untouched
 *   from columns in WIN1250, DOS852, ISO8859_2, NONE or OCTETS and under any
 *   SET NAMES; any other character set would make the engine transliterate
 *   (and fail on bytes that set lacks). Cast a result to the column's
 *   character set to let the engine read it as text, e.g.
 *   CAST(cs_out(name) AS VARCHAR(100) CHARACTER SET WIN1250).
 * - NULL after the argument: SQL NULL arrives as a NULL pointer and comes
 *   back as NULL. Without it the engine would pass an empty string.
 * - FREE_IT: the module allocates each result with ib_util_malloc and the
 *   engine frees it.
 * - CSTRING(32765), the longest VARCHAR: the module has no limit of its
 *   own, so any VARCHAR column fits, and so does every result on its way to
 *   the client (the engine describes a result of CSTRING(32767), the longest
 *   it would declare, as VARCHAR(32765) and cannot send longer ones). A longer
 *   value fails with SQLSTATE 22001 "string right truncation". Unlike a
 *   UDR's, a legacy call costs no more for a larger declared length (the
 *   README has the figures).
 * - A bare parameter marker is described to the client as CHAR(32765), so
 *   the value would arrive padded with spaces. Write CAST(? AS VARCHAR(n)):
 *       SELECT cs_out(CAST(? AS VARCHAR(200))) FROM rdb$database
 */

/*
 * cs_convert(s, source, target): s transcoded letter by letter from the
 * encoding of code source into the encoding of code target.
 * Codes: source and target, 1 to 8. A source of 8 (or out of range) leaves s
 * unchanged; a target of 8 (or out of range) strips the diacritics.
 * Example: cs_convert(x'9E6C759D6F75E86BFD', 4, 6) = x'A76C759C6F759F6BEC'
 * (žluťoučký from Windows-1250 to CP852).
 */
DECLARE EXTERNAL FUNCTION cs_convert
  CSTRING(32765) CHARACTER SET NONE NULL, INTEGER, INTEGER
  RETURNS CSTRING(32765) CHARACTER SET NONE FREE_IT
  ENTRY_POINT 'cs_convert' MODULE_NAME 'quelvar_udf';

/*
 * cs_upper_def(s, code): s upper-cased in the encoding of code; the Czech
 * letters keep their diacritics, a to z become A to Z, all else stays.
 * Codes: 1 to 8; with 8 (or out of range) only a to z change.
 * Example: cs_upper_def(x'A76C759C6F759F6BEC', 6) = x'A64C559B4F55AC4BED'
 * (žluťoučký to ŽLUŤOUČKÝ in CP852).
 */
DECLARE EXTERNAL FUNCTION cs_upper_def
  CSTRING(32765) CHARACTER SET NONE NULL, INTEGER
  RETURNS CSTRING(32765) CHARACTER SET NONE FREE_IT
  ENTRY_POINT 'cs_upper_def' MODULE_NAME 'quelvar_udf';

/*
 * cs_out_upper_def(s, code): the diacritics of the Czech letters of the
 * encoding of code removed, then the whole text upper-cased by the rules of
 * Windows-1250 (so other letters of that code page are upper-cased too).
 * Codes: 1 to 8; with 8 (or out of range) nothing is removed and only the
 * upper-casing runs.
 * Example: cs_out_upper_def(x'A76C759C6F759F6BEC', 6) = 'ZLUTOUCKY'.
 */
DECLARE EXTERNAL FUNCTION cs_out_upper_def
  CSTRING(32765) CHARACTER SET NONE NULL, INTEGER
  RETURNS CSTRING(32765) CHARACTER SET NONE FREE_IT
  ENTRY_POINT 'cs_out_upper_def' MODULE_NAME 'quelvar_udf';

/*
 * cs_out_def(s, code): the diacritics of the Czech letters of the encoding
 * of code removed.
 * Codes: 1 to 8; with 8 (or out of range) s comes back unchanged.
 * Example: cs_out_def(x'A76C759C6F759F6BEC', 6) = 'zlutoucky'.
 */
DECLARE EXTERNAL FUNCTION cs_out_def
  CSTRING(32765) CHARACTER SET NONE NULL, INTEGER
  RETURNS CSTRING(32765) CHARACTER SET NONE FREE_IT
  ENTRY_POINT 'cs_out_def' MODULE_NAME 'quelvar_udf';

/*
 * cs_upper(s): Windows-1250 text upper-cased; the Czech letters keep their
 * diacritics, a to z become A to Z, all else stays (ä stays ä).
 * Example: cs_upper(x'9E6C759D6F75E86BFD') = x'8E4C558D4F55C84BDD'
 * (žluťoučký to ŽLUŤOUČKÝ).
 */
DECLARE EXTERNAL FUNCTION cs_upper
  CSTRING(32765) CHARACTER SET NONE NULL
  RETURNS CSTRING(32765) CHARACTER SET NONE FREE_IT
  ENTRY_POINT 'cs_upper' MODULE_NAME 'quelvar_udf';

/*
 * cs_out_upper(s): Windows-1250 text without the diacritics of the Czech
 * letters, then upper-cased by the rules of Windows-1250 (ä becomes Ä).
 * Example: cs_out_upper(x'9E6C759D6F75E86BFD') = 'ZLUTOUCKY'.
 */
DECLARE EXTERNAL FUNCTION cs_out_upper
  CSTRING(32765) CHARACTER SET NONE NULL
  RETURNS CSTRING(32765) CHARACTER SET NONE FREE_IT
  ENTRY_POINT 'cs_out_upper' MODULE_NAME 'quelvar_udf';

/*
 * cs_out(s): Windows-1250 text without the diacritics of the Czech letters.
 * Example: cs_out(x'9E6C759D6F75E86BFD') = 'zlutoucky'.
 */
DECLARE EXTERNAL FUNCTION cs_out
  CSTRING(32765) CHARACTER SET NONE NULL
  RETURNS CSTRING(32765) CHARACTER SET NONE FREE_IT
  ENTRY_POINT 'cs_out' MODULE_NAME 'quelvar_udf';

COMMIT;

/*
 * The module answers: a known value through one function. The declarations
 * above succeed even where the engine cannot load the module; the call here
 * fails then (a non-zero exit under isql -b), so that the script, not the
 * first query, tells.
 */
SET HEADING OFF;
SELECT IIF(cs_out(x'9E6C759D6F75E86BFD') = 'zlutoucky', 'quelvar_udf answers', 1 / 0) FROM rdb$database;
SET HEADING ON;
