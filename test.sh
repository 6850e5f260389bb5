#!/usr/bin/env bash
# Installs what the build and the tests need, builds, and runs every test: the tests with g++ in
# Release, each fuzz target briefly, then the same tests once more under AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer, except the real-window test, the install tests,
# which stop the game from outside where no leak check runs, and the build's own checks; beside
# those, a minute's soak of the real game under the sanitizers. Then the Windows build under Wine
# (scripts/test_windows.sh) and the web page in Chromium, Firefox and WebKit (scripts/test_web.sh).
#
# What can overlap does: the tools the tests run are installed while the first build compiles. The
# tests spend much of their time waiting on real windows and installs: the sanitizer build, the
# fuzzing and the other platforms' tools, SDL2 and builds run beside them at the lowest priority, so
# they take only the processor time the tests leave and the tests' timing stays as it would be
# alone. A job beside that fails stops the run at once, with the end of its log. The Windows and web
# stages then run one after the other, each alone with its windows. The progress lines give the time
# of each step.
set -euo pipefail
cd "$(dirname "$0")"
# shellcheck source=scripts/stage_helpers.sh
source scripts/stage_helpers.sh
./scripts/setup.sh build

logs=$(mktemp -d)
declare -A job_of     # the name of each job still running, by its process id
declare -A status_of  # the exit status of each job that has ended, by its name
# Whatever still runs when the script ends early stops with it.
stop_jobs() {
  local pid
  for pid in "${!job_of[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  rm -rf "$logs"
}
trap stop_jobs EXIT

# Starts a command as the job NAME, in a process group of its own, so that it stops whole. A group,
# not a session: Linux shares the processor equally among sessions (autogroups), whatever the
# priorities inside them.
start() {
  local name=$1
  shift
  unset "status_of[$name]"
  set -m
  "$@" &
  set +m
  job_of[$!]=$name
}
# Runs a command beside the rest as the job NAME, its output kept in $logs/NAME.log.
beside() { start "$1" "${@:2}" </dev/null >"$logs/$1.log" 2>&1; }
# Runs a command or a function at the lowest priority.
lowly() {
  renice -n 19 -p "$BASHPID" >/dev/null
  "$@"
}

# Waits for the next job to end and keeps its status. A job beside that failed stops the run at
# once, with the end of its log.
note_next_end() {
  local pid status=0
  wait -n -p pid || status=$?
  local name=${job_of[$pid]}
  unset "job_of[$pid]"
  status_of[$name]=$status
  if [ "$status" -ne 0 ] && [ -f "$logs/$name.log" ]; then
    say "$name failed:" >&2
    tail -n 60 "$logs/$name.log" >&2
    exit 1
  fi
}
# Waits for the job NAME to end, and returns its status.
finished() {
  while [ -z "${status_of[$1]:-}" ]; do note_next_end; done
  return "${status_of[$1]}"
}
# Runs a command in the foreground while watching the jobs beside it, and returns its status.
watched() {
  start "$*" "$@" </dev/null
  finished "$*"
}

beside tools ./scripts/setup.sh test
watched ./scripts/build.sh tests
finished tools
say "built; the tools the tests run are installed"

# What the Windows and web stages build, made beside all of the Linux stages so that they find it
# built.
build_other_platforms() {
  ./scripts/setup.sh windows
  ./scripts/setup.sh web
  cmake --workflow --preset windows
  ./scripts/build.sh web
}
# Beside the tests: the sanitizer build, and every reader of the game's files fed odd bytes for a
# while, its seeds cut from the data files the first build made.
beside sanitize-build lowly ./scripts/build.sh sanitize
beside fuzz lowly env FUZZ_DATA=build/tests/bin ./scripts/fuzz_smoke.sh 10
beside platforms lowly build_other_platforms
tests=0
watched ctest --preset tests || tests=$?
finished sanitize-build
finished fuzz
cat "$logs/fuzz.log"
# The fuzz targets read the game's files through the game's own code, which needs no SDL.
scripts/links_no_sdl.sh build/fuzz/fuzz/*_fuzz
[ "$tests" -eq 0 ] || exit "$tests"
say "the tests passed; the sanitizer build and the fuzzing are done"

# A minute of whole games under the sanitizers with storms of keys, resizes, stops and covering
# windows, beside the sanitizer tests: it mostly waits on its window.
beside soak ./scripts/soak.sh 1
watched ctest --preset sanitize
finished soak
tail -n 1 "$logs/soak.log"
say "the Linux stages passed"

finished platforms
say "the Windows and web builds are ready"
./scripts/test_windows.sh
./scripts/test_web.sh
say "every stage passed"
