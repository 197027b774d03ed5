/* SPDX-License-Identifier: MIT */
/* What the dependent objects of dependents.sql give, bytes as hex. */
SET LIST ON;
SELECT id, CAST(plain_name AS VARCHAR(40) CHARACTER SET OCTETS) plain_name,
       CAST(name_dos AS VARCHAR(40) CHARACTER SET OCTETS) name_dos
FROM person ORDER BY id;
SELECT id, CAST(upper_name AS VARCHAR(40) CHARACTER SET OCTETS) upper_name,
       CAST(dos_from_win AS VARCHAR(40) CHARACTER SET OCTETS) dos_from_win,
       CAST(win_from_dos AS VARCHAR(40) CHARACTER SET OCTETS) win_from_dos
FROM person_view ORDER BY id;
SELECT id, CAST(upper_def AS VARCHAR(40) CHARACTER SET OCTETS) upper_def,
       CAST(out_def AS VARCHAR(40) CHARACTER SET OCTETS) out_def,
       CAST(out_upper_def AS VARCHAR(40) CHARACTER SET OCTETS) out_upper_def
FROM person_in_code(6);
SELECT id, CAST(search_key(name) AS VARCHAR(40) CHARACTER SET OCTETS) search_key FROM person ORDER BY id;
/* The expression index finds the row by its plain upper-case name. */
SET PLAN ON;
SELECT id AS found FROM person WHERE CAST(cs_out_upper(name) AS VARCHAR(40) CHARACTER SET NONE) = 'DABELSKE ODY';
SET PLAN OFF;
