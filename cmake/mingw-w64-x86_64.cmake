# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX thread model).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SLD2DXF_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SLD2DXF_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SLD2DXF_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SLD2DXF_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SLD2DXF_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program of the build, tests included, carries its C and C++ runtimes,
# so that it needs no DLL beyond those of the system itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
