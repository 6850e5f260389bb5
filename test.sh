#!/usr/bin/env bash
# Installs what the build and the tests need, builds, and runs every test: the tests with g++ in
# Release, each fuzz target briefly, then the same tests once more under AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer, except the real-window test, the install tests,
# which stop the game from outside where no leak check runs, and the build's own checks; beside
# those, a minute's soak of the real game under the sanitizers. Then the Windows build under Wine
# (scripts/test_windows.sh) and the web page in Chromium (scripts/test_web.sh).
#
# What can overlap does: the tools the tests run are installed while the first build compiles. The
# tests spend much of their time waiting on real windows and installs: the sanitizer build and the
# fuzzing run beside them at the lowest priority, so they take only the processor time the tests
# leave and the tests' timing stays as it would be alone; the other platforms' tools, SDL2 and
# builds run beside those in the idle class, beneath even them, for the sanitizer build is on the
# way to the sanitizer tests. The Windows and web stages then run one after the other, each alone
# with its windows. The progress lines give the time of each step.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh build

# A line of progress, with the minutes and seconds since the start.
say() { printf 'test.sh: %d:%02d %s\n' $((SECONDS / 60)) $((SECONDS % 60)) "$*"; }

logs=$(mktemp -d)
declare -A running
# Whatever still runs beside when the script ends early (a failed stage) stops with it.
stop_beside() {
  local pid
  for pid in "${running[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  rm -rf "$logs"
}
trap stop_beside EXIT
# Runs a command in the background, in a process group of its own, its output kept in
# $logs/NAME.log. A group, not a session: Linux shares the processor equally among sessions,
# whatever the priorities inside them, so a job at the lowest priority in a session of its own
# would take as much of it as the tests.
beside() {
  local name=$1
  shift
  set -m
  "$@" </dev/null >"$logs/$name.log" 2>&1 &
  running[$name]=$!
  set +m
}
# Waits for the background command NAME; on failure shows the end of its log.
finished() {
  local status=0
  wait "${running[$1]}" || status=$?
  unset "running[$1]"
  [ "$status" -eq 0 ] && return 0
  echo "test.sh: $1 failed:" >&2
  tail -n 60 "$logs/$1.log" >&2
  return 1
}

beside setup ./scripts/setup.sh test
./scripts/build.sh tests
finished setup
say "built; the tools the tests run are installed"

# Beside the tests: the sanitizer build, and every reader of the game's files fed odd bytes for a
# while, its seeds cut from the data files the first build made.
beside sanitize-build nice -n 19 ./scripts/build.sh sanitize
beside fuzz nice -n 19 env FUZZ_DATA=build/tests/bin ./scripts/fuzz_smoke.sh 10
# Beside all of the Linux stages: what the Windows and web stages build, so they find it built.
beside platforms chrt --idle 0 bash -c './scripts/setup.sh windows && ./scripts/setup.sh web &&
  cmake --workflow --preset windows && ./scripts/build.sh web'
tests=0
ctest --preset tests || tests=$?
# The tests are done: what the next stage waits for goes back to the normal priority, for at nice 19
# it would still leave a sixth of the processor to the other platforms' builds in the idle class.
# Raising a priority takes root; anyone else waits a little longer.
renice -n 0 -g "${running[sanitize-build]}" "${running[fuzz]}" >/dev/null 2>&1 || true
finished sanitize-build
finished fuzz
cat "$logs/fuzz.log"
# The fuzz targets read the game's files through the game's own code, which needs no SDL.
scripts/links_no_sdl.sh build/fuzz/fuzz/*_fuzz
[ "$tests" -eq 0 ] || exit "$tests"

# A minute of whole games under the sanitizers with storms of keys, resizes, stops and covering
# windows, beside the sanitizer tests: it mostly waits on its window.
beside soak ./scripts/soak.sh 1
ctest --preset sanitize
finished soak
tail -n 1 "$logs/soak.log"
say "the Linux stages passed"

finished platforms
say "the Windows and web builds are ready"
./scripts/test_windows.sh
./scripts/test_web.sh
say "every stage passed"
