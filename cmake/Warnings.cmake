# Warnings are errors in our own code; generated and third-party code is exempt.
function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Werror
    # Designated initializers leave the fields they skip at their defaults.
    -Wno-missing-field-initializers
    # g++ 12 reports false positives on std::variant and std::optional at -O2.
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local -Wno-maybe-uninitialized>)
endfunction()
# Through a precompiled header g++ 12 no longer hides its -Warray-bounds and
# -Wstringop-* false positives on std::string inside the standard headers:
# units built on one go without them (the sanitizer build still checks
# their accesses).
set(VELMORA_PCH_WARNINGS "$<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread>")

# velmora_test(NAME SOURCES... LIBS ... [LABELS ...] [PREFIX p] [PROPERTIES ...] [NORMAL_BUILD]):
# one GoogleTest executable registered with ctest; PROPERTIES are extra ctest properties of its
# tests, PREFIX goes before the name of each (so that `ctest -R p` selects them).
#
# With VELMORA_UNIT_TESTS off, the normal build leaves out (builds only on
# request, registers none of) the tests that the sanitizer build runs as
# well: scripts/test builds each such test once, instrumented. It keeps the
# end-to-end tests, which only it runs, and those marked NORMAL_BUILD (the
# sanitizer build has no such test, or something run from the normal build
# needs it).
#
# Each test unit starts from a precompiled header of what nearly every test
# includes (tests/pch/test_common.h), built once and reused by every test
# target; PCH names another header for a kind of test whose units share more
# (the first target that names it builds it, the others reuse it). Reuse
# needs the same compile flags, so every test links the same third-party
# libraries; -Winvalid-pch, an error here, says when a unit cannot use it.
function(velmora_test name)
  cmake_parse_arguments(T "NORMAL_BUILD" "PREFIX;PCH" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  # A cross build leaves the tests out of its default target and registers
  # none, unless VELMORA_CROSS_TESTS asks for them; then it builds those of
  # VELMORA_CROSS_TEST_TARGETS (the toolchain's dependencies file names them).
  if(CMAKE_CROSSCOMPILING AND (NOT VELMORA_CROSS_TESTS OR NOT name IN_LIST VELMORA_CROSS_TEST_TARGETS))
    add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    return()
  endif()
  set(left_out FALSE)
  if(NOT VELMORA_UNIT_TESTS AND NOT VELMORA_SANITIZE AND NOT CMAKE_CROSSCOMPILING AND NOT T_NORMAL_BUILD
     AND NOT "e2e" IN_LIST T_LABELS)
    set(left_out TRUE)
    add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
  else()
    add_executable(${name} ${T_SOURCES})
  endif()
  _velmora_test_flags(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  if(T_PCH)
    _velmora_shared_pch(${name} ${T_PCH} ${T_LIBS})
  else()
    _velmora_test_common_pch()
    target_precompile_headers(${name} REUSE_FROM velmora_test_pch)
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  if(left_out)
    return()
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${T_PREFIX}"
    PROPERTIES LABELS "${T_LABELS}" ${T_PROPERTIES} DISCOVERY_TIMEOUT 60)
endfunction()

# The compile flags and third-party libraries of every test unit, the same
# for all so that they can share a precompiled header.
function(_velmora_test_flags target)
  velmora_warnings(${target})
  # Test code is compiled at -O1: about a third faster to build than -O2,
  # and no test measures its own speed. The code under test keeps its level.
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1> ${VELMORA_PCH_WARNINGS})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock nlohmann_json::nlohmann_json fmt::fmt
    Threads::Threads)
  # gRPC's targets compile their users with -pthread (which defines
  # _REENTRANT): every test unit gets it, with gRPC or without.
  if(NOT WIN32)
    target_compile_options(${target} PRIVATE -pthread)
  endif()
endfunction()

