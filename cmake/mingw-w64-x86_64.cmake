# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads,
# needed by std::thread and Qt). TARVENDO_WINDOWS_SDK names the folder where
# scripts/windows/build-sdk installed Qt and the other libraries for Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

if(NOT TARVENDO_WINDOWS_SDK AND DEFINED ENV{TARVENDO_WINDOWS_SDK})
  set(TARVENDO_WINDOWS_SDK "$ENV{TARVENDO_WINDOWS_SDK}")
endif()
# Try-compile projects configure with this file again: hand the SDK on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARVENDO_WINDOWS_SDK)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw} ${TARVENDO_WINDOWS_SDK})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's tools (moc, rcc, uic) run on the build machine: Debian's Qt of the same version.
if(NOT QT_HOST_PATH)
  set(QT_HOST_PATH /usr)
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()
