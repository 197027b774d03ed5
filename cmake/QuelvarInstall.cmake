# SPDX-License-Identifier: MIT
# Install rules: each module into the directory the installed Firebird loads
# it from, the SQL scripts into share/quelvar_udf. Every directory is a cache
# variable; the defaults come from the Firebird found on this machine.
#
# Before including this file, set QUELVAR_UDF_SQL_FILES and
# QUELVAR_UDR_SQL_FILES to the scripts to install.
include(GNUInstallDirs)

# The root of the installed Firebird (…/firebird/3.0 or …/firebird/4.0 on
# Debian): the directory whose lib/ holds libib_util.so. fb_config names the
# UDF directory on 3.0 but only prints its usage on 4.0, so it is asked first
# and the layout is the fallback.
function(quelvar_find_firebird_root out_root out_version)
  set(roots)
  foreach(prefix IN LISTS CMAKE_SYSTEM_PREFIX_PATH)
    file(GLOB found LIST_DIRECTORIES true
      "${prefix}/lib/${CMAKE_LIBRARY_ARCHITECTURE}/firebird/*/lib/libib_util.so"
      "${prefix}/lib/firebird/*/lib/libib_util.so")
    list(APPEND roots ${found})
  endforeach()
  list(TRANSFORM roots REPLACE "/lib/libib_util\\.so$" "")
  # / and /usr are one tree on a merged-/usr system.
  set(real_roots)
  foreach(root IN LISTS roots)
    file(REAL_PATH ${root} real)
    list(APPEND real_roots ${real})
  endforeach()
  set(roots ${real_roots})
  list(REMOVE_DUPLICATES roots)
  list(SORT roots COMPARE NATURAL ORDER DESCENDING)
  set(root "")
  set(version "")
  if(roots)
    list(GET roots 0 root)
    get_filename_component(version ${root} NAME)
    list(LENGTH roots count)
    if(count GREATER 1)
      message(STATUS "Several Firebird versions found (${roots}); installing for ${version}")
    endif()
  endif()
  set(${out_root} ${root} PARENT_SCOPE)
  set(${out_version} ${version} PARENT_SCOPE)
endfunction()

