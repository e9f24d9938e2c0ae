# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix flavour,
# whose C++ library has std::thread and std::mutex):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The programs run here under Wine (CMAKE_CROSSCOMPILING_EMULATOR, set in cmake/Windows.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ROLLCOATER_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ROLLCOATER_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ROLLCOATER_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ROLLCOATER_MINGW_TRIPLET}-windres)

# Libraries and headers from the cross sysroot only; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ROLLCOATER_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
