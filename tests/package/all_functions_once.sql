/* SPDX-License-Identifier: MIT */
/* Each of the seven functions once, on žluťoučký kůň in Windows-1250
   (9E 6C 75 9D 6F 75 E8 6B FD 20 6B F9 F2). */
SET HEADING OFF;
SELECT IIF(CAST(r AS VARCHAR(20) CHARACTER SET OCTETS) = e, 'ok ', 'FAIL ') || f
FROM (
  SELECT 'cs_convert' f, cs_convert(x'9E6C759D6F75E86BFD206BF9F2', 4, 6) r,
         x'A76C759C6F759F6BEC206B85E5' e FROM rdb$database
  UNION ALL SELECT 'cs_out', cs_out(x'9E6C759D6F75E86BFD206BF9F2'),
         x'7A6C75746F75636B79206B756E' FROM rdb$database
  UNION ALL SELECT 'cs_out_def', cs_out_def(x'A76C759C6F759F6BEC206B85E5', 6),
         x'7A6C75746F75636B79206B756E' FROM rdb$database
  UNION ALL SELECT 'cs_upper', cs_upper(x'9E6C759D6F75E86BFD206BF9F2'),
         x'8E4C558D4F55C84BDD204BD9D2' FROM rdb$database
  UNION ALL SELECT 'cs_upper_def', cs_upper_def(x'A76C759C6F759F6BEC206B85E5', 6),
         x'A64C559B4F55AC4BED204BDED5' FROM rdb$database
  UNION ALL SELECT 'cs_out_upper', cs_out_upper(x'9E6C759D6F75E86BFD206BF9F2'),
         x'5A4C55544F55434B59204B554E' FROM rdb$database
  UNION ALL SELECT 'cs_out_upper_def', cs_out_upper_def(x'A76C759C6F759F6BEC206B85E5', 6),
         x'5A4C55544F55434B59204B554E' FROM rdb$database
);
