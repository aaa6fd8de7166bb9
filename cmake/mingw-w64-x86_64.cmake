# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX threads flavour, whose C++ library
# has std::thread). ZAMPO_WINDOWS_LIBS is the folder of the libraries cross-built for it
# (scripts/build-windows.sh makes it); pkg-config and find_package look there and nowhere on the build
# machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZAMPO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZAMPO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZAMPO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZAMPO_MINGW}-windres)
set(CMAKE_AR ${ZAMPO_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZAMPO_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT ZAMPO_WINDOWS_LIBS AND DEFINED ENV{ZAMPO_WINDOWS_LIBS})
  set(ZAMPO_WINDOWS_LIBS $ENV{ZAMPO_WINDOWS_LIBS})
endif()
# Handed on to the checks CMake compiles in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZAMPO_WINDOWS_LIBS)
set(CMAKE_FIND_ROOT_PATH /usr/${ZAMPO_MINGW} ${ZAMPO_WINDOWS_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(ZAMPO_WINDOWS_LIBS)
  set(ENV{PKG_CONFIG_LIBDIR} ${ZAMPO_WINDOWS_LIBS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
