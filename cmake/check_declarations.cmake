# SPDX-License-Identifier: MIT
# cmake -DSCRIPT=file -DKIND=udf|udr [-DLENGTH=n] -P cmake/check_declarations.cmake
# The check the build makes of the declaration scripts, on any file: the
# tests feed it altered copies, which it must refuse.
include(${CMAKE_CURRENT_LIST_DIR}/QuelvarFunctions.cmake)
if(NOT DEFINED LENGTH)
  set(LENGTH "")
endif()
quelvar_check_declarations("${SCRIPT}" "${KIND}" "${LENGTH}")
