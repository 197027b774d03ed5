# SPDX-License-Identifier: MIT
# The functions of both modules, named once: NAME:CODES, CODES the number of
# code arguments after the text. The seven are in the legacy module's export
# order, which is also its DLL's ordinal order (1 to 7) and must never
# change: tests/unit/exports holds the fixed export lists the generated ones
# are compared with. The UDR module has cs_detect besides.
set(QUELVAR_FUNCTIONS cs_convert:2 cs_upper_def:1 cs_out_upper_def:1 cs_out_def:1 cs_upper:0 cs_out_upper:0 cs_out:0)
set(QUELVAR_UDR_ONLY_FUNCTIONS cs_detect)

# Where the generated header (quelvar_function_list.hpp) and export lists go.
set(QUELVAR_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)

set(QUELVAR_FUNCTION_NAMES "")
set(function_macro "")
set(map_lines "")
set(def_lines "")
set(ordinal 0)
foreach(entry IN LISTS QUELVAR_FUNCTIONS)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 codes)
  math(EXPR ordinal "${ordinal} + 1")
  list(APPEND QUELVAR_FUNCTION_NAMES ${name})
  string(APPEND function_macro " \\\n  X(${name}, ${codes})")
  string(APPEND map_lines "    ${name};\n")
  string(APPEND def_lines "  ${name} @${ordinal}\n")
endforeach()
list(LENGTH QUELVAR_FUNCTION_NAMES function_count)
if(NOT function_count EQUAL 7)
  message(FATAL_ERROR "cmake/QuelvarFunctions.cmake: the legacy module has seven functions, not ${function_count}")
endif()

file(CONFIGURE OUTPUT ${QUELVAR_GENERATED_DIR}/quelvar_function_list.hpp CONTENT
"// Written by CMake from cmake/QuelvarFunctions.cmake: do not edit.
#pragma once

// X(name, number of code arguments) for each of the seven, in export order.
#define QUELVAR_FOR_EACH_FUNCTION(X)${function_macro}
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
