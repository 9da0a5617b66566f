# CMake toolchain of the ARM64 cross build (scripts/cross-arm64.sh): Debian's aarch64 cross
# compiler against a private sysroot of Debian's arm64 packages (TZ_SYSROOT). Programs built
# here run under qemu-user (qemu-aarch64 -L SYSROOT).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# CMake's own compiler checks configure small projects of their own: pass the sysroot on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TZ_SYSROOT)
if(NOT TZ_SYSROOT)
  message(FATAL_ERROR "give -DTZ_SYSROOT=DIR, the arm64 sysroot scripts/cross-arm64.sh makes")
endif()
set(CMAKE_SYSROOT "${TZ_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${TZ_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the sysroot's .pc files only and prefixes their paths with it.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${TZ_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
  "${TZ_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${TZ_SYSROOT}/usr/lib/pkgconfig:${TZ_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${TZ_SYSROOT}")
