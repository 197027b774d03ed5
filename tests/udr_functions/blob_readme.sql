/* SPDX-License-Identifier: MIT */
/*
 * The table the memo examples of docs/memo-columns.md run on: memos naming Dvořák stored
 * in Windows-1250, CP852 (the engine's own transliteration), Kamenický,
 * ISO 8859-2 and UTF-8 (as a UTF-8 client writes it into a single-byte
 * column), one of 200 KiB naming him at its end, and one without him.
 */
CREATE TABLE orders (id INTEGER, notes BLOB SUB_TYPE TEXT CHARACTER SET WIN1250);
COMMIT;
INSERT INTO orders VALUES (1, 'Zákazník Antonín Dvořák, dodáno včas.');
INSERT INTO orders VALUES (2, CAST(CAST('Zákazník Antonín Dvořák, vráceno zboží.' AS VARCHAR(100) CHARACTER SET DOS852)
  AS BLOB SUB_TYPE TEXT CHARACTER SET NONE));
INSERT INTO orders VALUES (3, cs_convert_blob(CAST('Zákazník Antonín Dvořák, čeká na dobírku.'
  AS BLOB SUB_TYPE TEXT CHARACTER SET WIN1250), 4, 5));
INSERT INTO orders VALUES (4, cs_convert_blob(CAST('Zákazník Antonín Dvořák, účet zaplacen.'
  AS BLOB SUB_TYPE TEXT CHARACTER SET WIN1250), 4, 7));
INSERT INTO orders VALUES (5, 'Zákaznice Božena Němcová, dodáno včas.');
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE memo BLOB SUB_TYPE TEXT CHARACTER SET WIN1250 = 'Objednávka přijata, čeká se na sklad. ';
BEGIN
  WHILE (OCTET_LENGTH(memo) < 200000) DO memo = memo || memo;
  INSERT INTO orders VALUES (6, :memo || CAST('Převzal Dvořák.' AS BLOB SUB_TYPE TEXT CHARACTER SET WIN1250));
END^
SET TERM ;^
INSERT INTO orders VALUES (7, CAST(CAST(CAST('Zákazník Antonín Dvořák, zaplaceno kartou.' AS VARCHAR(100) CHARACTER SET UTF8)
  AS VARCHAR(300) CHARACTER SET OCTETS) AS BLOB SUB_TYPE TEXT CHARACTER SET NONE));
COMMIT;
