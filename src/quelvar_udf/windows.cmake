# SPDX-License-Identifier: MIT
# The Windows side of the module: Firebird's ib_util.dll to import from, the
# export list in .def form, the version record, and a DLL that needs no
# runtime DLL of the compiler beside it.
enable_language(RC)

# ib_util.h is the same header on every platform: take Debian's (firebird-dev)
# alone, not the rest of the host's include directory.
find_file(QUELVAR_IB_UTIL_HEADER ib_util.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(QUELVAR_IB_UTIL_INCLUDE_DIR ${CMAKE_CURRENT_BINARY_DIR}/ib_util_include)
configure_file(${QUELVAR_IB_UTIL_HEADER} ${QUELVAR_IB_UTIL_INCLUDE_DIR}/ib_util.h COPYONLY)

# Import library for Firebird's ib_util.dll, made from the one name it must give.
set(QUELVAR_IB_UTIL_DEF ${CMAKE_CURRENT_LIST_DIR}/ib_util.def)
set(QUELVAR_IB_UTIL_IMPORT_LIBRARY ${CMAKE_CURRENT_BINARY_DIR}/libib_util.dll.a)
add_custom_command(OUTPUT ${QUELVAR_IB_UTIL_IMPORT_LIBRARY}
  COMMAND ${CMAKE_DLLTOOL} --input-def ${QUELVAR_IB_UTIL_DEF} --dllname ib_util.dll --output-lib ${QUELVAR_IB_UTIL_IMPORT_LIBRARY}
  DEPENDS ${QUELVAR_IB_UTIL_DEF}
  VERBATIM)
add_custom_target(ib_util_import_library DEPENDS ${QUELVAR_IB_UTIL_IMPORT_LIBRARY})
# The same target as on Linux; whoever links it waits for the import library.
add_library(Firebird::ib_util UNKNOWN IMPORTED GLOBAL)
set_target_properties(Firebird::ib_util PROPERTIES
  IMPORTED_LOCATION ${QUELVAR_IB_UTIL_IMPORT_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${QUELVAR_IB_UTIL_INCLUDE_DIR})
add_dependencies(Firebird::ib_util ib_util_import_library)

function(quelvar_windows_module target)
  target_sources(${target} PRIVATE
    ${QUELVAR_EXPORT_DEF}
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/quelvar_udf.rc)
  target_compile_definitions(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:RC>:QUELVAR_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}>
    $<$<COMPILE_LANGUAGE:RC>:QUELVAR_VERSION_MINOR=${PROJECT_VERSION_MINOR}>
    $<$<COMPILE_LANGUAGE:RC>:QUELVAR_VERSION_PATCH=${PROJECT_VERSION_PATCH}>
    $<$<COMPILE_LANGUAGE:RC>:QUELVAR_VERSION_TWEAK=${PROJECT_VERSION_TWEAK}>)
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
endfunction()
