# The include check the build runs, on trees of one file that keep or break a rule.
#   cmake -DCHECK=<check_includes.cmake> -DSOURCE_DIR=<the game's tree> -DWORK_DIR=<scratch> -P include_rules_test.cmake
cmake_minimum_required(VERSION 3.20)

set(tree ${WORK_DIR}/tree)
set(stamp ${WORK_DIR}/checked.stamp)

# Runs the check on a tree holding only path with text (and a second path and text, when given);
# sets passed and output.
function(run_check path text)
  file(REMOVE_RECURSE ${tree})
  file(REMOVE ${stamp})
  file(WRITE ${tree}/${path} "${text}")
  file(WRITE ${WORK_DIR}/files "${tree}/${path}\n")
  if(ARGC EQUAL 4)
    file(WRITE ${tree}/${ARGV2} "${ARGV3}")
    file(APPEND ${WORK_DIR}/files "${tree}/${ARGV2}\n")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DFILE_LIST=${WORK_DIR}/files -DSTAMP=${stamp} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0 AND NOT EXISTS ${stamp})
    message(SEND_ERROR "${path}: the check passed without touching its stamp")
  elseif(NOT result EQUAL 0 AND EXISTS ${stamp})
    message(SEND_ERROR "${path}: the check failed but touched its stamp, so the build would not run it again")
  endif()
  set(output "${output}" PARENT_SCOPE)
  if(result EQUAL 0)
    set(passed TRUE PARENT_SCOPE)
  else()
    set(passed FALSE PARENT_SCOPE)
  endif()
endfunction()

# The check fails on path holding text, and says message (the file, the line and the rule).
function(expect_rejected path text message)
  run_check("${path}" "${text}")
  string(FIND "${output}" "${message}" at)
  if(passed)
    message(SEND_ERROR "${path}: the check passed; expected\n  ${message}")
  elseif(at EQUAL -1)
    message(SEND_ERROR "${path}: expected\n  ${message}\nin\n${output}")
  endif()
endfunction()

function(expect_accepted path text)
  run_check("${path}" "${text}")
  if(NOT passed)
    message(SEND_ERROR "${path}: the check failed on\n${text}\n${output}")
  endif()
endfunction()

# A real file of the game with an include of a higher layer added at its end.
file(READ ${SOURCE_DIR}/game/random.cpp random)
string(REGEX MATCHALL "\n" newlines "${random}")
list(LENGTH newlines lines)
math(EXPR added "${lines} + 1")
expect_rejected(game/random.cpp "${random}#include \"app/screens.h\"\n"
  "game/random.cpp:${added}: \"app/screens.h\": game/ may include only game/, gfx/ and platform/ (layers point one way")
expect_rejected(game/random.cpp "${random}#include <SDL.h>\n"
  "game/random.cpp:${added}: <SDL.h>: SDL and X11 headers belong in platform/sdl/ only")

# Each layer reaching up, and the headless world reaching past platform.
expect_rejected(gfx/drawing.cpp "#include <cstdint>\n\n#include \"game/game_state.h\"\n"
  "gfx/drawing.cpp:3: \"game/game_state.h\": gfx/ may include only gfx/ and platform/")
expect_rejected(gfx/drawing.h "#pragma once\n#include \"app/screen_layout.h\"\n"
  "gfx/drawing.h:2: \"app/screen_layout.h\": gfx/ may include only gfx/ and platform/")
expect_rejected(platform/devices.cpp "#include \"gfx/drawing.h\"\n"
  "platform/devices.cpp:1: \"gfx/drawing.h\": platform/ may include only platform/")
expect_rejected(platform/devices.cpp "#include \"platform/headless/headless_world.h\"\n"
  "platform/devices.cpp:1: \"platform/headless/headless_world.h\": platform/ may include only platform/")
