# orvo_add_layer(<target> DIRS <folder>... [DEPENDS <target>...] [SYSTEM_LIBS <lib>...])
# A static library made of every .cpp in the given folders.
function(orvo_add_layer target)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPENDS;SYSTEM_LIBS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(NOT sources)
    # A header-only layer (or one still being written) still carries its dependencies.
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE orvo_include_root ${ARG_DEPENDS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC orvo_include_root ${ARG_DEPENDS} PRIVATE orvo_warnings ${ARG_SYSTEM_LIBS})
endfunction()

# orvo_add_test_suite(<name> DIRS <test folder>... LIBS <target>... [LABELS <label>...] [TIMEOUT <seconds>])
# One GoogleTest executable per layer; each TEST becomes one CTest test.
function(orvo_add_test_suite name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DIRS;LIBS;LABELS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} orvo_include_root GTest::gtest GTest::gtest_main orvo_warnings)
  # Failed comparisons of framework strings print their text, in every suite.
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/StringPrinter.h)
  target_compile_definitions(${name} PRIVATE
    ORVO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests"
    ORVO_BIN_DIR="${PROJECT_BINARY_DIR}/bin")
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/bin
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
endfunction()
