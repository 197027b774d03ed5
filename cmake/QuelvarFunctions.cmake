# SPDX-License-Identifier: MIT
# The functions of both modules, named once: NAME:CODES, CODES the number of
# code arguments after the text. The seven are in the legacy module's export
# order, which is also its DLL's ordinal order (1 to 7) and must never
# change: tests/module holds the fixed export lists the generated ones
# are compared with. The UDR module has cs_detect, cs_repair, cs_decide and
# cs_repair_mix besides, NAME:CODES or NAME:CODES:RESULT where the result is
# not the text; CODES is either the number of codes or, for INTEGER
# arguments that are no codes, their names (comma-separated).
set(QUELVAR_FUNCTIONS cs_convert:2 cs_upper_def:1 cs_out_upper_def:1 cs_out_def:1 cs_upper:0 cs_out_upper:0 cs_out:0)
set(QUELVAR_UDR_ONLY_FUNCTIONS cs_detect:0:INTEGER cs_repair:0 cs_decide:mix:INTEGER cs_repair_mix:mix)
# The UDR module's functions over memo columns, NAME:CODES[:RESULT], each its
# twin's name with _blob added: the text is a BLOB SUB_TYPE TEXT CHARACTER
# SET NONE, and so is the result unless RESULT names another type. Each has
# its call in src/quelvar_udr/blob_calls.hpp.
set(QUELVAR_UDR_BLOB_FUNCTIONS cs_convert_blob:2 cs_upper_def_blob:1 cs_out_upper_def_blob:1 cs_out_def_blob:1
  cs_upper_blob:0 cs_out_upper_blob:0 cs_out_blob:0 cs_detect_blob:0:INTEGER cs_repair_blob:0
  cs_decide_blob:mix:INTEGER cs_repair_mix_blob:mix)

# Everything below, up to the files the build writes, also serves the script
# cmake/check_declarations.cmake (cmake -P).
# The names alone: QUELVAR_FUNCTION_NAMES and QUELVAR_UDR_ONLY_NAMES.
list(TRANSFORM QUELVAR_FUNCTIONS REPLACE ":.*" "" OUTPUT_VARIABLE QUELVAR_FUNCTION_NAMES)
list(TRANSFORM QUELVAR_UDR_ONLY_FUNCTIONS REPLACE ":.*" "" OUTPUT_VARIABLE QUELVAR_UDR_ONLY_NAMES)
list(TRANSFORM QUELVAR_UDR_BLOB_FUNCTIONS REPLACE ":.*" "" OUTPUT_VARIABLE QUELVAR_UDR_BLOB_NAMES)
set(QUELVAR_BLOB_TEXT "BLOB SUB_TYPE TEXT CHARACTER SET NONE")

# The names of the INTEGER parameters after the text, from an entry's
# CODES: the codes' names for a number, else the names it gives.
function(quelvar_integer_names codes out)
  if(codes STREQUAL "2")
    set(names source_code target_code)
  elseif(codes STREQUAL "1")
    set(names code)
  elseif(codes MATCHES "^[0-9]+$")
    set(names "")
  else()
    string(REPLACE "," ";" names "${codes}")
  endif()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# How many INTEGER parameters follow the text.
function(quelvar_integer_count codes out)
  quelvar_integer_names("${codes}" names)
  list(LENGTH names count)
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# The INTEGER parameters after the text, as the UDR declarations and the
# migration name them.
function(quelvar_code_parameters codes out)
  quelvar_integer_names("${codes}" names)
  set(parameters "")
  foreach(name IN LISTS names)
    string(APPEND parameters ", ${name} INTEGER")
  endforeach()
  set(${out} "${parameters}" PARENT_SCOPE)
endfunction()

