# Windows (x86-64), built with Debian's MinGW-w64 and run under Wine. Programs are linked whole
# (-static): without it they need MinGW's runtime DLLs (libstdc++, libgcc, winpthread) beside them,
# and Wine, not finding them, ends them with status 53 and no message.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The posix flavour: std::thread and std::mutex need its threads.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine.sh)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(QUORVALEN_TARGET windows)
include(${CMAKE_CURRENT_LIST_DIR}/cached_sdl.cmake)
