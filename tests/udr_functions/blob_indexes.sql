/* SPDX-License-Identifier: MIT */
/*
 * What the engine allows of the functions over memo columns in expression
 * indexes (blob_indexes.expected is what Firebird printed): an index over a
 * BLOB result is created on an empty table, but no key can be made of a
 * BLOB, so every INSERT then fails, and CREATE INDEX on a table with rows
 * fails at its commit, as for the engine's own UPPER(notes). An INTEGER
 * (cs_detect_blob) or a VARCHAR cut from the result can be indexed, and the
 * optimizer uses the index.
 */
SET HEADING OFF;
CREATE TABLE quelvar_empty (notes BLOB SUB_TYPE TEXT CHARACTER SET WIN1250);
CREATE TABLE quelvar_memos (id INTEGER, notes BLOB SUB_TYPE TEXT CHARACTER SET WIN1250);
COMMIT;
INSERT INTO quelvar_memos VALUES (1, 'Dvořák: dodáno');
INSERT INTO quelvar_memos VALUES (2, CAST('Dvořák: vráceno' AS VARCHAR(100) CHARACTER SET DOS852));
INSERT INTO quelvar_memos VALUES (3, 'Novák');
COMMIT;
UPDATE quelvar_memos SET notes = cs_convert_blob(CAST(CAST(notes AS VARCHAR(100) CHARACTER SET DOS852)
  AS BLOB SUB_TYPE TEXT CHARACTER SET NONE), 4, 4) WHERE id = 2;
COMMIT;

CREATE INDEX quelvar_empty_out ON quelvar_empty COMPUTED BY (cs_out_upper_blob(notes));
COMMIT;
INSERT INTO quelvar_empty VALUES ('Dvořák');
ROLLBACK;
CREATE INDEX quelvar_memos_out ON quelvar_memos COMPUTED BY (cs_out_upper_blob(notes));
COMMIT;
CREATE INDEX quelvar_memos_upper ON quelvar_memos COMPUTED BY (UPPER(notes));
COMMIT;
SELECT 'indexes over a BLOB result: ' || COUNT(*) FROM rdb$indices
  WHERE rdb$index_name IN ('QUELVAR_EMPTY_OUT', 'QUELVAR_MEMOS_OUT', 'QUELVAR_MEMOS_UPPER');

CREATE INDEX quelvar_memos_detect ON quelvar_memos COMPUTED BY (cs_detect_blob(notes));
CREATE INDEX quelvar_memos_start ON quelvar_memos
  COMPUTED BY (CAST(SUBSTRING(cs_out_upper_blob(notes) FROM 1 FOR 100) AS VARCHAR(100) CHARACTER SET NONE));
COMMIT;
SET PLAN ON;
SELECT 'stored in CP852: ' || id FROM quelvar_memos WHERE cs_detect_blob(notes) = 6;
SELECT 'starting with DVORAK: ' || id FROM quelvar_memos
  WHERE CAST(SUBSTRING(cs_out_upper_blob(notes) FROM 1 FOR 100) AS VARCHAR(100) CHARACTER SET NONE)
    STARTING WITH 'DVORAK' ORDER BY id;
