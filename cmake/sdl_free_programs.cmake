# The programs that must run without SDL: every test and benchmark program registered with
# quorvalen_sdl_free_candidate() that does not itself link the SDL machine. A test checks what the
# programs really load, so a library that drags SDL in through the back door is caught too.

# quorvalen_sdl_free_candidate(<target>): a test or benchmark program to check.
function(quorvalen_sdl_free_candidate target)
  set_property(GLOBAL APPEND PROPERTY QUORVALEN_SDL_FREE_CANDIDATES ${target})
endfunction()

# Adds the test build.ProgramsWithoutSdl; call it once every program is defined.
function(quorvalen_add_sdl_free_test)
  get_property(candidates GLOBAL PROPERTY QUORVALEN_SDL_FREE_CANDIDATES)
  set(programs "")
  foreach(target ${candidates})
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(NOT quorvalen_platform_sdl IN_LIST libraries)
      list(APPEND programs $<TARGET_FILE:${target}>)
    endif()
  endforeach()
  add_test(NAME build.ProgramsWithoutSdl COMMAND ${CMAKE_SOURCE_DIR}/scripts/links_no_sdl.sh ${programs})
  set_tests_properties(build.ProgramsWithoutSdl PROPERTIES LABELS build)
endfunction()
