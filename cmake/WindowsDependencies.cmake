# The dependencies of a build for Windows: static libraries of the stack that
# `scripts/setup --windows` cross-builds (its prefix is VELMORA_WINDOWS_STACK,
# set by the toolchain file), zlib from Debian's mingw-w64 package, and the
# build machine's protoc and grpc_cpp_plugin, of the same versions.
if(NOT VELMORA_WINDOWS_STACK OR NOT EXISTS "${VELMORA_WINDOWS_STACK}/lib")
  message(FATAL_ERROR "The Windows dependency stack is missing (${VELMORA_WINDOWS_STACK}): "
                      "scripts/setup --windows builds it")
endif()
# <windows.h> without GDI (whose ERROR macro breaks Diagnostic::ERROR of the
# wire code) and without the min and max macros.
add_compile_definitions(NOGDI NOMINMAX WIN32_LEAN_AND_MEAN)
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
set(OPENSSL_USE_STATIC_LIBS ON)
set(OPENSSL_ROOT_DIR "${VELMORA_WINDOWS_STACK}")
find_package(OpenSSL REQUIRED)
# Static OpenSSL on Windows needs the socket and crypto system libraries.
foreach(_velmora_ssl OpenSSL::Crypto OpenSSL::SSL)
  set_property(TARGET ${_velmora_ssl} APPEND PROPERTY INTERFACE_LINK_LIBRARIES ws2_32 crypt32 advapi32 user32)
endforeach()
find_package(absl CONFIG REQUIRED)
find_package(protobuf CONFIG REQUIRED)
find_package(c-ares CONFIG REQUIRED)
find_package(re2 CONFIG REQUIRED)
find_package(gRPC CONFIG REQUIRED)
# libcurl over Schannel; a user of its static library says so and links
# what Schannel needs.
find_package(CURL CONFIG REQUIRED)
set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB)
set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_LINK_LIBRARIES
             ws2_32 crypt32 secur32 bcrypt advapi32 iphlpapi)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(yaml-cpp CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
# The name the native build gets from pkg-config.
add_library(PkgConfig::RE2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::RE2 INTERFACE re2::re2)
find_program(VELMORA_PROTOC protoc REQUIRED)
find_program(VELMORA_GRPC_CPP_PLUGIN grpc_cpp_plugin REQUIRED)
set(VELMORA_STATIC_LINK ON)

# The tests a Windows build runs under Wine (VELMORA_CROSS_TESTS=ON): the
# platform layer and the handshake, the wire values and the server, the HTTP
# client, and the generated API client. The others need the build machine
# (the fake platform, cpp-httplib, setenv) or add nothing a Linux run of the
# same code does not; the profile file is read under Wine by the end-to-end
# scenarios.
set(VELMORA_CROSS_TEST_TARGETS base_test http_test tf_types_test tftypes_test tf_plugin_test tf_log_test
    tf_server_test tf_tfsdk_model_test tf_validator_test tf_defaults_test api_test)

# A shipped executable imports system DLLs alone: checked, as a test, on its
# import table (objdump is the cross binutils').
set(_velmora_windows_cmake_dir ${CMAKE_CURRENT_LIST_DIR})
find_program(VELMORA_MINGW_OBJDUMP ${VELMORA_MINGW_TRIPLE}-objdump REQUIRED)
function(velmora_static_executable target)
  add_test(NAME ${target}.links_statically
           COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:${target}> -DOBJDUMP=${VELMORA_MINGW_OBJDUMP}
                   -P ${_velmora_windows_cmake_dir}/CheckWindowsImports.cmake)
  set_tests_properties(${target}.links_statically PROPERTIES CROSSCOMPILING_EMULATOR "")
endfunction()

# The shipped executable carries no debug information.
function(velmora_release_binary target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${target}>
    COMMENT "Stripping ${target}"
    VERBATIM)
endfunction()
