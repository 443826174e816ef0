# Static linking against the archives Debian's development packages ship.
#
# A provider process is started anew for every CLI command; with the shared
# libraries the dynamic loader alone takes half of its start (some ninety
# shared objects, sixty-odd of them Abseil's). With VELMORA_STATIC_LINK:
#
#  - before the packages are found, velmora_find_source_builds() points CMake's
#    CURL search at the static libcurl scripts/setup builds (HTTP and HTTPS
#    over OpenSSL, zlib), when it is there (otherwise the shared libcurl
#    stays), and finds the libfmt archive scripts/setup builds;
#  - after they are found, velmora_use_static_archives() turns every imported
#    library of gRPC, protobuf, Abseil, RE2, c-ares, upb, yaml-cpp, zlib,
#    OpenSSL and fmt into the archive beside its shared object (or built for
#    it). What each archive needs comes from the packages' own CMake configs
#    (and pkg-config's private libraries), so no list of archives is kept;
#  - velmora_static_executable(<target>) links a shipped executable's C++
#    runtime statically too and adds a test that it loads none of those
#    shared objects; velmora_release_binary(<target>) strips the binary users
#    install.
#
# The whole build, tests included, links the same way, so that what the
# tests run is what ships. The sanitizer build stays dynamic (and on the
# shared libcurl): its binaries are for finding faults, not for starting fast.

if(VELMORA_SANITIZE)
  set(_velmora_static_default OFF)
else()
  set(_velmora_static_default ON)
endif()
option(VELMORA_STATIC_LINK "Link gRPC, protobuf, Abseil, RE2, yaml-cpp, zlib, OpenSSL, fmt and a small libcurl statically"
       ${_velmora_static_default})

set(_velmora_static_link_dir "${CMAKE_CURRENT_LIST_DIR}")
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" _velmora_relr)

# The packages whose imported libraries are linked from their archives, by
# the namespaces (or names) of their CMake targets.
set(_velmora_static_packages "gRPC::" "absl::" "protobuf::" "re2::" "c-ares::" "ZLIB::" "yaml-cpp" "PkgConfig::RE2"
    "fmt::fmt" "OpenSSL::")

macro(velmora_find_source_builds)
  set(VELMORA_SMALL_CURL "" CACHE INTERNAL "prefix of the static libcurl in use, if any")
  set(_velmora_curl_dir "CURL_DIR-NOTFOUND")
  if(VELMORA_STATIC_LINK)
    execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/setup" --curl-path
                    OUTPUT_VARIABLE _velmora_curl_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _velmora_rc ERROR_QUIET)
    if(_velmora_rc EQUAL 0 AND EXISTS "${_velmora_curl_prefix}/lib/cmake/CURL/CURLConfig.cmake"
       AND EXISTS "${_velmora_curl_prefix}/lib/libcurl.a")
      set(_velmora_curl_dir "${_velmora_curl_prefix}/lib/cmake/CURL")
      set(VELMORA_SMALL_CURL "${_velmora_curl_prefix}" CACHE INTERNAL "prefix of the static libcurl in use, if any")
      message(STATUS "libcurl: the static HTTP(S)-only build in ${_velmora_curl_prefix}")
    else()
      message(STATUS "libcurl: shared (run scripts/setup to build the static HTTP(S)-only one)")
    endif()
  endif()
  # libfmt's archive (Debian ships only the shared library), found beside
  # the shared one's name when the imported targets are turned into archives.
  set(VELMORA_ARCHIVE_DIRS "" CACHE INTERNAL "more places to find archives in")
  if(VELMORA_STATIC_LINK)
    execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/setup" --fmt-path
                    OUTPUT_VARIABLE _velmora_fmt_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _velmora_rc ERROR_QUIET)
    if(_velmora_rc EQUAL 0 AND EXISTS "${_velmora_fmt_prefix}/lib/libfmt.a")
      set(VELMORA_ARCHIVE_DIRS "${_velmora_fmt_prefix}/lib" CACHE INTERNAL "more places to find archives in")
      message(STATUS "libfmt: the static build in ${_velmora_fmt_prefix}")
    else()
      message(STATUS "libfmt: shared, and so is the C++ runtime (run scripts/setup to build the static one)")
    endif()
  endif()
  # FindCURL looks for a CURL package config first; this decides which.
  set(CURL_DIR "${_velmora_curl_dir}" CACHE PATH "CMake config of the libcurl to link" FORCE)
