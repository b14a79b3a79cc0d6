# Cross-compiling for Linux aarch64 with Debian's GNU toolchain
# (g++-aarch64-linux-gnu), the programs run under qemu-user (qemu-user-static)
# with the target's C library from /usr/aarch64-linux-gnu.  Used by
# `make test-aarch64`.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /usr/aarch64-linux-gnu)

# Libraries from the target's tree (and the GoogleTest built for it, given
# by the caller); headers and CMake packages may also come from the host's:
# Eigen is headers only.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
