/* SPDX-License-Identifier: MIT */
/* The schema of the dry run's test: each moved character set, a domain, a
   memo, mixed rows in a NONE column, a byte WIN1250 has no character for,
   an index that would not fit in UTF8, quoted names, Czech collations. */
CREATE DOMAIN city_name AS VARCHAR(40) CHARACTER SET WIN1250 COLLATE WIN_CZ;
CREATE TABLE customer (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(80) CHARACTER SET NONE,
                       city city_name, note BLOB SUB_TYPE TEXT CHARACTER SET WIN1250);
CREATE TABLE dos_words (id INTEGER NOT NULL PRIMARY KEY, w VARCHAR(60) CHARACTER SET DOS852 COLLATE DB_CSY);
CREATE TABLE iso_words (id INTEGER NOT NULL PRIMARY KEY, w CHAR(30) CHARACTER SET ISO8859_2 COLLATE CS_CZ);
CREATE TABLE "Quoted ""Table""" ("Key x" VARCHAR(10) CHARACTER SET NONE NOT NULL PRIMARY KEY,
                                 "Text y" VARCHAR(600) CHARACTER SET WIN1250 COLLATE PXW_CSY);
CREATE TABLE long_texts (id INTEGER NOT NULL PRIMARY KEY, t VARCHAR(3000) CHARACTER SET NONE);
CREATE TABLE guest (name VARCHAR(20) CHARACTER SET WIN1250);
CREATE TABLE kept (id INTEGER NOT NULL PRIMARY KEY, u VARCHAR(20) CHARACTER SET UTF8, o VARCHAR(20) CHARACTER SET OCTETS);
CREATE INDEX quoted_text ON "Quoted ""Table""" ("Text y");
CREATE INDEX customer_city ON customer (city, id);
CREATE INDEX dos_w ON dos_words (w);
COMMIT;