expect_rejected(platform/headless/headless_world.cpp "#include \"gfx/png_writer.h\"\n"
  "platform/headless/headless_world.cpp:1: \"gfx/png_writer.h\": platform/headless/ may include only platform/headless/, platform/audio/ and platform/")
expect_rejected(app/main.cpp "  #  include   \"tools/asset_builder/canvas.h\"\n"
  "app/main.cpp:1: \"tools/asset_builder/canvas.h\": app/ may include only app/, game/, gfx/, platform/, platform/audio/ and platform/sdl/")

# The seam and the audio engine reaching into the SDL room or the headless world.
expect_rejected(platform/audio/mixer.cpp "#include \"platform/sdl/audio_output.h\"\n"
  "platform/audio/mixer.cpp:1: \"platform/sdl/audio_output.h\": platform/audio/ may include only platform/audio/ and platform/")
expect_rejected(platform/glass.cpp "#include \"platform/audio/mixer.h\"\n"
  "platform/glass.cpp:1: \"platform/audio/mixer.h\": platform/ may include only platform/")
expect_rejected(platform/headless/cue_audio.cpp "#include \"platform/sdl/sdl_backend.h\"\n"
  "platform/headless/cue_audio.cpp:1: \"platform/sdl/sdl_backend.h\": platform/headless/ may include only platform/headless/, platform/audio/ and platform/")

# SDL and X11, however spelled, outside the sources of platform/sdl/.
expect_rejected(app/screens.cpp "#include <SDL2/SDL.h>\n" "app/screens.cpp:1: <SDL2/SDL.h>: SDL and X11")
expect_rejected(game/player.cpp "#include \"SDL_keyboard.h\"\n" "game/player.cpp:1: \"SDL_keyboard.h\": SDL and X11")
expect_rejected(platform/headless/cue_audio.cpp "#include <SDL.h>\n" "platform/headless/cue_audio.cpp:1: <SDL.h>: SDL and X11")
expect_rejected(tests/platform/keys_test.cpp "#include <X11/Xlib.h>\n" "tests/platform/keys_test.cpp:1: <X11/Xlib.h>: SDL and X11")
expect_rejected(bench/pacing_bench.cpp "#include <SDL.h>\n" "bench/pacing_bench.cpp:1: <SDL.h>: SDL and X11")
# A benchmark's timer is an X client of its own, but SDL's headers stay out of it too.
expect_rejected(bench/pacing_bench.cpp "#include <X11/Xlib.h>\n" "bench/pacing_bench.cpp:1: <X11/Xlib.h>: SDL and X11")
expect_rejected(bench/key_latency_timer.cpp "#include <SDL.h>\n" "bench/key_latency_timer.cpp:1: <SDL.h>: SDL and X11")
expect_rejected(platform/surface.cpp "#include <SDL.h>\n" "platform/surface.cpp:1: <SDL.h>: SDL and X11 headers belong in platform/sdl/ only")
expect_rejected(platform/audio/mixer.cpp "#include <SDL_audio.h>\n" "platform/audio/mixer.cpp:1: <SDL_audio.h>: SDL and X11")
expect_rejected(platform/sdl/sdl_keyboard.h "#pragma once\n#include <SDL.h>\n"
  "platform/sdl/sdl_keyboard.h:2: <SDL.h>: platform headers speak the game's own types")

# An operating system's headers outside its room; <windows.h> in a header, or in a second source
# file of its room.
expect_rejected(app/high_score.cpp "#include <unistd.h>\n"
  "app/high_score.cpp:1: <unistd.h>: the posix system's headers belong in platform/posix/ and platform/web/ only")
expect_rejected(platform/audio/wav_reader.cpp "#include <sys/stat.h>\n"
  "platform/audio/wav_reader.cpp:1: <sys/stat.h>: the posix system's headers belong in platform/posix/ and platform/web/ only")
expect_rejected(platform/sdl/sdl_backend.cpp "#include <windows.h>\n"
  "platform/sdl/sdl_backend.cpp:1: <windows.h>: the windows system's headers belong in platform/windows/ only")
