# cs_detect: the detector and its model of Czech text, counted at build time
# from Debian's fortunes-cs by a generator run on the build machine. Defines
# quelvar_detect (and quelvar_detect_corpus, the sentences for the tests and
# the evaluation) only where fortunes-cs is installed. A cross build (the
# Windows DLLs) runs the generator on the build machine too, compiled there
# by the machine's own C++ compiler.
find_path(QUELVAR_FORTUNES_CS_DIR NAMES cimrman PATHS /usr/share/games/fortunes/cs NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  DOC "fortunes-cs's Czech fortune files, the source of cs_detect's model")
if(NOT QUELVAR_FORTUNES_CS_DIR)
  message(STATUS "cs_detect not built: its model is counted from Debian's fortunes-cs, which is not "
    "installed (scripts/install-deps.sh udr)")
  return()
endif()

set(QUELVAR_DETECT_GENERATOR_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/quelvar_z/detect_model_gen.cpp ${CMAKE_CURRENT_SOURCE_DIR}/quelvar_z/detect_corpus.cpp)
if(CMAKE_CROSSCOMPILING)
  find_program(QUELVAR_HOST_CXX NAMES c++ g++ NO_CMAKE_FIND_ROOT_PATH
    DOC "the build machine's C++ compiler, for cs_detect's model generator")
  if(NOT QUELVAR_HOST_CXX)
    message(STATUS "cs_detect not built: no C++ compiler for the build machine to run its model generator on")
    return()
  endif()
  set(QUELVAR_DETECT_GENERATOR ${CMAKE_CURRENT_BINARY_DIR}/detect_model_gen_host)
  set(host_flags -std=c++20 -O2 -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
  if(CMAKE_COMPILE_WARNING_AS_ERROR)
    list(APPEND host_flags -Werror)
  endif()
  add_custom_command(OUTPUT ${QUELVAR_DETECT_GENERATOR}
    COMMAND ${QUELVAR_HOST_CXX} ${host_flags} -I${CMAKE_CURRENT_SOURCE_DIR}/quelvar_z
      ${QUELVAR_DETECT_GENERATOR_SOURCES} -o ${QUELVAR_DETECT_GENERATOR}
    DEPENDS ${QUELVAR_DETECT_GENERATOR_SOURCES}
      ${CMAKE_CURRENT_SOURCE_DIR}/quelvar_z/detect_corpus.hpp ${CMAKE_CURRENT_SOURCE_DIR}/quelvar_z/detect_model_shape.hpp
      ${CMAKE_CURRENT_SOURCE_DIR}/quelvar_z/detect_symbols.hpp ${CMAKE_CURRENT_SOURCE_DIR}/quelvar_z/letter_table.hpp
    COMMENT "Building cs_detect's model generator for the build machine"
    VERBATIM)
else()
  add_library(quelvar_detect_corpus STATIC quelvar_z/detect_corpus.cpp)
  target_include_directories(quelvar_detect_corpus PUBLIC quelvar_z)

  add_executable(detect_model_gen quelvar_z/detect_model_gen.cpp)
  target_link_libraries(detect_model_gen PRIVATE quelvar_detect_corpus)
  set(QUELVAR_DETECT_GENERATOR detect_model_gen)
endif()

set(QUELVAR_DETECT_MODEL_DIR ${CMAKE_CURRENT_BINARY_DIR}/detect_model)
file(GLOB QUELVAR_FORTUNE_FILES ${QUELVAR_FORTUNES_CS_DIR}/*)
add_custom_command(OUTPUT ${QUELVAR_DETECT_MODEL_DIR}/detect_model.hpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUELVAR_DETECT_MODEL_DIR}
  COMMAND ${QUELVAR_DETECT_GENERATOR} ${QUELVAR_FORTUNES_CS_DIR} ${QUELVAR_DETECT_MODEL_DIR}/detect_model.hpp
  DEPENDS ${QUELVAR_DETECT_GENERATOR} ${QUELVAR_FORTUNE_FILES}
  COMMENT "Counting cs_detect's model from ${QUELVAR_FORTUNES_CS_DIR}"
  VERBATIM)

add_library(quelvar_detect STATIC quelvar_z/detect.cpp ${QUELVAR_DETECT_MODEL_DIR}/detect_model.hpp)
target_include_directories(quelvar_detect PUBLIC quelvar_z PRIVATE ${QUELVAR_DETECT_MODEL_DIR})
target_link_libraries(quelvar_detect PUBLIC quelvar_letters)
