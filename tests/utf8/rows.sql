/* SPDX-License-Identifier: MIT */
/* Rows typed in UTF-8 on a UTF8 connection, stored by the engine's own
   transliteration; the NONE column holds Windows-1250, CP852 and UTF-8
   bytes, a short value of one letter, and one that cannot be decided. */
INSERT INTO customer (id, name, city, note) VALUES (1, CAST('Příliš žluťoučký kůň' AS VARCHAR(80) CHARACTER SET WIN1250), 'Cheb', 'Poznámka o zákazníkovi');
INSERT INTO customer (id, name, city, note) VALUES (2, CAST('Dvořákova síň Rudolfina' AS VARCHAR(80) CHARACTER SET WIN1250), 'Plzeň', 'Třetí řádek');
INSERT INTO customer (id, name, city, note) VALUES (3, CAST(CAST(CAST('Nová čítanka pro třetí ročník' AS VARCHAR(80) CHARACTER SET DOS852) AS VARCHAR(80) CHARACTER SET OCTETS) AS VARCHAR(80) CHARACTER SET NONE), 'Brno', NULL);
INSERT INTO customer (id, name, city, note) VALUES (4, CAST(CAST(CAST('Řeka Vltava teče přes Prahu' AS VARCHAR(80) CHARACTER SET UTF8) AS VARCHAR(80) CHARACTER SET OCTETS) AS VARCHAR(80) CHARACTER SET NONE), 'Ústí nad Labem', 'x');
INSERT INTO customer (id, name, city, note) VALUES (5, x'8A', 'Tábor', NULL);
INSERT INTO customer (id, name, city, note) VALUES (6, 'Petr Svoboda', 'Zlín', NULL);
/* Two bytes that no reading, nor the column's mix, decides. */
INSERT INTO customer (id, name, city, note) VALUES (8, x'B5E1', 'Jihlava', NULL);
INSERT INTO customer (id, name, city, note) VALUES (7, CAST('Šťastné a veselé Vánoce' AS VARCHAR(80) CHARACTER SET WIN1250), 'Kolín', NULL);
INSERT INTO dos_words VALUES (1, 'Dědeček řeže dříví');
INSERT INTO dos_words VALUES (2, 'Křížová 12');
INSERT INTO iso_words VALUES (1, 'Šťastné a veselé');
INSERT INTO "Quoted ""Table""" VALUES ('k1', 'Žena s dítětem');
/* Longer than the 2000 bytes the functions take: read through the memo ones. */
INSERT INTO long_texts VALUES (1, CAST(CAST(CAST('Nová čítanka pro třetí ročník, díl první. ' AS VARCHAR(100) CHARACTER SET DOS852) AS VARCHAR(100) CHARACTER SET OCTETS) AS VARCHAR(100) CHARACTER SET NONE));
UPDATE long_texts SET t = t || t || t || t || t || t || t || t;
UPDATE long_texts SET t = t || t || t || t || t || t || t || t;
INSERT INTO kept VALUES (1, 'žába', 'abc');
COMMIT;
