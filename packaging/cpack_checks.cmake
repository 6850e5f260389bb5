# Read by cpack before it builds a package. A .deb without its library dependencies would
# install cleanly and then fail to start, so it is not built without dpkg-shlibdeps.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(QUORVALEN_SHLIBDEPS dpkg-shlibdeps)
  if(NOT QUORVALEN_SHLIBDEPS)
    message(FATAL_ERROR "building the .deb needs dpkg-shlibdeps, from the package dpkg-dev")
  endif()
endif()
