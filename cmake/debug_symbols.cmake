# The debug symbols of a program in a file of their own beside the build folder's bin/, named by
# the program's debug link, so an install stripped with cmake --install --strip or a package can be
# debugged with them (gdb finds them through the build id or the link). The compiler's version
# note (.comment) goes too: nothing a player needs.
find_program(QUORVALEN_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy)
function(quorvalen_separate_debug_symbols target)
  if(NOT QUORVALEN_OBJCOPY)
    message(STATUS "No objcopy: the debug symbols of ${target} stay in it")
    return()
  endif()
  set(symbols ${CMAKE_BINARY_DIR}/${target}.debug)
  # objcopy stamps a Windows program's header with the time it runs at, and the program names its
  # symbols' checksum: 0 instead, as the linker leaves it, so every build gives the same bytes.
  set(objcopy ${QUORVALEN_OBJCOPY})
  if(WIN32)
    set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${QUORVALEN_OBJCOPY})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${objcopy} --only-keep-debug $<TARGET_FILE:${target}> ${symbols}
    COMMAND ${objcopy} --remove-section=.comment --add-gnu-debuglink=${symbols} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
