# Removes what cmake --install put in place: every file of install_manifest.txt, then each folder
# the install made (install_folders.txt) once it is empty, deepest first. Players' own folders are
# not touched. Run from anywhere: cmake -P build/uninstall.cmake; an install staged with DESTDIR
# is removed with the same DESTDIR set.
set(build "${CMAKE_CURRENT_LIST_DIR}")
if(NOT EXISTS "${build}/install_manifest.txt")
  message(FATAL_ERROR "nothing to uninstall: no ${build}/install_manifest.txt")
endif()
file(STRINGS "${build}/install_manifest.txt" files)
foreach(file IN LISTS files)
  set(file "$ENV{DESTDIR}${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()

set(folders "")
if(EXISTS "${build}/install_folders.txt")
  file(STRINGS "${build}/install_folders.txt" folders)
endif()
# In reverse order of names a folder comes before the one that holds it.
list(SORT folders)
list(REVERSE folders)
set(kept "")
foreach(folder IN LISTS folders)
  set(path "$ENV{DESTDIR}${folder}")
  file(GLOB entries "${path}/*" "${path}/.*")
  if(IS_DIRECTORY "${path}" AND NOT entries)
    message(STATUS "Removing ${path}/")
    file(REMOVE_RECURSE "${path}")
  elseif(IS_DIRECTORY "${path}")
    list(APPEND kept "${folder}")
  endif()
endforeach()
# A folder something else still uses is still ours to remove once it is empty.
list(JOIN kept "\n" kept)
file(WRITE "${build}/install_folders.txt" "${kept}\n")
