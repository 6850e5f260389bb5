# Run by cmake --install before it copies anything: notes the install's folders that do not exist
# yet in the build folder's install_folders.txt, so that uninstall.cmake removes those folders
# and no other (such as /usr/local/games, which Debian makes empty). Folders noted by earlier
# installs stay noted. Packaging, which installs by component, does not run this.
# Set by the install rule: QUORVALEN_FOLDERS, the install's folders under the prefix;
# QUORVALEN_ICON_SOURCE, the built icon theme, whose subfolders go to QUORVALEN_ICON_DESTINATION;
# QUORVALEN_RECORD, the file of folders.
file(GLOB_RECURSE icon_folders LIST_DIRECTORIES true RELATIVE ${QUORVALEN_ICON_SOURCE} ${QUORVALEN_ICON_SOURCE}/*)
list(FILTER icon_folders EXCLUDE REGEX "\\.png$")
list(TRANSFORM icon_folders PREPEND "${QUORVALEN_ICON_DESTINATION}/")
set(noted "")
if(EXISTS ${QUORVALEN_RECORD})
  file(STRINGS ${QUORVALEN_RECORD} earlier)
  # A folder that is gone since (a removed prefix) is forgotten.
  foreach(folder IN LISTS earlier)
    if(IS_DIRECTORY "$ENV{DESTDIR}${folder}")
      list(APPEND noted "${folder}")
    endif()
  endforeach()
endif()
foreach(folder IN LISTS QUORVALEN_FOLDERS icon_folders)
  if(NOT IS_ABSOLUTE "${folder}")
    set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
  endif()
  # The folder and each one above it that is missing, up to the root. Like the manifest, the
  # record names them without DESTDIR.
  set(path "${folder}")
  while(NOT EXISTS "$ENV{DESTDIR}${path}")
    list(APPEND noted "${path}")
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES noted)
list(JOIN noted "\n" noted)
file(WRITE ${QUORVALEN_RECORD} "${noted}\n")