# The statement each script must hold for one ENTRY of the lists, word for
# word: KIND is udf (quelvar_udf.sql), udr (quelvar_udr.sql) or migration
# (quelvar_udf_to_udr.sql, which alters the seven and creates the rest).
function(quelvar_declaration kind entry length out)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 codes)
  list(LENGTH entry fields)
  set(result "")
  if(fields GREATER 2)
    list(GET entry 2 result)
  endif()
  quelvar_code_parameters(${codes} parameters)
  list(FIND QUELVAR_FUNCTION_NAMES "${name}" legacy_index)
  set(text_parameter "s VARCHAR(${length}) CHARACTER SET NONE")
  if(name MATCHES "_blob$")
    set(text_parameter "b ${QUELVAR_BLOB_TEXT}")
    if(NOT result)
      set(result "${QUELVAR_BLOB_TEXT}")
    endif()
  endif()
  if(kind STREQUAL "udf")
    string(REPEAT ", INTEGER" ${codes} integers)
    set(text "DECLARE EXTERNAL FUNCTION ${name}
  CSTRING(32765) CHARACTER SET NONE NULL${integers}
  RETURNS CSTRING(32765) CHARACTER SET NONE FREE_IT
  ENTRY_POINT '${name}' MODULE_NAME 'quelvar_udf';")
  elseif(kind STREQUAL "udr")
    if(NOT result)
      set(result "VARCHAR(${length}) CHARACTER SET NONE")
    endif()
    set(text "CREATE FUNCTION ${name} (${text_parameter}${parameters})
  RETURNS ${result}
  EXTERNAL NAME 'quelvar_udr!${name}' ENGINE UDR;")
  elseif(name MATCHES "_blob$")
    set(text "  EXECUTE STATEMENT 'CREATE FUNCTION ' || prefix || '${name} (${text_parameter}${parameters})'
    || ' RETURNS ${result} EXTERNAL NAME ''quelvar_udr!${name}'' ENGINE UDR';")
  elseif(NOT legacy_index EQUAL -1)
    set(text "  EXECUTE STATEMENT 'ALTER FUNCTION ' || prefix || '${name} ' || arg || '${parameters})' || result
    || '${name}'' ENGINE UDR';")
  elseif(NOT result)
    set(text "  EXECUTE STATEMENT 'CREATE FUNCTION ' || prefix || '${name} ' || arg || '${parameters})' || result
    || '${name}'' ENGINE UDR';")
  else()
    set(text "  EXECUTE STATEMENT 'CREATE FUNCTION ' || prefix || '${name} ' || arg || '${parameters}) RETURNS ${result}'
    || ' EXTERNAL NAME ''quelvar_udr!${name}'' ENGINE UDR';")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The entries a script of KIND declares, in the order it declares them.
function(quelvar_declared_entries kind out)
  if(kind STREQUAL "udf")
    set(${out} "${QUELVAR_FUNCTIONS}" PARENT_SCOPE)
  else()
    set(${out} "${QUELVAR_FUNCTIONS};${QUELVAR_UDR_ONLY_FUNCTIONS};${QUELVAR_UDR_BLOB_FUNCTIONS}" PARENT_SCOPE)
  endif()
endfunction()

# The migration's statements, written into it by the build.
function(quelvar_migration_declarations out)
  quelvar_declared_entries(migration entries)
  set(lines "")
  foreach(entry IN LISTS entries)
    quelvar_declaration(migration ${entry} "" text)
    string(APPEND lines "${text}\n")
  endforeach()
  string(REGEX REPLACE "\n$" "" lines "${lines}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The block a declaration script runs one statement of quelvar_declaration
# in: the statement runs only where the script's check found the function
# not declared yet (it sets QUELVAR_HAS_<NAME> for each one it found).
function(quelvar_guarded_declaration kind entry length out)
  quelvar_declaration(${kind} ${entry} "${length}" text)
  string(REGEX REPLACE ":.*" "" name "${entry}")
  string(TOUPPER "${name}" upper)
  string(REGEX REPLACE ";$" "" text "${text}")
  string(REPLACE "'" "''" text "${text}")
  set(${out} "EXECUTE BLOCK AS BEGIN IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'QUELVAR_HAS_${upper}') IS NULL) THEN EXECUTE STATEMENT
'${text}'; END^" PARENT_SCOPE)
endfunction()

# The migration's statements for a database migrated before the UDR module
# had all its functions: each UDR-only function that is missing, created.
function(quelvar_migration_missing_creates out)
  set(lines "")
  foreach(entry IN LISTS QUELVAR_UDR_ONLY_FUNCTIONS QUELVAR_UDR_BLOB_FUNCTIONS)
    string(REGEX REPLACE ":.*" "" name "${entry}")
    string(TOUPPER "${name}" upper)
    quelvar_declaration(migration ${entry} "" text)
    string(APPEND lines "  IF (NOT EXISTS (SELECT 1 FROM rdb$functions WHERE rdb$function_name = '${upper}'"
      " AND rdb$package_name IS NULL)) THEN\n  BEGIN\n  ${text}\n    created_names = created_names || ' ${name}';\n  END\n")
  endforeach()
  string(REGEX REPLACE "\n$" "" lines "${lines}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The migration's copies of the legacy declarations under names of its own
# (quelvar$legacy_NAME), made and dropped in its transaction, so that one
# scan compares each row's legacy key with its UDR key; and their drops.
function(quelvar_migration_legacy_copies copies_out drops_out)
  set(copies "")
  set(drops "")
  foreach(entry IN LISTS QUELVAR_FUNCTIONS)
    string(REGEX REPLACE ":.*" "" name "${entry}")
    quelvar_declaration(udf ${entry} "" text)
    string(REPLACE "FUNCTION ${name}\n" "FUNCTION quelvar$legacy_${name}" text "${text}")
    string(REPLACE "\n" " " text "${text}")
    string(REGEX REPLACE " +" " " text "${text}")
    string(REGEX REPLACE ";$" "" text "${text}")
    string(REPLACE "'" "''" text "${text}")
    string(APPEND copies "    EXECUTE STATEMENT '${text}';\n")
    string(APPEND drops "    EXECUTE STATEMENT 'DROP EXTERNAL FUNCTION quelvar$legacy_${name}';\n")
  endforeach()
  string(REGEX REPLACE "\n$" "" copies "${copies}")
  string(REGEX REPLACE "\n$" "" drops "${drops}")
  set(${copies_out} "${copies}" PARENT_SCOPE)
  set(${drops_out} "${drops}" PARENT_SCOPE)
endfunction()

# The migration's comparison of the two modules: for each of the seven, the
# statement counting the codes (a, b of the table quelvar_codes) for which
# its legacy copy and the UDR function give other bytes for the text :p.
function(quelvar_migration_probe out)
  set(probe "")
  foreach(entry IN LISTS QUELVAR_FUNCTIONS)
    string(REPLACE ":" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 codes)
    set(from "rdb$database")
    set(arguments ":p")
    if(codes GREATER 0)
      set(from "quelvar_codes a")
      string(APPEND arguments ", a.c")
    endif()
    if(codes GREATER 1)
      string(APPEND from ", quelvar_codes b")
      string(APPEND arguments ", b.c")
    endif()
    set(legacy "quelvar$legacy_${name}(${arguments})")
    set(udr "' || prefix || '${name}(${arguments})")
    string(APPEND probe "      EXECUTE STATEMENT (probe_codes || 'SELECT COUNT(*) FROM ${from} WHERE ${legacy}"
      " IS DISTINCT FROM ${udr} OR OCTET_LENGTH(${legacy}) IS DISTINCT FROM OCTET_LENGTH(${udr})')"
      " (p := probe_text) INTO :found;\n      disagreements = disagreements + found;\n")
  endforeach()
  string(REGEX REPLACE "\n$" "" probe "${probe}")
  set(${out} "${probe}" PARENT_SCOPE)
endfunction()

# Stops with a message unless SCRIPT declares exactly the functions of the
# lists, in their order, each by the block quelvar_guarded_declaration gives:
# the declaration scripts keep each function's comment beside its statement,
# so they are written by hand and held to the list here.
function(quelvar_check_declarations script kind length)
  file(READ "${script}" content)
  if(kind STREQUAL "udf")
    set(opening "'DECLARE EXTERNAL FUNCTION ")
  else()
    set(opening "'CREATE FUNCTION ")
  endif()
  string(REGEX MATCHALL "(^|\n)${opening}" openings "${content}")
  list(LENGTH openings declared)
  quelvar_declared_entries(${kind} entries)
  list(LENGTH entries wanted)
  if(NOT declared EQUAL wanted)
    message(FATAL_ERROR "${script}: ${declared} statements '${opening}...', where "
      "cmake/QuelvarFunctions.cmake lists ${wanted} functions")
  endif()
  set(rest "${content}")
  foreach(entry IN LISTS entries)
    quelvar_guarded_declaration(${kind} ${entry} "${length}" text)
    string(FIND "${rest}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${script} does not declare, after the functions before it in "
        "cmake/QuelvarFunctions.cmake:\n${text}")
    endif()
    string(SUBSTRING "${rest}" ${at} -1 rest)
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

# Where the generated header (functions/quelvar_function_list.hpp) and the
# export lists go.
set(QUELVAR_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)

set(function_macro "")
set(case_macro "")
set(map_lines "")
set(def_lines "")
set(ordinal 0)
foreach(entry IN LISTS QUELVAR_FUNCTIONS)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 codes)
  math(EXPR ordinal "${ordinal} + 1")
  string(APPEND function_macro " \\\n  X(${name}, ${codes})")
  string(REGEX REPLACE "^cs_" "" case "${name}")
  string(APPEND case_macro " \\\n  X(${case}, ${name}, ${codes})")
  string(APPEND map_lines "    ${name};\n")
  string(APPEND def_lines "  ${name} @${ordinal}\n")
endforeach()
set(blob_function_macro "")
foreach(entry IN LISTS QUELVAR_UDR_BLOB_FUNCTIONS)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 codes)
  quelvar_integer_count("${codes}" integers)
  set(result text)
  list(LENGTH entry fields)
  if(fields GREATER 2)
    list(GET entry 2 result)
    string(TOLOWER "${result}" result)
  endif()
  string(APPEND blob_function_macro " \\\n  X(${name}, ${integers}, ${result})")
endforeach()
list(LENGTH QUELVAR_FUNCTION_NAMES function_count)
if(NOT function_count EQUAL 7)
  message(FATAL_ERROR "cmake/QuelvarFunctions.cmake: the legacy module has seven functions, not ${function_count}")
endif()

file(CONFIGURE OUTPUT ${QUELVAR_GENERATED_DIR}/functions/quelvar_function_list.hpp CONTENT
"// Written by CMake from cmake/QuelvarFunctions.cmake: do not edit.
#pragma once

// X(name, number of code arguments) for each of the seven, in export order.
#define QUELVAR_FOR_EACH_FUNCTION(X)${function_macro}

// X(short name, name, number of code arguments): the same, each also by its
// name without the cs_ prefix, as the tests' cases call it.
#define QUELVAR_FOR_EACH_FUNCTION_CASE(X)${case_macro}

// X(name, number of INTEGER arguments, result: text or integer) for each of
// the UDR module's functions over BLOB SUB_TYPE TEXT, in declaration order.
#define QUELVAR_FOR_EACH_BLOB_FUNCTION(X)${blob_function_macro}
")
file(CONFIGURE OUTPUT ${QUELVAR_GENERATED_DIR}/quelvar_udf.map CONTENT
"/* The module's whole interface: the seven entry points, in export order. */
{
  global:
${map_lines}  local:
    *;
};
")
file(CONFIGURE OUTPUT ${QUELVAR_GENERATED_DIR}/quelvar_udf.def CONTENT
"; The module's whole interface: the seven entry points, C calling convention,
; undecorated, numbered in export order.
LIBRARY quelvar_udf.dll
EXPORTS
${def_lines}")
set(QUELVAR_EXPORT_MAP ${QUELVAR_GENERATED_DIR}/quelvar_udf.map)
set(QUELVAR_EXPORT_DEF ${QUELVAR_GENERATED_DIR}/quelvar_udf.def)

# The name lists of a drop script: its DROP statements (STATEMENT is "DROP
# EXTERNAL FUNCTION" or "DROP FUNCTION"), and the names in capitals as the
# query for dependents quotes them, four to a line.
function(quelvar_drop_lists names statement drops_variable depended_on_variable)
  set(drops "")
  set(quoted "")
  foreach(name IN LISTS names)
    string(APPEND drops "${statement} ${name};\n")
    string(TOUPPER "${name}" upper)
    list(APPEND quoted "''${upper}''")
  endforeach()
  set(lines "")
  set(line "")
  set(in_line 0)
  foreach(name IN LISTS quoted)
    if(in_line EQUAL 4)
      string(APPEND lines "${line},'\n    || ' ")
      set(line "")
      set(in_line 0)
    endif()
    if(in_line GREATER 0)
      string(APPEND line ", ")
    endif()
    string(APPEND line "${name}")
    math(EXPR in_line "${in_line} + 1")
  endforeach()
  string(REGEX REPLACE "\n$" "" drops "${drops}")
  set(${drops_variable} "${drops}" PARENT_SCOPE)
  set(${depended_on_variable} "    || ' AND d.rdb$depended_on_name IN (${lines}${line})'" PARENT_SCOPE)
endfunction()

# Stops with a message unless SOURCE names each function of ENTRIES on a
# comment line of its own ("//   NAME"), in the list's order, right before
# its expansion of MACRO: a grep for a function's name then finds where it is
# made.
function(quelvar_check_named_expansion source macro entries)
  file(READ "${source}" content)
  set(names "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE ":.*" "" name "${entry}")
    string(APPEND names "//   ${name}\n")
  endforeach()
  string(FIND "${content}" "${names}${macro}(" at)
  if(at EQUAL -1)
    # Indented, the lines show as they are to be written.
    string(REPLACE "\n" "\n  " shown "  ${names}")
    message(FATAL_ERROR "${source}: its ${macro}(...) is not preceded by these comment lines, "
      "one for each function of cmake/QuelvarFunctions.cmake:\n${shown}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
endfunction()
