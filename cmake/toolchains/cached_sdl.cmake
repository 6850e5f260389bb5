# The SDL2 that ./scripts/setup.sh builds for QUORVALEN_TARGET (windows or web) and keeps in the
# user's cache folder, by the rule scripts/sdl_build.sh follows. pkg-config and the find commands see
# it and the target's own files, never the build machine's libraries.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/sdl_version QUORVALEN_SDL_VERSION)
if("$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(QUORVALEN_SDL_PREFIX "$ENV{HOME}/.cache")
else()
  set(QUORVALEN_SDL_PREFIX "$ENV{XDG_CACHE_HOME}")
endif()
string(APPEND QUORVALEN_SDL_PREFIX /quorvalen/sdl2-${QUORVALEN_SDL_VERSION}-${QUORVALEN_TARGET})

# SDL's own build names this toolchain before there is an SDL to find; its checks compile with it too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVALEN_BUILDING_SDL)
if(NOT QUORVALEN_BUILDING_SDL AND NOT EXISTS ${QUORVALEN_SDL_PREFIX}/complete.stamp)
  message(FATAL_ERROR "There is no SDL2 ${QUORVALEN_SDL_VERSION} for ${QUORVALEN_TARGET} in ${QUORVALEN_SDL_PREFIX}: "
                      "build it with ./scripts/setup.sh ${QUORVALEN_TARGET}")
endif()

set(ENV{PKG_CONFIG_LIBDIR} ${QUORVALEN_SDL_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# CMake reads a toolchain file more than once.
list(PREPEND CMAKE_FIND_ROOT_PATH ${QUORVALEN_SDL_PREFIX})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
