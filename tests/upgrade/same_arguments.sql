/* SPDX-License-Identifier: MIT */
/*
 * An expression index over one function, and a condition on another with
 * the same argument: the optimizer must not take the index for it. Run
 * after the UDR declarations; prints the rows found each way.
 */
CREATE TABLE word (id INTEGER NOT NULL PRIMARY KEY, s VARCHAR(20) CHARACTER SET WIN1250);
CREATE INDEX word_out ON word COMPUTED BY (CAST(cs_out(s) AS VARCHAR(20) CHARACTER SET NONE));
COMMIT;
INSERT INTO word VALUES (1, CAST(x'9E6C759D6F75E86BFD' AS VARCHAR(20) CHARACTER SET WIN1250));
INSERT INTO word VALUES (2, CAST(x'6BF9F2' AS VARCHAR(20) CHARACTER SET WIN1250));
COMMIT;
SET LIST ON;
SELECT COUNT(*) AS optimizer_rows FROM word
WHERE CAST(cs_upper(s) AS VARCHAR(20) CHARACTER SET NONE) = CAST(x'8E4C558D4F55C84BDD' AS VARCHAR(20) CHARACTER SET NONE);
SELECT COUNT(*) AS natural_rows FROM word
WHERE CAST(cs_upper(s) AS VARCHAR(20) CHARACTER SET NONE) = CAST(x'8E4C558D4F55C84BDD' AS VARCHAR(20) CHARACTER SET NONE)
PLAN (word NATURAL);
