# Cross-builds for 64-bit Windows with Debian's mingw-w64 g++ (posix threads).
# The libraries come from the stack that `scripts/setup --windows` builds; its
# prefix is VELMORA_WINDOWS_STACK (a cache variable or the environment).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VELMORA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELMORA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELMORA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VELMORA_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${VELMORA_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VELMORA_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT VELMORA_WINDOWS_STACK AND DEFINED ENV{VELMORA_WINDOWS_STACK})
  set(VELMORA_WINDOWS_STACK "$ENV{VELMORA_WINDOWS_STACK}")
endif()
if(NOT VELMORA_WINDOWS_STACK)
  execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/setup" --windows-path
                  OUTPUT_VARIABLE VELMORA_WINDOWS_STACK OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(VELMORA_WINDOWS_STACK "${VELMORA_WINDOWS_STACK}" CACHE PATH "prefix of the cross-built libraries")
# Tests and test discovery run the executables under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine-run")
# try_compile projects see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMORA_WINDOWS_STACK)

set(CMAKE_FIND_ROOT_PATH /usr/${VELMORA_MINGW_TRIPLE})
if(VELMORA_WINDOWS_STACK)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${VELMORA_WINDOWS_STACK}")
  list(PREPEND CMAKE_PREFIX_PATH "${VELMORA_WINDOWS_STACK}")
endif()
# Programs (protoc, grpc_cpp_plugin) are the build machine's; the rest the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives only: every executable imports system DLLs alone. The
# stack has no import libraries; Debian's zlib has both.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Windows 10 and later.
set(CMAKE_C_FLAGS_INIT "-D_WIN32_WINNT=0x0A00")
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=0x0A00")
