# shellcheck shell=bash
# Shared by the install tests, which take BUILD_DIR APP_ID VERSION. Sourced after set -euo pipefail.
# shellcheck disable=SC2034  # the tests that source this read them
build=$1
app_id=$2
version=$3
# The test's own folder, with its symlinks resolved as the launcher resolves its own.
work=$(cd -P "$(mktemp -d)" && pwd)
trap 'rm -rf "$work"' EXIT
# The folder the launcher is started from, which it must leave as it was.
start=$work/start
mkdir "$start"

# No dialog and no real screen or sound card: the game waits on its title screen.
unset DISPLAY WAYLAND_DISPLAY XDG_DATA_HOME
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail() { echo "$(basename "$0" .sh): $*" >&2; exit 1; }

install_to() { cmake --install "$build" --prefix "$1" >/dev/null; }

# Runs a command from $start with no input and the NAME=VALUE settings before it, as env takes
# them; its output goes to $work/stdout and $work/stderr and its exit status to status. A launcher
# that starts the game after all would leave it waiting on its title screen: it is stopped after
# 20 s, with status 124.
#   run_from_start [NAME=VALUE...] COMMAND [ARGUMENTS...]
run_from_start() {
  status=0
  (cd "$start" && exec timeout 20 env "$@") </dev/null >"$work/stdout" 2>"$work/stderr" || status=$?
}

nothing_left_in_start() {
  [ -z "$(ls -A "$start")" ] || fail "files were left in the folder the launcher started from: $(ls -A "$start")"
}

# Runs a command from $start with the NAME=VALUE settings before it, as env takes them, until the
# game has written the score file, then stops the game. The launcher becomes the game (exec), so
# the process started is the one stopped.
#   play_until_score_file SCORE_FILE [NAME=VALUE...] COMMAND
play_until_score_file() {
  local score_file=$1
  shift
  (cd "$start" && exec env "$@") </dev/null >"$work/stdout" 2>"$work/stderr" &
  local game=$! deadline=$((SECONDS + 30))
  until [ -s "$score_file" ]; do
    if ! kill -0 "$game" 2>/dev/null; then
      local status=0
      wait "$game" || status=$?
      fail "the game ended with status $status before writing $score_file: $(cat "$work/stderr")"
    fi
    [ $SECONDS -lt $deadline ] || { kill "$game"; fail "no $score_file after 30 s: $(cat "$work/stderr")"; }
    sleep 0.1
  done
  kill "$game"
  wait "$game" 2>/dev/null || true
  nothing_left_in_start
}

# Builds the packages with cpack into the folder $1 and sets deb and data_deb to their paths.
make_packages() {
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$1" >"$work/cpack.log" 2>&1) ||
    fail "cpack failed: $(cat "$work/cpack.log")"
  deb=$1/quorvalen_${version}_$(dpkg --print-architecture).deb
  data_deb=$1/quorvalen-data_${version}_all.deb
  [ -f "$deb" ] && [ -f "$data_deb" ] || fail "no quorvalen and quorvalen-data packages; cpack made: $(ls "$1")"
}
