# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (POSIX threads model), linked
# statically so that the programs need no DLL beside them, under Wine as on Windows.
# CUESIFT_WINDOWS_PREFIX names the folder where the cross-built libraries are installed
# (scripts/build_windows.sh makes it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Headers and libraries come from the MinGW tree and the cross-built prefix only, never from
# the host's /usr/include or /usr/lib.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CUESIFT_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CUESIFT_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(CUESIFT_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${CUESIFT_WINDOWS_PREFIX}/lib/pkgconfig")
endif()

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(ZLIB_USE_STATIC_LIBS ON)
# Test discovery and ctest run the programs through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
