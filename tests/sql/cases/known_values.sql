/* SPDX-License-Identifier: MIT */
/*
 * Hand-checked calls written as SQL users write them, literals in, bytes out.
 * žluťoučký in Windows-1250 is 9E 6C 75 9D 6F 75 E8 6B FD.
 */
SET HEADING OFF;
SELECT 'FAIL ' || label || ': ' || hex_of(actual) || ', expected ' || hex_of(expected)
FROM (
  /* VARCHAR, so that the shorter literals below are not padded. */
  SELECT 'cs_out' label, cs_out(x'9E6C759D6F75E86BFD') actual,
         CAST(x'7A6C75746F75636B79' AS VARCHAR(40) CHARACTER SET OCTETS) expected FROM rdb$database
  UNION ALL SELECT 'cs_out_def 4', cs_out_def(x'9E6C759D6F75E86BFD', 4),
         x'7A6C75746F75636B79' FROM rdb$database
  UNION ALL SELECT 'cs_convert 4 8', cs_convert(x'9E6C759D6F75E86BFD', 4, 8),
         x'7A6C75746F75636B79' FROM rdb$database
  UNION ALL SELECT 'cs_convert 4 6', cs_convert(x'9E6C759D6F75E86BFD', 4, 6),
         x'A76C759C6F759F6BEC' FROM rdb$database
  UNION ALL SELECT 'cs_convert 6 4', cs_convert(x'A76C759C6F759F6BEC', 6, 4),
         x'9E6C759D6F75E86BFD' FROM rdb$database
  UNION ALL SELECT 'cs_upper', cs_upper(x'9E6C759D6F75E86BFD'),
         x'8E4C558D4F55C84BDD' FROM rdb$database
  UNION ALL SELECT 'cs_upper_def 3', cs_upper_def(x'9E6C759D6F75E86BFD', 3),
         x'8E4C558D4F55C84BDD' FROM rdb$database
  UNION ALL SELECT 'cs_upper_def 6', cs_upper_def(x'A76C759C6F759F6BEC', 6),
         x'A64C559B4F55AC4BED' FROM rdb$database
  UNION ALL SELECT 'cs_out_upper', cs_out_upper(x'9E6C759D6F75E86BFD'),
         x'5A4C55544F55434B59' FROM rdb$database
  UNION ALL SELECT 'cs_out_upper of capitals', cs_out_upper(x'8E4C558D4F55C84BDD'),
         x'5A4C55544F55434B59' FROM rdb$database
  UNION ALL SELECT 'cs_out_upper_def 6', cs_out_upper_def(x'A76C759C6F759F6BEC', 6),
         x'5A4C55544F55434B59' FROM rdb$database
  /* ä is no letter of the table: the table route keeps its case, the host's does not. */
  UNION ALL SELECT 'cs_upper E4 E1', cs_upper(x'E4E1'), x'E4C1' FROM rdb$database
  UNION ALL SELECT 'cs_out_upper E4 E1', cs_out_upper(x'E4E1'), x'C441' FROM rdb$database
  /* The host route reads every byte as Windows-1250, whatever the code. */
  UNION ALL SELECT 'cs_out_upper_def F5 6', cs_out_upper_def(x'F5', 6), x'D5' FROM rdb$database
  /* Out-of-range and NULL codes are the plain row. */
  UNION ALL SELECT 'cs_upper_def 0', cs_upper_def(x'E161', 0), x'E141' FROM rdb$database
  UNION ALL SELECT 'cs_upper_def NULL', cs_upper_def(x'E161', NULL), x'E141' FROM rdb$database
  UNION ALL SELECT 'cs_upper_def -2147483648', cs_upper_def(x'E161', -2147483648), x'E141' FROM rdb$database
  UNION ALL SELECT 'cs_out_upper_def 9', cs_out_upper_def(x'E161', 9), x'C141' FROM rdb$database
  UNION ALL SELECT 'cs_out_upper_def NULL', cs_out_upper_def(x'E161', NULL), x'C141' FROM rdb$database
  UNION ALL SELECT 'cs_out_def -1', cs_out_def(x'9E6C759D6F75E86BFD', -1),
         x'9E6C759D6F75E86BFD' FROM rdb$database
  UNION ALL SELECT 'cs_out_def NULL', cs_out_def(x'9E6C759D6F75E86BFD', NULL),
         x'9E6C759D6F75E86BFD' FROM rdb$database
  UNION ALL SELECT 'cs_convert 9 6', cs_convert(x'9E6C759D6F75E86BFD', 9, 6),
         x'9E6C759D6F75E86BFD' FROM rdb$database
  UNION ALL SELECT 'cs_convert NULL 6', cs_convert(x'9E6C759D6F75E86BFD', NULL, 6),
         x'9E6C759D6F75E86BFD' FROM rdb$database
  UNION ALL SELECT 'cs_convert 4 NULL', cs_convert(x'9E6C759D6F75E86BFD', 4, NULL),
         x'7A6C75746F75636B79' FROM rdb$database
  UNION ALL SELECT 'cs_convert 4 2147483647', cs_convert(x'9E6C759D6F75E86BFD', 4, 2147483647),
         x'7A6C75746F75636B79' FROM rdb$database
  /* Code 1 takes '-' and '+' for Á and Č, also where they were punctuation. */
  UNION ALL SELECT 'cs_convert 1 4', cs_convert(x'2D2BA6B7', 1, 4), x'C1C8CCFA' FROM rdb$database
  /* Code 7: ISO 8859-2's ž (BE) is read as ľ; its own Ť (AB) is no letter. */
  UNION ALL SELECT 'cs_convert 7 4', cs_convert(x'BEAEABCB', 7, 4), x'BE8EAB8D' FROM rdb$database
  UNION ALL SELECT 'cs_upper_def 7 BE', cs_upper_def(x'BEAE', 7), x'BCAE' FROM rdb$database
  /* Bytes the source does not hold pass unchanged, whatever the target reads. */
  UNION ALL SELECT 'cs_convert 5 4 8C', cs_convert(x'8C', 5, 4), x'8C' FROM rdb$database
  UNION ALL SELECT 'cs_convert 4 5 A0', cs_convert(x'A0', 4, 5), x'A0' FROM rdb$database
) WHERE NOT same_bytes(actual, expected);
SELECT 'done' FROM rdb$database;
