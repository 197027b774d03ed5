/* SPDX-License-Identifier: MIT */
/*
 * A database the migration must refuse until it is fixed, run after the
 * legacy declarations: an index reading long text through the functions
 * (one stored row is longer than the UDR declarations take), an index over
 * an OCTETS CHAR(n) column (the engine pads it with 0x00 bytes), and indexes
 * whose keys a different function would change, one through a package.
 */
CREATE TABLE doc (
  id INTEGER NOT NULL PRIMARY KEY,
  body VARCHAR(8000)
);
CREATE INDEX doc_search ON doc COMPUTED BY (CAST(LEFT(cs_out_upper(body), 40) AS VARCHAR(40) CHARACTER SET NONE));
CREATE INDEX doc_upper ON doc COMPUTED BY (CAST(LEFT(cs_upper(body), 40) AS VARCHAR(40) CHARACTER SET NONE));

CREATE TABLE item (
  id INTEGER NOT NULL PRIMARY KEY,
  code CHAR(6) CHARACTER SET OCTETS
);
CREATE INDEX item_code ON item COMPUTED BY (CAST(cs_upper(code) AS VARCHAR(6) CHARACTER SET NONE));

/* Through a packaged function, on a table and an index with quoted names. */
SET TERM ^;
CREATE PACKAGE search AS
BEGIN
  FUNCTION tag_key(s VARCHAR(20)) RETURNS VARCHAR(20);
END^
CREATE PACKAGE BODY search AS
BEGIN
  FUNCTION tag_key(s VARCHAR(20)) RETURNS VARCHAR(20) AS
  BEGIN
    RETURN cs_upper(s);
  END
END^
SET TERM ;^
CREATE TABLE "Tag ""list""" (id INTEGER NOT NULL PRIMARY KEY, "Word" VARCHAR(20));
CREATE UNIQUE INDEX "Tag key" ON "Tag ""list""" COMPUTED BY (search.tag_key("Word"));
COMMIT;

/* žluťoučký kůň, then 2500 bytes of it (not of spaces: the engine cuts
   trailing spaces to fit without an error); áč, and six bytes that fill the
   column. */
INSERT INTO doc VALUES (1, x'9E6C759D6F75E86BFD206BF9F2');
INSERT INTO doc VALUES (2, RPAD(_OCTETS '', 2500, x'9E6C759D6F75E86BFD206BF9F220'));
INSERT INTO item VALUES (1, x'E1E8');
INSERT INTO item VALUES (2, x'E1E86162E1E8');
INSERT INTO "Tag ""list""" VALUES (1, x'9E6C759D6F75E86BFD');
COMMIT;
