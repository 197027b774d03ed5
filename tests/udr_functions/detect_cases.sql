/* SPDX-License-Identifier: MIT */
/*
 * cs_detect in SQL, run under SET NAMES UTF8 after quelvar_udr.sql; the
 * output is compared with detect_cases.expected.
 */
SET LIST ON;

/* NULL, '', ASCII, and bytes that read alike in every code: 4 but NULL. */
SELECT cs_detect(NULL) AS null_text, cs_detect('') AS empty_text, cs_detect('Dobry den, a-b+c') AS ascii,
       cs_detect(x'8461686f6a93') AS quotes_only
FROM rdb$database;

/* Words that only one code reads as Czech: šťáva in 4 and in 7, řeka in 6,
   čas in 5. */
SELECT cs_detect(x'9a9de17661') AS stava_in_4, cs_detect(cs_convert(x'9a9de17661', 4, 7)) AS stava_in_7,
       cs_detect(cs_convert(x'f8656b61', 4, 6)) AS reka_in_6, cs_detect(cs_convert(x'e86173', 4, 5)) AS cas_in_5
FROM rdb$database;

/* A sentence in each code, by the module's own conversion: the code found
   and whether converting from it gives the Windows-1250 bytes back. Code 7
   has no ž: in the letter table ISO 8859-2's ž is the byte of ľ. */
CREATE TABLE sentence (code INTEGER, txt VARCHAR(200) CHARACTER SET OCTETS);
COMMIT;
INSERT INTO sentence SELECT code, cs_convert(x'50f8ed6c699a209e6c759d6f75e86bfd206bf9f220fa70ec6c20efe162656c736be920f36479', 4, code)
  FROM (SELECT 1 code FROM rdb$database UNION ALL SELECT 2 FROM rdb$database UNION ALL SELECT 4 FROM rdb$database
        UNION ALL SELECT 5 FROM rdb$database UNION ALL SELECT 6 FROM rdb$database);
INSERT INTO sentence SELECT 7, cs_convert(x'50f8ed6c699a209a9d6173746efd206bf9f220fa70ec6c20efe162656c736be920f36479', 4, 7)
  FROM rdb$database;
SELECT code, cs_detect(txt) AS detected,
       CAST(cs_convert(txt, cs_detect(txt), 4) AS VARCHAR(200) CHARACTER SET WIN1250) AS repaired
FROM sentence ORDER BY code;

/* The engine's own transliteration into WIN1250, DOS852 and ISO8859_2
   columns, read straight from the columns. */
CREATE TABLE latin (w VARCHAR(100) CHARACTER SET WIN1250, d VARCHAR(100) CHARACTER SET DOS852,
                    i VARCHAR(100) CHARACTER SET ISO8859_2);
COMMIT;
INSERT INTO latin VALUES ('Příliš šťastný kůň úpěl ďábelské ódy', 'Příliš šťastný kůň úpěl ďábelské ódy',
                          'Příliš šťastný kůň úpěl ďábelské ódy');
SELECT cs_detect(w) AS win1250_column, cs_detect(d) AS dos852_column, cs_detect(i) AS iso8859_2_column FROM latin;

/* The declared length: 2000 bytes, the Czech word at the very end. */
SELECT CHAR_LENGTH(v) AS long_value_length, cs_detect(v) AS long_value
FROM (SELECT CAST(RPAD(CAST('' AS VARCHAR(1) CHARACTER SET NONE), 1996) || cs_convert(x'f8656b61', 4, 6)
              AS VARCHAR(2000) CHARACTER SET NONE) v
      FROM rdb$database);

/* The text ends at its first NUL, as for the seven functions, whatever
   follows: a repair by the answer converts only the part before it. Dvořák
   in Windows-1250, a NUL and the CP852 sentence (45 bytes) is 4, so the
   repair leaves it whole; in CP852 before the NUL it is 6. */
SELECT cs_detect(x'44766ff8e16b00' || cs_convert(x'50f8ed6c699a209e6c759d6f75e86bfd206bf9f220fa70ec6c20efe162656c736be920f36479', 4, 6))
         AS win_nul_dos,
       cs_detect(cs_convert(x'44766ff8e16b', 4, 6) || x'00' || x'50f8ed6c699a209e6c759d6f75e86bfd206bf9f220fa70ec6c20efe162656c736be920f36479')
         AS dos_nul_win,
       cs_detect(x'00' || cs_convert(x'50f8ed6c699a209e6c759d6f75e86bfd206bf9f220fa70ec6c20efe162656c736be920f36479', 4, 6))
         AS nul_first
FROM rdb$database;
