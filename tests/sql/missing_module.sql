/* SPDX-License-Identifier: MIT */
/* The functions are declared but their module is not where the engine looks. */
SELECT cs_out('a') FROM rdb$database;
