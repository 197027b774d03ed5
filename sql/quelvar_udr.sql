/*
 * quelvar_udr: Czech text in single-byte encodings, as UDR functions.
 *
 * Declares the seven functions of the UDR module quelvar_udr
 * (libquelvar_udr.so) in the current database, under the same names and with
 * the same results as the legacy declarations of quelvar_udf.sql. Run it once
 * per database, connected as its owner or SYSDBA:
 *
 *     isql-fb -i quelvar_udr.sql /path/to/database.fdb
 *
 * The engine must find the module: libquelvar_udr.so in plugins/udr of the
 * Firebird installation, or in a directory that plugins.conf gives the UDR
 * engine (see the README). Unlike a legacy declaration, CREATE FUNCTION fails
 * at once when the module or the entry point cannot be found.
 * quelvar_udr_drop.sql removes the declarations again; a database that has
 * the legacy declarations moves to these with quelvar_udf_to_udr.sql.
 *
 * Encoding codes (INTEGER):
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
 *   SET NAMES. The module refuses (with an error naming the shape it wants)
 *   a declaration whose strings are not VARCHAR in NONE or OCTETS, whose
 *   result is shorter than its argument, or whose codes are not INTEGER.
 * - VARCHAR(2000): the engine copies each call's argument and result
 *   messages whole, so unlike a legacy UDF a UDR costs more per row the
 *   longer its strings are declared. Measured on Debian 12's Firebird 3.0.11,
 *   embedded: about 1.3 us a call up to VARCHAR(2000), about 2 us at 4000,
 *   2.5 us at 8000, and at VARCHAR(32765), the longest the engine allows,
 *   about 20 us, several times a legacy call (lengths just below a power of
 *   two, such as 8191 or 16383, cost far more than their neighbours). A
 *   longer value fails with SQLSTATE 22001 "string right truncation". For
 *   longer text declare a larger n, the same in both places of a function:
 *   the module reads the lengths from the declaration and has no limit of
 *   its own. The README has the figures.
 * - SQL NULL for a code means 8, as in the legacy declarations (where a NULL
 *   code arrives as 0).
 * - Parameters: write CAST(? AS VARCHAR(n)), as for the legacy functions,
 *   so that a statement means the same under both modules.
 */

/*
 * cs_convert(s, source_code, target_code): s transcoded letter by letter from
 * the encoding of source_code into the encoding of target_code. A source of
 * 8 (or out of range, or NULL) leaves s unchanged; a target of 8 (or out of
 * range, or NULL) strips the diacritics.
 * Example: cs_convert(x'9E6C759D6F75E86BFD', 4, 6) = x'A76C759C6F759F6BEC'
 * (žluťoučký from Windows-1250 to CP852).
 */
CREATE FUNCTION cs_convert (s VARCHAR(2000) CHARACTER SET NONE, source_code INTEGER, target_code INTEGER)
  RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_convert' ENGINE UDR;

/*
 * cs_upper_def(s, code): s upper-cased in the encoding of code; the Czech
 * letters keep their diacritics, a to z become A to Z, all else stays. With
 * 8 (or out of range, or NULL) only a to z change.
 * Example: cs_upper_def(x'A76C759C6F759F6BEC', 6) = x'A64C559B4F55AC4BED'.
 */
CREATE FUNCTION cs_upper_def (s VARCHAR(2000) CHARACTER SET NONE, code INTEGER)
  RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_upper_def' ENGINE UDR;

/*
 * cs_out_upper_def(s, code): the diacritics of the Czech letters of the
 * encoding of code removed, then the whole text upper-cased by the rules of
 * Windows-1250. With 8 (or out of range, or NULL) only the upper-casing runs.
 * Example: cs_out_upper_def(x'A76C759C6F759F6BEC', 6) = 'ZLUTOUCKY'.
 */
CREATE FUNCTION cs_out_upper_def (s VARCHAR(2000) CHARACTER SET NONE, code INTEGER)
  RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out_upper_def' ENGINE UDR;

/*
 * cs_out_def(s, code): the diacritics of the Czech letters of the encoding of
 * code removed. With 8 (or out of range, or NULL) s comes back unchanged.
 * Example: cs_out_def(x'A76C759C6F759F6BEC', 6) = 'zlutoucky'.
 */
CREATE FUNCTION cs_out_def (s VARCHAR(2000) CHARACTER SET NONE, code INTEGER)
  RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out_def' ENGINE UDR;

/*
 * cs_upper(s): Windows-1250 text upper-cased; the Czech letters keep their
 * diacritics, a to z become A to Z, all else stays (ä stays ä).
 * Example: cs_upper(x'9E6C759D6F75E86BFD') = x'8E4C558D4F55C84BDD'.
 */
CREATE FUNCTION cs_upper (s VARCHAR(2000) CHARACTER SET NONE)
  RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_upper' ENGINE UDR;

/*
 * cs_out_upper(s): Windows-1250 text without the diacritics of the Czech
 * letters, then upper-cased by the rules of Windows-1250 (ä becomes Ä).
 * Example: cs_out_upper(x'9E6C759D6F75E86BFD') = 'ZLUTOUCKY'.
 */
CREATE FUNCTION cs_out_upper (s VARCHAR(2000) CHARACTER SET NONE)
  RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out_upper' ENGINE UDR;

/*
 * cs_out(s): Windows-1250 text without the diacritics of the Czech letters.
 * Example: cs_out(x'9E6C759D6F75E86BFD') = 'zlutoucky'.
 */
CREATE FUNCTION cs_out (s VARCHAR(2000) CHARACTER SET NONE)
  RETURNS VARCHAR(2000) CHARACTER SET NONE
  EXTERNAL NAME 'quelvar_udr!cs_out' ENGINE UDR;

COMMIT;

/* ---- cs_detect ------------------------------------------------------- */
/*
 * cs_detect(s): the code under which s most plausibly reads as Czech text,
 * one of 1, 2, 4, 5, 6, 7, so that cs_convert(s, cs_detect(s), 4) gives the
 * Windows-1250 text. Each code's reading of the bytes is scored by a model of
 * Czech letter pairs; where the readings score the same, 4 wins, then 7, 6,
 * 5, 2, 1. A value of ASCII bytes only, '' among them, gives 4, and so does
 * one whose bytes read alike in every code. NULL gives NULL.
 * The argument is declared as for the other functions; the module refuses a
 * declaration whose text is not VARCHAR in NONE or OCTETS or whose result is
 * not INTEGER.
 * Example: cs_detect(x'A76C759C6F759F6BEC') = 6 (žluťoučký in CP852).
 */
CREATE FUNCTION cs_detect (s VARCHAR(2000) CHARACTER SET NONE)
  RETURNS INTEGER
  EXTERNAL NAME 'quelvar_udr!cs_detect' ENGINE UDR;

COMMIT;
/* ---- end of cs_detect ------------------------------------------------ */
