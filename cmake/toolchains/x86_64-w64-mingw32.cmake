# Cross-builds 64-bit Windows programs with Debian's MinGW-w64 compilers:
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_target x86_64-w64-mingw32)
# The posix thread model has std::thread and std::mutex, as the code uses them everywhere.
set(CMAKE_C_COMPILER ${mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_target}-windres)

# QUILLON_WINDOWS_LIBRARIES: the prefix of the libraries cross-built by packaging/windows/libraries.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_target} ${QUILLON_WINDOWS_LIBRARIES})
if(QUILLON_WINDOWS_LIBRARIES)
  # pkg-config reads the libraries' own files only, never the build machine's.
  set(ENV{PKG_CONFIG_LIBDIR} ${QUILLON_WINDOWS_LIBRARIES}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and the thread library linked in: each .exe runs without a DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
