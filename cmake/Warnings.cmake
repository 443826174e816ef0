# Warnings are errors in our own code; generated and third-party code is exempt.
function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Werror
    # Designated initializers leave the fields they skip at their defaults.
    -Wno-missing-field-initializers
    # g++ 12 reports false positives on std::variant and std::optional at -O2.
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local -Wno-maybe-uninitialized>)
endfunction()
# velmora_test(NAME SOURCES... LIBS ... [LABELS ...] [PREFIX p] [PROPERTIES ...]): one GoogleTest
# executable registered with ctest; PROPERTIES are extra ctest properties of its tests, PREFIX
# goes before the name of each (so that `ctest -R p` selects them).
function(velmora_test name)
  cmake_parse_arguments(T "" "PREFIX" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  # A cross build leaves the tests out of its default target and registers
  # none, unless VELMORA_CROSS_TESTS asks for them; then it builds those of
  # VELMORA_CROSS_TEST_TARGETS (the toolchain's dependencies file names them).
  if(CMAKE_CROSSCOMPILING AND (NOT VELMORA_CROSS_TESTS OR NOT name IN_LIST VELMORA_CROSS_TEST_TARGETS))
    add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  velmora_warnings(${name})
  # Test code is compiled at -O1: about a third faster to build than -O2,
  # and no test measures its own speed. The code under test keeps its level.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1>)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${T_PREFIX}"
    PROPERTIES LABELS "${T_LABELS}" ${T_PROPERTIES} DISCOVERY_TIMEOUT 60)
endfunction()

# velmora_generated_code_options(SOURCE...): generated code is call glue, not hot. The normal
# build compiles it at -O1 with line tables only; the sanitizer build unoptimised, without
# debug information and uninstrumented (the sanitizers watch the hand-written code it calls).
function(velmora_generated_code_options)
  if(VELMORA_SANITIZE)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      PROPERTIES COMPILE_OPTIONS "-O0;-g0;-fno-sanitize=all")
  elseif(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS "-O1;-g1")
  endif()
endfunction()
