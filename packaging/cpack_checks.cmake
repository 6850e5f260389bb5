# Read by cpack before it builds a package. A .deb without its library dependencies would
# install cleanly and then fail to start, so it is not built without dpkg-shlibdeps.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(QUORVALEN_SHLIBDEPS dpkg-shlibdeps)
  if(NOT QUORVALEN_SHLIBDEPS)
    message(FATAL_ERROR "building the .deb needs dpkg-shlibdeps, from the package dpkg-dev")
  endif()
endif()

# Every time in the packages is the time of the last commit, so the same source always makes the
# same bytes; outside git (a source tarball) it is the date of the changelog's first entry.
# A SOURCE_DATE_EPOCH given from outside is kept.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "")
  file(REAL_PATH ${CPACK_QUORVALEN_SOURCE_DIR} source)
  execute_process(COMMAND git rev-parse --show-toplevel WORKING_DIRECTORY ${CPACK_QUORVALEN_SOURCE_DIR}
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  # A tarball unpacked inside some other repository is not that repository's last commit.
  if(status EQUAL 0 AND top STREQUAL source)
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${CPACK_QUORVALEN_SOURCE_DIR}
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    execute_process(COMMAND dpkg-parsechangelog -l ${CPACK_QUORVALEN_SOURCE_DIR}/NEWS -STimestamp
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no date for the packages: neither git nor dpkg-parsechangelog gave one")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
