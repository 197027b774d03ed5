/* SPDX-License-Identifier: MIT */
/*
 * Text that holds 0x00 bytes: first, in the middle, last, and an OCTETS
 * CHAR(n) column, which the engine pads with 0x00. The legacy module reads
 * its argument as a C string, so every function gives what it gives for the
 * text up to the first 0x00, and nothing of the rest; a migrated index holds
 * keys made that way, so both modules must give exactly that.
 */
CREATE TABLE nul_text (
  id INTEGER NOT NULL PRIMARY KEY,
  v VARCHAR(12) CHARACTER SET OCTETS,
  fixed CHAR(12) CHARACTER SET OCTETS
);
/* áč and žluťoučký in Windows-1250 around the 0x00 bytes. */
INSERT INTO nul_text (id, v) VALUES (1, x'00E1E8');
INSERT INTO nul_text (id, v) VALUES (2, x'E100E8');
INSERT INTO nul_text (id, v) VALUES (3, x'E1E800');
INSERT INTO nul_text (id, v) VALUES (4, x'00');
INSERT INTO nul_text (id, v) VALUES (5, x'9E6C759D6F7500E86BFD00');
INSERT INTO nul_text (id, v) VALUES (6, x'9E6C759D6F75E86BFD');
UPDATE nul_text SET fixed = v;
COMMIT;

SET TERM ^;
CREATE FUNCTION before_nul(s VARCHAR(32765) CHARACTER SET OCTETS) RETURNS VARCHAR(32765) CHARACTER SET OCTETS AS
BEGIN
  RETURN IIF(POSITION(x'00' IN s) = 0, s, LEFT(s, POSITION(x'00' IN s) - 1));
END^
SET TERM ;^
COMMIT;

SET HEADING OFF;
/* Every call worth trying, through PSQL, on the value and on the padded column. */
SELECT 'FAIL ' || name || '(' || hex_of(v) || ', ' || COALESCE(code1, 'NULL') || ', ' || COALESCE(code2, 'NULL')
       || ') = ' || hex_of(call_by_name(name, v, code1, code2))
       || ', expected ' || hex_of(expect_string(name, before_nul(v), code1, code2))
FROM nul_text, call_value
WHERE NOT same_bytes(call_by_name(name, v, code1, code2), expect_string(name, before_nul(v), code1, code2));
SELECT 'FAIL ' || name || '(CHAR(12) ' || hex_of(fixed) || ', ' || COALESCE(code1, 'NULL') || ', '
       || COALESCE(code2, 'NULL') || ') = ' || hex_of(call_by_name(name, fixed, code1, code2))
FROM nul_text, call_value
WHERE NOT same_bytes(call_by_name(name, fixed, code1, code2), expect_string(name, before_nul(fixed), code1, code2));

/* Straight from the column, as an expression index calls them. */
SELECT 'FAIL column ' || label || ' on ' || hex_of(fixed) || ' = ' || hex_of(actual)
       || ', expected ' || hex_of(expected)
FROM (
  SELECT fixed, 'cs_convert 4 6' label, cs_convert(fixed, 4, 6) actual,
         expect_string('cs_convert', before_nul(fixed), 4, 6) expected FROM nul_text
  UNION ALL SELECT fixed, 'cs_upper_def 4', cs_upper_def(fixed, 4),
         expect_string('cs_upper_def', before_nul(fixed), 4, NULL) FROM nul_text
  UNION ALL SELECT fixed, 'cs_out_upper_def 4', cs_out_upper_def(fixed, 4),
         expect_string('cs_out_upper_def', before_nul(fixed), 4, NULL) FROM nul_text
  UNION ALL SELECT fixed, 'cs_out_def 4', cs_out_def(fixed, 4),
         expect_string('cs_out_def', before_nul(fixed), 4, NULL) FROM nul_text
  UNION ALL SELECT fixed, 'cs_upper', cs_upper(fixed),
         expect_string('cs_upper', before_nul(fixed), NULL, NULL) FROM nul_text
  UNION ALL SELECT fixed, 'cs_out_upper', cs_out_upper(fixed),
         expect_string('cs_out_upper', before_nul(fixed), NULL, NULL) FROM nul_text
  UNION ALL SELECT fixed, 'cs_out', cs_out(fixed),
         expect_string('cs_out', before_nul(fixed), NULL, NULL) FROM nul_text
) WHERE NOT same_bytes(actual, expected);
SELECT 'done' FROM rdb$database;
