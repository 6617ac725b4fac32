# Cross build for 64-bit Windows with Debian's mingw-w64; the programs are
# linked statically so that each .exe runs alone. The compilers of the posix
# thread model, whose C++ library has std::thread (the win32 model's has not).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KERDAN_MINGW_PREFIXE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KERDAN_MINGW_PREFIXE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KERDAN_MINGW_PREFIXE}-g++-posix)
set(CMAKE_RC_COMPILER ${KERDAN_MINGW_PREFIXE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KERDAN_MINGW_PREFIXE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# printf and friends of the C99 standard (%lld, %zu) instead of the old runtime's.
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
