# Checks that every listed file keeps the include rules of the folder it lies in, and touches STAMP
# when all do. Layers point one way, app -> game -> gfx -> platform. platform/ is the seam; its
# rooms are the audio engine (platform/audio), the SDL machine (platform/sdl), the headless world
# (platform/headless) and one room per operating system (platform/posix, platform/windows,
# platform/web). SDL and X11 stay inside the SDL room; an operating system's own headers stay in
# its room, and <windows.h>, which defines min, max, near and far, in one source file a room.
#   cmake -DSOURCE_DIR=<tree> -DFILE_LIST=<file naming one file a line> -DSTAMP=<file> -P check_includes.cmake
# Each broken rule is printed as "<file>:<line>: <include>: <rule>", and the script fails.
cmake_minimum_required(VERSION 3.20)

# The project's folders, the more specific first: an include or a file belongs to the first that
# its path starts with.
set(project_folders app game gfx platform/audio/tests platform/audio platform/headless platform/sdl platform/posix
    platform/windows platform/web platform tools tests bench fuzz support)
# What a file of each layer may include from the project. Folders without an entry (the tools, the
# tests, wherever they lie, the benchmarks, the fuzz targets and what tests and benchmarks share)
# may include any layer and any system header but SDL's. The program's main() in app/
# installs the SDL machine, and the game loads its sounds with the audio engine.
set(may_include_app app game gfx platform platform/audio platform/sdl)
set(may_include_game game gfx platform)
set(may_include_gfx gfx platform)
set(may_include_platform platform)
set(may_include_platform/audio platform/audio platform)
set(may_include_platform/headless platform/headless platform/audio platform)
# In a page the SDL machine draws through the browser's canvas, which only the web room knows.
set(may_include_platform/sdl platform/sdl platform/audio platform/web platform)
set(may_include_platform/posix platform/posix platform)
set(may_include_platform/windows platform/windows platform)
# The browser's room builds on the POSIX files that Emscripten gives, and unpacks the sounds with the
# audio engine's packer.
set(may_include_platform/web platform/web platform/posix platform/audio platform)
set(layer_order "layers point one way: app -> game -> gfx -> platform, and platform's rooms -> platform")
# SDL's and X11's headers, however they are spelled, and the one room that may include them.
set(system_layer_header "^(SDL2?/|SDL[_.]|X11/)")
set(system_layer_room platform/sdl)
# The benchmarks' timers drive and watch the game from outside, as X clients of their own (as xdotool
# does), and link nothing of the game: they may speak to the X server.
set(x11_client_files "^bench/[a-z0-9_]+_timer\\.cpp$")
# Each operating system's own headers, and the rooms that may include them.
set(os_header_posix "^(unistd|fcntl|dirent|poll|pthread|dlfcn|termios|pwd|grp|spawn|libgen)\\.h$|^sys/")
set(os_rooms_posix platform/posix platform/web)
# Windows' own, and the narrower headers of its API sets that a file may take instead of <windows.h>.
set(os_header_windows "^(windows|winbase|winuser|wincon|windef|minwindef|winnt|winerror|winver|fileapi|handleapi|synchapi|profileapi|processenv|processthreadsapi|errhandlingapi|securitybaseapi|aclapi|stringapiset|shellapi|shlobj|timeapi|mmsystem|io|direct)\\.h$")
set(os_rooms_windows platform/windows)
set(os_header_web "^emscripten(\\.h$|/)")
set(os_rooms_web platform/web)

foreach(variable SOURCE_DIR FILE_LIST STAMP)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_includes.cmake needs -D${variable}=...")
  endif()
endforeach()

# The project folder a path inside the tree belongs to, or "" for none.
function(folder_of path result)
  foreach(folder ${project_folders})
    if(path MATCHES "^${folder}/")
      set(${result} ${folder} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} "" PARENT_SCOPE)
endfunction()

