/* SPDX-License-Identifier: MIT */
/*
 * Text held in WIN1250, DOS852 and ISO8859_2 columns, put there by the
 * engine's own transliteration from UTF-8, through every function; and the
 * engine's transliteration as an outside oracle for cs_convert and its UPPER
 * for the table route, on the letters where a code follows its code page
 * (codes 6 and 7 keep ľ and Ľ at their Windows-1250 bytes, code 7 has Ť at
 * 0xCB and so reads ISO 8859-2's ž as ľ: those letters are left out there).
 */
CREATE TABLE czech_text (
  id INTEGER NOT NULL PRIMARY KEY,
  with_iso BOOLEAN NOT NULL, /* only letters that code 7 reads as ISO 8859-2 does */
  utf VARCHAR(200) CHARACTER SET UTF8,
  win VARCHAR(200) CHARACTER SET WIN1250,
  dos VARCHAR(200) CHARACTER SET DOS852,
  iso VARCHAR(200) CHARACTER SET ISO8859_2
);
INSERT INTO czech_text (id, with_iso, utf)
  VALUES (1, FALSE, 'áčďéěíňóřšťúůýž ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ Příliš žluťoučký kůň úpěl ďábelské ódy!');
INSERT INTO czech_text (id, with_iso, utf)
  VALUES (2, TRUE, 'áčďéěíňóřšťúůý ÁČĎÉĚÍŇÓŘŠÚŮÝŽ: Kůň úpěl, 1+1=2; [ďábelské ódy] {Šíp} #42.');
INSERT INTO czech_text (id, with_iso, utf)
  VALUES (3, TRUE, 'Ó, náš Úřad pro čištění řek v Brně, ÚŽASNÉ!');
/* Only for the functions themselves: letters outside the table, and ľ Ľ Ť. */
INSERT INTO czech_text (id, with_iso, utf)
  VALUES (4, FALSE, 'Ľubomír Šťastný, Ťava, Müller, Łódź, Österreich: ľ Ľ Ť ť ä ö ü ł ß');
UPDATE czech_text SET win = utf, dos = utf, iso = utf;
COMMIT;

SET HEADING OFF;
/* Each function on each column, against the expectation from the bytes. */
SELECT 'FAIL ' || f || ' on ' || charset_name || ' text ' || id || ': ' || hex_of(actual)
       || ', expected ' || hex_of(expected)
FROM (
  SELECT id, 'cs_out' f, 'WIN1250' charset_name, cs_out(win) actual,
         expect_string('cs_out', win, NULL, NULL) expected FROM czech_text
  UNION ALL SELECT id, 'cs_upper', 'WIN1250', cs_upper(win),
         expect_string('cs_upper', win, NULL, NULL) FROM czech_text
  UNION ALL SELECT id, 'cs_out_upper', 'WIN1250', cs_out_upper(win),
         expect_string('cs_out_upper', win, NULL, NULL) FROM czech_text
  UNION ALL SELECT id, 'cs_out_def 4', 'WIN1250', cs_out_def(win, 4),
         expect_string('cs_out_def', win, 4, NULL) FROM czech_text
  UNION ALL SELECT id, 'cs_upper_def 3', 'WIN1250', cs_upper_def(win, 3),
         expect_string('cs_upper_def', win, 3, NULL) FROM czech_text
  UNION ALL SELECT id, 'cs_out_upper_def 4', 'WIN1250', cs_out_upper_def(win, 4),
         expect_string('cs_out_upper_def', win, 4, NULL) FROM czech_text
  UNION ALL SELECT id, 'cs_convert 4 5', 'WIN1250', cs_convert(win, 4, 5),
         expect_string('cs_convert', win, 4, 5) FROM czech_text
  UNION ALL SELECT id, 'cs_convert 4 1', 'WIN1250', cs_convert(win, 4, 1),
         expect_string('cs_convert', win, 4, 1) FROM czech_text
  UNION ALL SELECT id, 'cs_convert 4 2', 'WIN1250', cs_convert(win, 4, 2),
         expect_string('cs_convert', win, 4, 2) FROM czech_text
  UNION ALL SELECT id, 'cs_out_def 6', 'DOS852', cs_out_def(dos, 6),
         expect_string('cs_out_def', dos, 6, NULL) FROM czech_text
  UNION ALL SELECT id, 'cs_upper_def 6', 'DOS852', cs_upper_def(dos, 6),
         expect_string('cs_upper_def', dos, 6, NULL) FROM czech_text
  UNION ALL SELECT id, 'cs_out_upper_def 6', 'DOS852', cs_out_upper_def(dos, 6),
         expect_string('cs_out_upper_def', dos, 6, NULL) FROM czech_text
  UNION ALL SELECT id, 'cs_convert 6 4', 'DOS852', cs_convert(dos, 6, 4),
         expect_string('cs_convert', dos, 6, 4) FROM czech_text
  UNION ALL SELECT id, 'cs_convert 6 5', 'DOS852', cs_convert(dos, 6, 5),
         expect_string('cs_convert', dos, 6, 5) FROM czech_text
  UNION ALL SELECT id, 'cs_out_def 7', 'ISO8859_2', cs_out_def(iso, 7),
         expect_string('cs_out_def', iso, 7, NULL) FROM czech_text
  UNION ALL SELECT id, 'cs_upper_def 7', 'ISO8859_2', cs_upper_def(iso, 7),
         expect_string('cs_upper_def', iso, 7, NULL) FROM czech_text
  UNION ALL SELECT id, 'cs_out_upper_def 7', 'ISO8859_2', cs_out_upper_def(iso, 7),
         expect_string('cs_out_upper_def', iso, 7, NULL) FROM czech_text
  UNION ALL SELECT id, 'cs_convert 7 4', 'ISO8859_2', cs_convert(iso, 7, 4),
         expect_string('cs_convert', iso, 7, 4) FROM czech_text
  UNION ALL SELECT id, 'cs_convert 7 6', 'ISO8859_2', cs_convert(iso, 7, 6),
         expect_string('cs_convert', iso, 7, 6) FROM czech_text
) WHERE NOT same_bytes(actual, expected);

