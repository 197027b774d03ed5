# cs_detect: the detector and its model of Czech text. The model is the
# committed header model/detect_model.hpp (counted from Debian's fortunes-cs,
# see model/README.md), so every build, native or cross, gives the same
# module without the corpus.
add_library(quelvar_detect STATIC quelvar_z/detect.cpp)
target_include_directories(quelvar_detect PUBLIC quelvar_z PRIVATE quelvar_z/model)
target_link_libraries(quelvar_detect PUBLIC quelvar_letters)

# The generator and the reading of the fortunes (quelvar_detect_corpus, also
# for the tests and the evaluation) run on the build machine only, where
# fortunes-cs is installed.
if(CMAKE_CROSSCOMPILING)
  return()
endif()
find_path(QUELVAR_FORTUNES_CS_DIR NAMES cimrman PATHS /usr/share/games/fortunes/cs NO_DEFAULT_PATH
  DOC "fortunes-cs's Czech fortune files, the source of cs_detect's model")
if(NOT QUELVAR_FORTUNES_CS_DIR OR NOT EXISTS ${QUELVAR_FORTUNES_CS_DIR}/cimrman)
  message(STATUS "cs_detect's model not checked against its corpus: fortunes-cs is not installed "
    "(scripts/install-deps.sh detect); the committed model is used as it is")
  return()
endif()

add_library(quelvar_detect_corpus STATIC quelvar_z/detect_corpus.cpp)
target_include_directories(quelvar_detect_corpus PUBLIC quelvar_z)

add_executable(detect_model_gen quelvar_z/detect_model_gen.cpp)
target_link_libraries(detect_model_gen PRIVATE quelvar_detect_corpus)

# Writes the model anew into the tree, after a change to the generator or
# the corpus (the test detect_model_regenerates says when it is due).
add_custom_target(detect_model_update
  COMMAND detect_model_gen ${QUELVAR_FORTUNES_CS_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/quelvar_z/model/detect_model.hpp
  COMMENT "Counting cs_detect's model from ${QUELVAR_FORTUNES_CS_DIR} into the tree"
  VERBATIM)
