# Include rules the build enforces: check_includes.cmake runs on a set of files whenever one of them
# changes, and what depends on the check builds only once it has passed.

set(QUORVALEN_INCLUDE_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)

# The files as absolute paths, those given relative taken from the current source folder.
function(quorvalen_absolute_paths result)
  set(paths "")
  foreach(file ${ARGN})
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    list(APPEND paths ${file})
  endforeach()
  set(${result} ${paths} PARENT_SCOPE)
endfunction()

# quorvalen_include_check(<name> <files...>): the target <name>_includes checks the files.
function(quorvalen_include_check name)
  quorvalen_absolute_paths(files ${ARGN})
  set(list_file ${CMAKE_BINARY_DIR}/include_checks/${name}.files)
  set(stamp ${CMAKE_BINARY_DIR}/include_checks/${name}.stamp)
  list(JOIN files "\n" content)
  # Rewritten only when the list changes, so an unchanged list does not re-run the check.
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${content}\n" @ONLY)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DFILE_LIST=${list_file} -DSTAMP=${stamp}
            -P ${QUORVALEN_INCLUDE_CHECK_SCRIPT}
    DEPENDS ${QUORVALEN_INCLUDE_CHECK_SCRIPT} ${list_file} ${files}
    COMMENT "Checking the includes of ${name}"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${stamp})
endfunction()

# quorvalen_checked_target(<target>): checks every file the target lists, before it builds.
function(quorvalen_checked_target target)
  get_target_property(sources ${target} SOURCES)
  quorvalen_include_check(${target} ${sources})
  add_dependencies(${target} ${target}_includes)
endfunction()

# The targets defined in a source folder and in every folder below it.
function(quorvalen_targets_below directory result)
  get_directory_property(targets DIRECTORY ${directory} BUILDSYSTEM_TARGETS)
  get_directory_property(subdirectories DIRECTORY ${directory} SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    quorvalen_targets_below(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

# quorvalen_listed_for_another_system(<files...>): files that only another system's build compiles
# (the tests of Windows alone, say); quorvalen_require_listed counts them as listed.
function(quorvalen_listed_for_another_system)
  quorvalen_absolute_paths(files ${ARGN})
  set_property(GLOBAL APPEND PROPERTY QUORVALEN_OTHER_SYSTEMS_FILES ${files})
endfunction()

# quorvalen_require_listed(<folders...>): every source and header in these folders (relative to the
# current source folder) is listed by a target of this folder or one below it, so none is left out
# of the build and of its check. A new file stops the configuration (re-run by the next build)
# until it is added to its target's list. Call it after the folders below are added.
function(quorvalen_require_listed)
  get_property(listed GLOBAL PROPERTY QUORVALEN_OTHER_SYSTEMS_FILES)
  quorvalen_targets_below(${CMAKE_CURRENT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source ${sources})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
      list(APPEND listed ${source})
    endforeach()
  endforeach()
  set(patterns "")
  foreach(folder ${ARGN})
    cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    string(REGEX REPLACE "/$" "" folder ${folder})
    list(APPEND patterns ${folder}/*.cpp ${folder}/*.h)
  endforeach()
  file(GLOB present CONFIGURE_DEPENDS ${patterns})
  list(REMOVE_ITEM present ${listed})
  if(present)
    list(TRANSFORM present REPLACE "^${CMAKE_SOURCE_DIR}/" "")
    list(JOIN present "\n  " missing)
    message(FATAL_ERROR "Files in no target's list (add each to its target's list in its CMakeLists.txt):\n  ${missing}")
  endif()
endfunction()
