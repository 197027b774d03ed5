/* SPDX-License-Identifier: MIT */
/* The PSQL function and the package of drop_dependents.sql's objects. */
SET TERM ^;
CREATE FUNCTION word_key (s VARCHAR(20)) RETURNS VARCHAR(20) AS
BEGIN
  RETURN cs_out_upper_def(s, 4);
END^
CREATE PACKAGE word_tools AS
BEGIN
  FUNCTION plain (s VARCHAR(20)) RETURNS VARCHAR(20);
END^
CREATE PACKAGE BODY word_tools AS
BEGIN
  FUNCTION plain (s VARCHAR(20)) RETURNS VARCHAR(20) AS
  BEGIN
    RETURN cs_out(s);
  END
END^
SET TERM ;^
COMMIT;