/* The engine's own transliteration and UPPER, where the codes follow the code pages. */
SELECT 'FAIL engine oracle ' || label || ' text ' || id || ': ' || hex_of(actual)
       || ', engine ' || hex_of(engine)
FROM (
  SELECT id, 'cs_convert 4 6' label, cs_convert(win, 4, 6) actual,
         CAST(CAST(win AS VARCHAR(200) CHARACTER SET DOS852) AS VARCHAR(200) CHARACTER SET OCTETS) engine
         FROM czech_text WHERE id < 4
  UNION ALL SELECT id, 'cs_convert 3 6', cs_convert(win, 3, 6), dos FROM czech_text WHERE id < 4
  UNION ALL SELECT id, 'cs_convert 6 4', cs_convert(dos, 6, 4), win FROM czech_text WHERE id < 4
  UNION ALL SELECT id, 'cs_convert 6 3', cs_convert(dos, 6, 3), win FROM czech_text WHERE id < 4
  UNION ALL SELECT id, 'cs_convert 4 7', cs_convert(win, 4, 7),
         CAST(win AS VARCHAR(200) CHARACTER SET ISO8859_2) FROM czech_text WHERE with_iso
  UNION ALL SELECT id, 'cs_convert 7 4', cs_convert(iso, 7, 4),
         CAST(iso AS VARCHAR(200) CHARACTER SET WIN1250) FROM czech_text WHERE with_iso
  UNION ALL SELECT id, 'cs_convert 6 7', cs_convert(dos, 6, 7), iso FROM czech_text WHERE with_iso
  UNION ALL SELECT id, 'cs_convert 7 6', cs_convert(iso, 7, 6), dos FROM czech_text WHERE with_iso
  UNION ALL SELECT id, 'cs_upper', cs_upper(win), UPPER(win) FROM czech_text WHERE id < 4
  UNION ALL SELECT id, 'cs_upper_def 6', cs_upper_def(dos, 6), UPPER(dos) FROM czech_text WHERE id < 4
  /* Text 3 has no ť, whose capital in code 7 is 0xCB. */
  UNION ALL SELECT id, 'cs_upper_def 7', cs_upper_def(iso, 7), UPPER(iso) FROM czech_text WHERE id = 3
  UNION ALL SELECT id, 'cs_out_upper', cs_out_upper(win),
         UPPER(CAST(cs_out(win) AS VARCHAR(200) CHARACTER SET WIN1250)) FROM czech_text
) WHERE NOT same_bytes(actual, engine);

/* The results read back as text of the column's own character set. */
SELECT 'FAIL read back ' || id FROM czech_text
WHERE CAST(CAST(cs_convert(dos, 6, 4) AS VARCHAR(200) CHARACTER SET WIN1250) AS VARCHAR(200) CHARACTER SET UTF8)
      IS DISTINCT FROM utf AND id < 4;
SELECT 'done' FROM rdb$database;
