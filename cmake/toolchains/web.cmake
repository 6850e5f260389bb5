# The web: WebAssembly built with Debian's Emscripten (3.1.6), run by Node.js at build time and played
# in a browser.
set(QUORVALEN_TARGET web)

# Emscripten's JavaScript optimiser, run at every optimised link, needs Debian's acorn, which only
# Debian's own Node.js finds by itself: the configure checks get it from here, the build's links
# from their launcher.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_C_LINKER_LAUNCHER})
# Node.js 20 has fetch(), so Emscripten 3.1.6's loader tries it for the .wasm file beside the
# program and fails: a file name is no URL. Programs run at build time need -sNODERAWFS=1 at their
# link to see the real files.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# SDL's audio code calls these from its inline JavaScript. Emscripten's own SDL port asks for them
# at the link; an SDL built apart cannot, and the first sound would abort without them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']")

include(${CMAKE_CURRENT_LIST_DIR}/cached_sdl.cmake)
