# The debug symbols of a program in a file of their own beside the build folder's bin/, named by
# the program's debug link, so an install stripped with cmake --install --strip or a package can be
# debugged with them (gdb finds them through the build id or the link). The compiler's version
# note (.comment) goes too: nothing a player needs.
find_program(QUORVALEN_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy)
function(quorvalen_separate_debug_symbols target)
  # A web page's game is JavaScript and WebAssembly, and a Windows build is made without them
  # (cmake/hardening.cmake).
  if(EMSCRIPTEN OR WIN32)
    return()
  endif()
  if(NOT QUORVALEN_OBJCOPY)
    message(STATUS "No objcopy: the debug symbols of ${target} stay in it")
    return()
  endif()
  set(symbols ${CMAKE_BINARY_DIR}/${target}.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${QUORVALEN_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${symbols}
    COMMAND ${QUORVALEN_OBJCOPY} --remove-section=.comment --add-gnu-debuglink=${symbols} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
