/* SPDX-License-Identifier: MIT */
/* The database's state: online, every index active, the seven functions' engine. */
SET LIST ON;
SELECT mon$shutdown_mode AS shutdown_mode FROM mon$database;
SELECT TRIM(rdb$index_name) AS index_name, COALESCE(rdb$index_inactive, 0) AS inactive
FROM rdb$indices WHERE rdb$relation_name = 'DOC' ORDER BY rdb$index_name;
SELECT TRIM(rdb$function_name) AS function_name, COALESCE(TRIM(rdb$engine_name), 'legacy UDF') AS engine
FROM rdb$functions WHERE rdb$function_name STARTING WITH 'CS_' ORDER BY rdb$function_name;
