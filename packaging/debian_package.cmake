# cpack -G DEB in the build folder makes, installing under /usr:
#   quorvalen_<version>_<arch>.deb           the command, the game, its manual page and desktop files
#   quorvalen-data_<version>_all.deb         the pictures and sounds, the same on every architecture
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvalen)
set(CPACK_PACKAGE_CONTACT "The Quorvalen developers <quorvalen@users.noreply.github.com>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# Each package's summary opens its own description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_COMPONENTS_ALL game data)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME quorvalen)
# The package's long description, below the project's description as its summary.
set(CPACK_COMPONENT_GAME_DESCRIPTION "${PROJECT_DESCRIPTION}
A full-screen arcade shooter: steer your ship along the bottom of the screen
and shoot upward at eight waves of enemies, each with its own way of moving,
before the time bar runs out. Each player keeps their own high score.")
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "quorvalen-data (= ${PROJECT_VERSION})")
# The runtime libraries (SDL2, libX11, the C and C++ libraries) as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
# The game's debug symbols stay in build/quorvalen.debug.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_DATA_PACKAGE_NAME quorvalen-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_COMPONENT_DATA_DESCRIPTION "pictures and sounds for the game Quorvalen
The picture archive and the six sounds of Quorvalen, a full-screen arcade
shooter. They are the same on every architecture.")

# Read by cpack before it builds the packages: their date, and the tools they need.
set(CPACK_QUORVALEN_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/cpack_checks.cmake)
include(CPack)
