/* SPDX-License-Identifier: MIT */
/* How the database declares the seven functions, without the names of the
   domains the engine made up for their arguments. */
SET HEADING OFF;
SELECT TRIM(f.rdb$function_name), TRIM(COALESCE(f.rdb$engine_name, '-')), TRIM(COALESCE(f.rdb$module_name, '-')),
       TRIM(COALESCE(f.rdb$entrypoint, '-')), COALESCE(f.rdb$legacy_flag, -1), f.rdb$return_argument,
       a.rdb$argument_position, TRIM(COALESCE(a.rdb$argument_name, '-')),
       COALESCE(a.rdb$field_type, d.rdb$field_type), COALESCE(a.rdb$field_length, d.rdb$field_length),
       COALESCE(a.rdb$character_set_id, d.rdb$character_set_id), COALESCE(a.rdb$mechanism, -1),
       COALESCE(a.rdb$null_flag, d.rdb$null_flag, 0)
FROM rdb$functions f
JOIN rdb$function_arguments a ON a.rdb$function_name = f.rdb$function_name
LEFT JOIN rdb$fields d ON d.rdb$field_name = a.rdb$field_source
WHERE f.rdb$function_name STARTING WITH 'CS_'
ORDER BY 1, 7;