endmacro()

# The archive of a link item: the one beside a shared object (libfoo.so.1.2
# -> libfoo.a), or the one the linker would find for -lfoo; "" when none.
function(_velmora_archive_of item out)
  set(${out} "" PARENT_SCOPE)
  if(item MATCHES "^(.*/(lib[^/]+))\\.so(\\.[0-9.]+)?$")
    set(archive "${CMAKE_MATCH_1}.a")
    set(name "${CMAKE_MATCH_2}")
    if(EXISTS "${archive}")
      set(${out} "${archive}" PARENT_SCOPE)
      return()
    endif()
    foreach(dir IN LISTS VELMORA_ARCHIVE_DIRS)
      if(EXISTS "${dir}/${name}.a")
        set(${out} "${dir}/${name}.a" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  elseif(item MATCHES "^-l([^ ]+)$")
    set(name "${CMAKE_MATCH_1}")
    find_library(_velmora_archive_${name} NAMES lib${name}.a NO_CACHE)
    if(_velmora_archive_${name})
      set(${out} "${_velmora_archive_${name}}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# The private libraries pkg-config names for an archive (libprotobuf.a needs
# zlib, which protobuf's CMake target does not say), as link items: the
# imported target whose archive it is, else the library's name, which the
# linker finds as the shared library (OpenSSL, pthread, m, ...).
function(_velmora_private_libs archive archives owners out)
  set(${out} "" PARENT_SCOPE)
  get_filename_component(name "${archive}" NAME_WE)
  string(REGEX REPLACE "^lib" "" name "${name}")
  execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --static --libs-only-l ${name}
                  OUTPUT_VARIABLE libs OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    return()
  endif()
  separate_arguments(libs UNIX_COMMAND "${libs}")
  set(items "")
  foreach(lib IN LISTS libs)
    string(REGEX REPLACE "^-l" "" lib "${lib}")
    if(lib STREQUAL name)
      continue()
    endif()
    _velmora_archive_of("-l${lib}" lib_archive)
    list(FIND archives "${lib_archive}" at)
    if(lib_archive AND at GREATER -1)
      list(GET owners ${at} owner)
      list(APPEND items ${owner})
    else()
      # Not one of ours (OpenSSL, the system's libraries): linked as it is.
      list(APPEND items ${lib})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES items)
  set(${out} "${items}" PARENT_SCOPE)
endfunction()

function(velmora_use_static_archives)
  if(NOT VELMORA_STATIC_LINK)
    return()
  endif()
  set(packages ${_velmora_static_packages})
  if(NOT VELMORA_SMALL_CURL)
    # The shared libcurl needs the shared OpenSSL: one copy in the process.
    list(REMOVE_ITEM packages "OpenSSL::")
  endif()
  get_directory_property(targets DIRECTORY "${PROJECT_SOURCE_DIR}" IMPORTED_TARGETS)
  # First every archive swapped in, and which target it now is.
  set(archives "")
  set(owners "")
  set(libraries "")
  foreach(target IN LISTS targets)
    set(wanted FALSE)
    foreach(prefix IN LISTS packages)
      string(FIND "${target}" "${prefix}" at)
      if(at EQUAL 0)
        set(wanted TRUE)
      endif()
    endforeach()
    if(NOT wanted)
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      # pkg-config's targets name the libraries in their link interface.
      get_target_property(items ${target} INTERFACE_LINK_LIBRARIES)
      if(NOT items)
        continue()
      endif()
      set(new_items "")
      foreach(item IN LISTS items)
        _velmora_archive_of("${item}" archive)
        if(archive)
          list(APPEND new_items "${archive}")
          list(APPEND archives "${archive}")
          list(APPEND owners ${target})
        else()
          list(APPEND new_items "${item}")
        endif()
      endforeach()
      set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES "${new_items}")
    elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "UNKNOWN_LIBRARY")
      get_target_property(configs ${target} IMPORTED_CONFIGURATIONS)
      set(props IMPORTED_LOCATION)
      if(configs)
        foreach(c IN LISTS configs)
          string(TOUPPER "${c}" c)
          list(APPEND props IMPORTED_LOCATION_${c})
        endforeach()
      endif()
      set(first "")
      foreach(prop IN LISTS props)
        get_target_property(location ${target} ${prop})
        if(NOT location)
          continue()
        endif()
        _velmora_archive_of("${location}" archive)
        if(archive)
          set_property(TARGET ${target} PROPERTY ${prop} "${archive}")
          if(NOT first)
            set(first "${archive}")
          endif()
        endif()
      endforeach()
      if(first)
        list(APPEND archives "${first}")
        list(APPEND owners ${target})
        list(APPEND libraries ${target})
      endif()
    endif()
  endforeach()
  # Then what each archive needs beyond what its package's config says.
  foreach(target IN LISTS libraries)
    list(FIND owners ${target} at)
    list(GET archives ${at} archive)
    _velmora_private_libs("${archive}" "${archives}" "${owners}" extra)
    list(REMOVE_ITEM extra ${target})
    if(extra)
      set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${extra})
    endif()
  endforeach()
  # The libraries' names, for the check that no executable loads them.
  set(names "")
  foreach(archive IN LISTS archives)
    get_filename_component(name "${archive}" NAME_WE)
    list(APPEND names ${name})
  endforeach()
  list(REMOVE_DUPLICATES names)
  set_property(GLOBAL PROPERTY VELMORA_STATIC_NAMES "${names}")
  list(LENGTH archives swapped)
  message(STATUS "Static linking: ${swapped} imported libraries linked from their archives")
