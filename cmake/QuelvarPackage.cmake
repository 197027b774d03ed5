# SPDX-License-Identifier: MIT
# A Debian package of the two modules and the SQL scripts (CPack DEB), for
# the Firebird version the build found. It installs files only: UdfAccess in
# firebird.conf stays the DBA's decision, which README.Debian explains.
# Build it with scripts/package.sh deb.
if(WIN32)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelvar-udf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Firebird functions for Czech text in single-byte encodings")
set(CPACK_PACKAGE_DESCRIPTION "Seven functions that transcode Czech text between Windows-1250, CP852,
Kamenicky, ISO 8859-2 and ASCII, strip its diacritics and upper-case it,
as a legacy UDF module (quelvar_udf.so) and as a UDR module
(libquelvar_udr.so), with their SQL declaration scripts in
/usr/share/quelvar_udf. Built for Firebird ${QUELVAR_FIREBIRD_VERSION}.")
include(${CMAKE_CURRENT_LIST_DIR}/QuelvarDebian.cmake)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUELVAR_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE "${QUELVAR_DEB_RELEASE}")
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the modules link (libc6, libstdc++6, libib-util) from
# dpkg-shlibdeps; the engine that loads them by name. The engine alone
# serves an embedded application; a DBA wants the server, with its isql-fb
# and SYSDBA password, which the install line names too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(QUELVAR_FIREBIRD_VERSION)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS firebird${QUELVAR_FIREBIRD_VERSION}-server-core)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS firebird${QUELVAR_FIREBIRD_VERSION}-server)
endif()
set(CPACK_STRIP_FILES ON)
# A warning on removal (packaging/debian/prerm): it must not fail or ask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The module directories are absolute (the engine's own); the rest goes under /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)

# README.Debian names the directories of this build; cmake --install puts it
# beside README.md too. Not into a release tree (QUELVAR_FIREBIRD_ROOT):
# Debian's paths, service and isql-fb are not there.
cmake_path(ABSOLUTE_PATH QUELVAR_SQL_INSTALL_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE QUELVAR_SQL_FULL_DIR)
cmake_path(ABSOLUTE_PATH QUELVAR_DOC_INSTALL_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE QUELVAR_DOC_FULL_DIR)
configure_file(${PROJECT_SOURCE_DIR}/packaging/README.Debian.in ${PROJECT_BINARY_DIR}/packaging/README.Debian @ONLY)
if(NOT QUELVAR_FIREBIRD_ROOT)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/README.Debian DESTINATION ${QUELVAR_DOC_INSTALL_DIR} COMPONENT modules)
endif()

include(CPack)