# A Firebird tree in the release layout, as Firebird's own installer puts it
# in /opt/firebird (5.0, 6.0): bin/fb_config, lib/libib_util.so, UDF/ and
# plugins/udr/. Its fb_config names /opt/firebird wherever the tree is, so
# the layout names the directories; fb_config gives only the version.
function(quelvar_release_tree_version root out_version)
  set(${out_version} "" PARENT_SCOPE)
  file(GLOB engines "${root}/plugins/libEngine*.so")
  if(NOT EXISTS "${root}/bin/fb_config" OR NOT EXISTS "${root}/lib/libib_util.so" OR NOT engines)
    return()
  endif()
  execute_process(COMMAND "${root}/bin/fb_config" --version
    OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(version MATCHES "^([0-9]+\\.[0-9]+)\\.")
    set(${out_version} ${CMAKE_MATCH_1} PARENT_SCOPE)
  endif()
endfunction()

function(quelvar_fb_config_dir option out)
  set(${out} "" PARENT_SCOPE)
  find_program(QUELVAR_FB_CONFIG fb_config)
  mark_as_advanced(QUELVAR_FB_CONFIG)
  if(NOT QUELVAR_FB_CONFIG)
    return()
  endif()
  execute_process(COMMAND ${QUELVAR_FB_CONFIG} ${option}
    OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  # Firebird 4.0's fb_config prints its usage for every option.
  if(status EQUAL 0 AND dir MATCHES "^/[^\n ]*$")
    set(${out} ${dir} PARENT_SCOPE)
  endif()
endfunction()

if(WIN32)
  # Relative to the install prefix: point CMAKE_INSTALL_PREFIX at the
  # Firebird directory, or copy the DLL by hand (see the README).
  set(QUELVAR_FIREBIRD_VERSION "" CACHE STRING "Firebird version the package is for")
  set(quelvar_udf_dir UDF)
  set(quelvar_udr_dir plugins/udr)
else()
  set(QUELVAR_FIREBIRD_ROOT "$ENV{QUELVAR_FIREBIRD_ROOT}" CACHE PATH
    "A Firebird tree in the release layout to install into (e.g. /opt/firebird); empty: Debian's Firebird")
  set(quelvar_udf_dir "")
  set(quelvar_plugins_dir "")
  if(QUELVAR_FIREBIRD_ROOT)
    quelvar_release_tree_version("${QUELVAR_FIREBIRD_ROOT}" quelvar_version)
    if(NOT quelvar_version)
      message(FATAL_ERROR "QUELVAR_FIREBIRD_ROOT=${QUELVAR_FIREBIRD_ROOT} is no Firebird tree in the release layout "
        "(bin/fb_config, lib/libib_util.so, plugins/libEngine*.so)")
    endif()
    set(quelvar_root "${QUELVAR_FIREBIRD_ROOT}")
    message(STATUS "Installing into the Firebird ${quelvar_version} tree ${quelvar_root}")
  else()
    quelvar_find_firebird_root(quelvar_root quelvar_version)
    quelvar_fb_config_dir(--udfdir quelvar_udf_dir)
    quelvar_fb_config_dir(--pluginsdir quelvar_plugins_dir)
  endif()
  set(QUELVAR_FIREBIRD_VERSION "${quelvar_version}" CACHE STRING
    "Firebird version the modules are installed and packaged for (3.0, 4.0, 5.0)")
  if(NOT quelvar_udf_dir AND quelvar_root)
    set(quelvar_udf_dir ${quelvar_root}/UDF)
  endif()
  if(quelvar_plugins_dir)
    set(quelvar_udr_dir ${quelvar_plugins_dir}/udr)
  elseif(quelvar_root)
    set(quelvar_udr_dir ${quelvar_root}/plugins/udr)
  endif()
  if(NOT quelvar_udf_dir)
    message(WARNING "No installed Firebird found: set QUELVAR_UDF_INSTALL_DIR and QUELVAR_UDR_INSTALL_DIR to install")
    set(quelvar_udf_dir ${CMAKE_INSTALL_LIBDIR}/firebird/UDF)
    set(quelvar_udr_dir ${CMAKE_INSTALL_LIBDIR}/firebird/plugins/udr)
  endif()
endif()

set(QUELVAR_UDF_INSTALL_DIR "${quelvar_udf_dir}" CACHE PATH
  "Where quelvar_udf is installed: the server's UDF directory")
set(QUELVAR_UDR_INSTALL_DIR "${quelvar_udr_dir}" CACHE PATH
  "Where libquelvar_udr.so is installed: the UDR engine's module directory (plugins.conf)")
set(QUELVAR_SQL_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/quelvar_udf" CACHE PATH
  "Where the SQL declaration scripts are installed")
set(QUELVAR_DOC_INSTALL_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/quelvar-udf" CACHE PATH
  "Where the README and its pages (docs/) are installed")

# The engine loads the module; nothing links it, so no namelink and no
# import library.
install(TARGETS quelvar_udf
  LIBRARY DESTINATION ${QUELVAR_UDF_INSTALL_DIR} COMPONENT modules
  RUNTIME DESTINATION ${QUELVAR_UDF_INSTALL_DIR} COMPONENT modules)
install(FILES ${QUELVAR_UDF_SQL_FILES} DESTINATION ${QUELVAR_SQL_INSTALL_DIR} COMPONENT modules)
if(TARGET quelvar_udr)
  install(TARGETS quelvar_udr
    LIBRARY DESTINATION ${QUELVAR_UDR_INSTALL_DIR} COMPONENT modules)
  install(FILES ${QUELVAR_UDR_SQL_FILES} DESTINATION ${QUELVAR_SQL_INSTALL_DIR} COMPONENT modules)
endif()
# The README with the pages it links to, so that its links work where installed.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${QUELVAR_DOC_INSTALL_DIR} COMPONENT modules)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${QUELVAR_DOC_INSTALL_DIR}/docs COMPONENT modules)