# The target that builds tests/pch/test_common.h for every test target; its
# one unit is empty.
function(_velmora_test_common_pch)
  if(TARGET velmora_test_pch)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/tests/pch/test_common_pch.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Builds the tests' precompiled header.\n")
  add_library(velmora_test_pch OBJECT ${source})
  _velmora_test_flags(velmora_test_pch)
  target_precompile_headers(velmora_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/tests/pch/test_common.h)
endfunction()

# _velmora_shared_pch(TARGET HEADER LIBS...): TARGET uses HEADER precompiled.
# The first target to ask makes the header's own target, an empty unit with
# that target's flags and libraries, which builds it for every test that
# asks (whichever of them the build leaves out).
function(_velmora_shared_pch target header)
  get_filename_component(key "${header}" NAME_WE)
  string(MAKE_C_IDENTIFIER "${key}" key)
  set(owner velmora_test_pch_${key})
  if(NOT TARGET ${owner})
    set(source ${CMAKE_BINARY_DIR}/tests/pch/${key}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Builds a precompiled header of the tests.\n")
    add_library(${owner} OBJECT ${source})
    _velmora_test_flags(${owner})
    target_link_libraries(${owner} PRIVATE ${ARGN} GTest::gtest_main)
    target_precompile_headers(${owner} PRIVATE ${header})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# The flags of generated code, which is call glue, not hot: the normal build compiles it at -O1
# with line tables only; the sanitizer build unoptimised, without debug information and
# uninstrumented (the sanitizers watch the hand-written code it calls).
if(VELMORA_SANITIZE)
  set(VELMORA_GENERATED_CODE_FLAGS -O0 -g0 -fno-sanitize=all)
elseif(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(VELMORA_GENERATED_CODE_FLAGS -O1 -g1)
else()
  set(VELMORA_GENERATED_CODE_FLAGS)
endif()

# velmora_generated_code_options(SOURCE...): generated sources get those flags, each as a unit
# of its own (generated units are large already).
function(velmora_generated_code_options)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  if(VELMORA_GENERATED_CODE_FLAGS)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      PROPERTIES COMPILE_OPTIONS "${VELMORA_GENERATED_CODE_FLAGS}")
  endif()
endfunction()

# velmora_generated_target_options(TARGET): the same flags for a target of
# small generated units only, which then compile in batches like the
# hand-written ones (a unit with flags of its own never joins a batch).
function(velmora_generated_target_options target)
  target_compile_options(${target} PRIVATE ${VELMORA_GENERATED_CODE_FLAGS})
endfunction()

# The sanitizer build compiles generated code uninstrumented, so it can as
# well link what the normal build of the same tree compiled: given that
# build's directory (VELMORA_GENERATED_FROM; scripts/test passes it once the
# normal build is done), velmora_reuse_generated(TARGET) links that build's
# archive of TARGET in place of compiling its units again. The sources are
# still generated here, for the headers the hand-written code includes.
set(VELMORA_GENERATED_FROM "" CACHE PATH "a normal build of this tree whose generated code's archives a sanitizer build links")
if(VELMORA_GENERATED_FROM AND NOT VELMORA_SANITIZE)
  message(FATAL_ERROR "VELMORA_GENERATED_FROM is for the sanitizer build, whose generated code is not instrumented")
endif()
function(velmora_reuse_generated target)
  if(NOT VELMORA_GENERATED_FROM)
    return()
  endif()
  file(RELATIVE_PATH dir ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  set(archive ${VELMORA_GENERATED_FROM}/${dir}/${CMAKE_STATIC_LIBRARY_PREFIX}${target}${CMAKE_STATIC_LIBRARY_SUFFIX})
  if(NOT EXISTS ${archive})
    message(FATAL_ERROR "${archive} is missing: build the normal build first (cmake --build --preset default), "
                        "or configure without VELMORA_GENERATED_FROM")
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cc)$")
  set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_link_libraries(${target} INTERFACE ${archive})
endfunction()
