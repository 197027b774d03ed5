# cs_detect: the detector and its model of Czech text, counted at build time
# from Debian's fortunes-cs by a generator run on the build machine. Defines
# quelvar_detect (and quelvar_detect_corpus, the sentences for the tests and
# the evaluation) only where fortunes-cs is installed.
if(CMAKE_CROSSCOMPILING)
  return()
endif()
find_path(QUELVAR_FORTUNES_CS_DIR NAMES cimrman PATHS /usr/share/games/fortunes/cs NO_DEFAULT_PATH
  DOC "fortunes-cs's Czech fortune files, the source of cs_detect's model")
if(NOT QUELVAR_FORTUNES_CS_DIR)
  message(STATUS "cs_detect not built: its model is counted from Debian's fortunes-cs, which is not "
    "installed (scripts/install-deps.sh udr)")
  return()
endif()

add_library(quelvar_detect_corpus STATIC quelvar_z/detect_corpus.cpp)
target_include_directories(quelvar_detect_corpus PUBLIC quelvar_z)

add_executable(detect_model_gen quelvar_z/detect_model_gen.cpp)
target_link_libraries(detect_model_gen PRIVATE quelvar_detect_corpus)

set(QUELVAR_DETECT_MODEL_DIR ${CMAKE_CURRENT_BINARY_DIR}/detect_model)
file(GLOB QUELVAR_FORTUNE_FILES ${QUELVAR_FORTUNES_CS_DIR}/*)
add_custom_command(OUTPUT ${QUELVAR_DETECT_MODEL_DIR}/detect_model.hpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUELVAR_DETECT_MODEL_DIR}
  COMMAND detect_model_gen ${QUELVAR_FORTUNES_CS_DIR} ${QUELVAR_DETECT_MODEL_DIR}/detect_model.hpp
  DEPENDS detect_model_gen ${QUELVAR_FORTUNE_FILES}
  COMMENT "Counting cs_detect's model from ${QUELVAR_FORTUNES_CS_DIR}"
  VERBATIM)

add_library(quelvar_detect STATIC quelvar_z/detect.cpp ${QUELVAR_DETECT_MODEL_DIR}/detect_model.hpp)
target_include_directories(quelvar_detect PUBLIC quelvar_z PRIVATE ${QUELVAR_DETECT_MODEL_DIR})
target_link_libraries(quelvar_detect PUBLIC quelvar_letters)
