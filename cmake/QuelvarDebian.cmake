# SPDX-License-Identifier: MIT
# What a Debian package has beyond the install rules: a version of its own
# per Debian release (one apt repository holds the packages of several), the
# machine-readable copyright and the changelog. Only
# with QUELVAR_DEBIAN_PACKAGE (scripts/package.sh deb sets it), so that
# cmake --install puts none of these under /usr/local.
option(QUELVAR_DEBIAN_PACKAGE "Install the Debian package's copyright and changelog" OFF)

# The Debian release this is built on, from os-release: "12", "bookworm".
function(quelvar_debian_release out_number out_codename)
  set(number "")
  set(codename "")
  if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release lines REGEX "^(ID|VERSION_ID|VERSION_CODENAME)=")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "^([A-Z_]+)=\"?([^\"]*)\"?$" _ "${line}")
      set(os_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endforeach()
    if(os_ID STREQUAL "debian")
      set(number "${os_VERSION_ID}")
      set(codename "${os_VERSION_CODENAME}")
    endif()
  endif()
  set(${out_number} "${number}" PARENT_SCOPE)
  set(${out_codename} "${codename}" PARENT_SCOPE)
endfunction()

quelvar_debian_release(quelvar_debian_number quelvar_debian_codename)
if(quelvar_debian_number)
  set(quelvar_deb_release_default "1~deb${quelvar_debian_number}u1")
else()
  set(quelvar_deb_release_default "1")
  set(quelvar_debian_codename unstable)
endif()
set(QUELVAR_DEB_RELEASE "${quelvar_deb_release_default}" CACHE STRING
  "The Debian revision of the package: 1~deb12u1 on Debian 12, 1~deb13u1 on Debian 13")
set(QUELVAR_DEB_DISTRIBUTION "${quelvar_debian_codename}" CACHE STRING "The changelog's distribution")
# A project role, not a person; a distributor puts its own address here.
set(QUELVAR_DEB_MAINTAINER "quelvar_udf maintainers <quelvar-udf@example.org>" CACHE STRING
  "The package's Maintainer field")

if(NOT QUELVAR_DEBIAN_PACKAGE)
  return()
endif()

set(QUELVAR_DEB_VERSION "${PROJECT_VERSION}-${QUELVAR_DEB_RELEASE}")
set(quelvar_deb_dir ${PROJECT_BINARY_DIR}/packaging/debian)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${quelvar_deb_dir}/changelog @ONLY)
# gzip -n: no name or time stamp, so the same tree gives the same bytes.
find_program(QUELVAR_GZIP gzip REQUIRED)
mark_as_advanced(QUELVAR_GZIP)
execute_process(COMMAND ${QUELVAR_GZIP} -9nf ${quelvar_deb_dir}/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${quelvar_deb_dir}/changelog.gz DESTINATION ${QUELVAR_DOC_INSTALL_DIR}
  RENAME changelog.Debian.gz COMPONENT modules)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${QUELVAR_DOC_INSTALL_DIR} COMPONENT modules)
