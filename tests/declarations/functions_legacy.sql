/* SPDX-License-Identifier: MIT */
/* functions.sql for an engine without UDRs (2.5), whose system tables lack
   the columns that came with them. */
SET HEADING OFF;
SELECT TRIM(f.rdb$function_name), TRIM(COALESCE(f.rdb$module_name, '-')), TRIM(COALESCE(f.rdb$entrypoint, '-')),
       f.rdb$return_argument, a.rdb$argument_position, a.rdb$field_type, a.rdb$field_length,
       a.rdb$character_set_id, COALESCE(a.rdb$mechanism, -1)
FROM rdb$functions f
JOIN rdb$function_arguments a ON a.rdb$function_name = f.rdb$function_name
WHERE f.rdb$function_name STARTING WITH 'CS_'
ORDER BY 1, 5;