# "a/, b/ and c/" for the message.
function(folder_phrase folders result)
  list(TRANSFORM folders APPEND /)
  list(POP_BACK folders last)
  if(folders)
    list(JOIN folders ", " phrase)
    set(${result} "${phrase} and ${last}" PARENT_SCOPE)
  else()
    set(${result} "${last}" PARENT_SCOPE)
  endif()
endfunction()

# The number of the first line of content that holds text.
function(line_of content text result)
  string(FIND "${content}" "${text}" at)
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX MATCHALL "\n" newlines "${before}")
  list(LENGTH newlines count)
  math(EXPR line "${count} + 1")
  set(${result} ${line} PARENT_SCOPE)
endfunction()

# The rule an include of an operating system's header breaks in folder, or "" for none. Only the
# game's layers are bound: tests, tools and benchmarks use what their system has.
function(os_header_rule header folder name result)
  set(${result} "" PARENT_SCOPE)
  if(NOT DEFINED may_include_${folder})
    return()
  endif()
  foreach(system posix windows web)
    if(header MATCHES "${os_header_${system}}" AND NOT folder IN_LIST os_rooms_${system})
      folder_phrase("${os_rooms_${system}}" rooms)
      set(${result} "the ${system} system's headers belong in ${rooms} only" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(header MATCHES "^windows\\.h$" AND name MATCHES "\\.h$")
    set(${result} "<windows.h> defines min, max, near and far: only a source file of the room includes it" PARENT_SCOPE)
  endif()
endfunction()

# Sets result to a line for every include of file that breaks its folder's rules.
function(check_file file result)
  file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
  folder_of("${name}" folder)
  set(allowed ${may_include_${folder}})
  file(READ "${file}" content)
  file(STRINGS "${file}" directives REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(found "")
  foreach(directive ${directives})
    string(REGEX MATCH "include[ \t]*([<\"])([^>\"]*)[>\"]" spelled "${directive}")
    set(header "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 STREQUAL "<")
      set(shown "<${header}>")
    else()
      set(shown "\"${header}\"")
    endif()
    set(rule "")
    if(header MATCHES "^X11/" AND name MATCHES "${x11_client_files}")
      # An X client of its own: allowed.
    elseif(header MATCHES "${system_layer_header}")
      if(NOT folder STREQUAL system_layer_room)
        set(rule "SDL and X11 headers belong in ${system_layer_room}/ only")
      elseif(name MATCHES "\\.h$")
        set(rule "platform headers speak the game's own types: SDL and X11 only in ${system_layer_room}/ sources")
      endif()
    else()
      os_header_rule("${header}" "${folder}" "${name}" rule)
    endif()
    if(NOT rule AND DEFINED may_include_${folder})
      folder_of("${header}" included)
      if(included AND NOT included IN_LIST allowed)
        folder_phrase("${allowed}" phrase)
        set(rule "${folder}/ may include only ${phrase} (${layer_order})")
      endif()
    endif()
    if(NOT rule AND header MATCHES "^windows\\.h$" AND DEFINED may_include_${folder})
      # One source file a room: the second one found names the first.
      string(MAKE_C_IDENTIFIER "${folder}" room)
      if(DEFINED windows_h_in_${room})
        set(rule "one source file a room includes <windows.h> (it defines min, max, near and far), and ${windows_h_in_${room}} does")
      else()
        set(windows_h_in_${room} "${name}" PARENT_SCOPE)
      endif()
    endif()
    if(rule)
      line_of("${content}" "${directive}" line)
      list(APPEND found "${name}:${line}: ${shown}: ${rule}")
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

file(STRINGS "${FILE_LIST}" files)
set(broken "")
foreach(file ${files})
  check_file("${file}" found)
  list(APPEND broken ${found})
endforeach()
if(broken)
  list(JOIN broken "\n" report)
  message("${report}")
  list(LENGTH broken count)
  message(FATAL_ERROR "${count} include(s) break the layers' rules, listed above")
endif()
file(TOUCH "${STAMP}")
