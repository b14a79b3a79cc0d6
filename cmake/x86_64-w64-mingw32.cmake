# Cross-compiling for 64-bit Windows with Debian's mingw-w64 toolchain
# (g++-mingw-w64-x86-64, its POSIX-threads variant, whose C++ library has
# std::mutex and std::thread); the programs run under Wine (wine64).  Used by
# `make test-windows`, which gives the Wine loader as WINE_LOADER.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
if(WINE_LOADER)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_LOADER})
endif()

# Static C and C++ run-time libraries and winpthreads: the programs need no
# DLL of the toolchain's beside them to start under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Libraries from the target's tree (and the GoogleTest built for it, given
# by the caller); headers and CMake packages may also come from the host's:
# Eigen is headers only.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