endfunction()

# For a shipped executable: links its C++ runtime statically too, when no
# C++ shared library is left to need the shared one (libfmt was the last),
# unless SHARED_CXX_RUNTIME says the executable loads one of its own; and
# checks, as a test, that it loads none of the shared objects whose archives
# it is linked from (nor the shared libcurl when the small static one is in
# use), so that a new dependency bringing one back fails.
function(velmora_static_executable target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SHARED_CXX_RUNTIME" "" "")
  if(NOT VELMORA_STATIC_LINK)
    return()
  endif()
  get_property(names GLOBAL PROPERTY VELMORA_STATIC_NAMES)
  if(VELMORA_SMALL_CURL)
    list(APPEND names libcurl)
  endif()
  # Relative relocations packed (DT_RELR): the loader then reads a few
  # kilobytes instead of a megabyte of them. The binary stays
  # position-independent, so its image is placed at random like the rest:
  # a fixed address would save a fraction of a millisecond at start and
  # give up that protection.
  if(_velmora_relr)
    target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
  endif()
  if(NOT arg_SHARED_CXX_RUNTIME AND "libfmt" IN_LIST names)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    list(APPEND names libstdc++ libgcc_s)
    # No shared object of ours is left to find, and a run path would only
    # make the loader look for libc and libm in its directories first.
    set_property(TARGET ${target} PROPERTY SKIP_BUILD_RPATH ON)
  endif()
  add_test(NAME ${target}.links_statically
           COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:${target}> "-DNAMES=${names}"
                   -P ${_velmora_static_link_dir}/CheckStaticLink.cmake)
endfunction()

# The binary users install carries no debug information: after each link it
# is stripped, and what was stripped goes to <binary>.debug beside it, which
# gdb and perf find through the binary's debug link. Not in the sanitizer
# build, whose binaries are for debugging.
function(velmora_release_binary target)
  if(VELMORA_SANITIZE OR NOT CMAKE_OBJCOPY)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
            $<TARGET_FILE:${target}>
    COMMENT "Stripping ${target} (debug information in ${target}.debug)"
    VERBATIM)
endfunction()
