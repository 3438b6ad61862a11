# 32-bit Windows with Debian's mingw-w64 cross compilers.  The -posix
# variants, because GoogleTest needs std::mutex.  Windows programs built here
# run under wine, so CTest can run the cross-built tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(BEVEL_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${BEVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BEVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BEVEL_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${BEVEL_MINGW_TRIPLE}-objdump)

# Appended, so that a project built against an installed Windows tree can add
# that tree with -DCMAKE_FIND_ROOT_PATH=<prefix>.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${BEVEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs carry their own C++ runtime, libgcc and winpthread, so that
# no DLL but the library's has to sit beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(BEVEL_WINE NAMES wine)
if(BEVEL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BEVEL_WINE})
endif()