expect_rejected(game/player.cpp "#include <fileapi.h>\n"
  "game/player.cpp:1: <fileapi.h>: the windows system's headers belong in platform/windows/ only")
expect_rejected(platform/posix/folder.cpp "#include <emscripten.h>\n"
  "platform/posix/folder.cpp:1: <emscripten.h>: the web system's headers belong in platform/web/ only")
expect_rejected(platform/windows/files.h "#pragma once\n#include <windows.h>\n"
  "platform/windows/files.h:2: <windows.h>: <windows.h> defines min, max, near and far: only a source file")
run_check(platform/windows/folder.cpp "#include <windows.h>\n" platform/windows/clock.cpp "#include <cstdint>\n#include <windows.h>\n")
if(passed OR NOT output MATCHES "platform/windows/clock.cpp:2: <windows.h>: one source file a room includes <windows.h> \\(it defines min, max, near and far\\), and platform/windows/folder.cpp does")
  message(SEND_ERROR "<windows.h> in two source files of a room: expected the second named in\n${output}")
endif()

# Every broken include is listed, not only the first.
run_check(game/enemy.cpp "#include \"app/screens.h\"\n#include <vector>\n#include <SDL.h>\n")
if(passed OR NOT output MATCHES "game/enemy.cpp:1: .*game/enemy.cpp:3: .*2 include\\(s\\) break")
  message(SEND_ERROR "game/enemy.cpp with two broken includes: expected both listed and counted in\n${output}")
endif()

# What the rules allow.
expect_accepted(platform/posix/folder.cpp "#include <fcntl.h>\n#include <sys/stat.h>\n#include \"platform/files.h\"\n")
expect_accepted(platform/web/sleep.cpp "#include <emscripten.h>\n#include \"platform/posix/posix_files.h\"\n")
expect_accepted(platform/windows/files.cpp "#include <windows.h>\n#include <io.h>\n")
expect_accepted(platform/windows/clock.cpp "#include <profileapi.h>\n#include <synchapi.h>\n#include <windef.h>\n")
expect_accepted(tests/app/high_score_posix_test.cpp "#include <sys/stat.h>\n#include <unistd.h>\n")
expect_accepted(support/temp_dir.cpp "#include <unistd.h>\n#include \"app/process_state.h\"\n")
expect_accepted(platform/sdl/sdl_keyboard.cpp "#include <SDL.h>\n#include <SDL_syswm.h>\n#include \"platform/backend.h\"\n")
expect_accepted(platform/sdl/sdl_audio_output.cpp "#include <SDL.h>\n#include \"platform/audio/mixer.h\"\n")
expect_accepted(platform/headless/cue_audio.cpp "#include \"platform/audio/mixer.h\"\n#include \"platform/sound.h\"\n")
expect_accepted(platform/audio/tests/mixer_test.cpp "#include \"platform/audio/mixer.h\"\n#include \"support/wav_fixture.h\"\n#include \"platform/headless/cue_audio.h\"\n")
expect_accepted(app/screens.cpp "#include \"app/screens.h\"\n#include \"game/game_state.h\"\n#include \"gfx/drawing.h\"\n#include \"platform/input.h\"\n")
expect_accepted(platform/headless/headless_world.cpp "#include \"platform/headless/headless_world.h\"\n#include \"platform/png_writer.h\"\n")
expect_accepted(tests/app/replay_test.cpp "#include \"app/win_main.h\"\n#include \"platform/headless/headless_world.h\"\n#include \"support/temp_dir.h\"\n")
expect_accepted(bench/key_latency_timer.cpp "#include <X11/Xlib.h>\n#include <X11/extensions/XTest.h>\n")
expect_accepted(tools/asset_builder/hud_images.cpp "#include \"app/screen_layout.h\"\n")
expect_accepted(game/random.cpp "#include <vector>\n// #include \"app/screens.h\" was here once\n")
