# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers (the -posix flavour,
# whose libstdc++ has std::thread and std::mutex). TELMORA_MINGW_PREFIX names the folder the
# project's toolchain script installed Qt, GoogleTest and libsodium into.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TOOLCHAIN_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLCHAIN_TRIPLE}-windres)
set(CMAKE_AR ${TOOLCHAIN_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TOOLCHAIN_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT TELMORA_MINGW_PREFIX)
  if(DEFINED ENV{TELMORA_MINGW_PREFIX})
    set(TELMORA_MINGW_PREFIX $ENV{TELMORA_MINGW_PREFIX})
  else()
    set(TELMORA_MINGW_PREFIX /opt/telmora-mingw)
  endif()
endif()
set(TELMORA_MINGW_PREFIX ${TELMORA_MINGW_PREFIX} CACHE PATH "Prefix of the Windows toolchain libraries")
# try_compile projects see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TELMORA_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_TRIPLE} ${TELMORA_MINGW_PREFIX})
set(CMAKE_PREFIX_PATH ${TELMORA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's build tools (moc, rcc, uic) are Debian's own of the same version, run on this machine.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

set(CMAKE_CROSSCOMPILING_EMULATOR wine CACHE STRING "")
