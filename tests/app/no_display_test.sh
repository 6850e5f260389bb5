#!/usr/bin/env bash
# The real game where no display can be opened: no DISPLAY and no WAYLAND_DISPLAY, or a DISPLAY
# with no X server behind it. It says so in one line and exits with status 1, instead of running
# on one of SDL's invisible drivers. Usage: no_display_test.sh BIN_DIR
set -euo pipefail
test_name="no display"
# shellcheck source=xvfb_helpers.sh
source "$(cd "$(dirname "$0")" && pwd)/xvfb_helpers.sh"

copy_game "$1"
cd "$work"
# Under LeakSanitizer: the D-Bus library SDL starts keeps its connection to the end of the process.
echo "leak:libdbus-1.so" >lsan.supp
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# environment, then the start of the line the game must print
cases=(
  "DISPLAY= WAYLAND_DISPLAY=|quorvalen: no display: neither DISPLAY nor WAYLAND_DISPLAY is set"
  "DISPLAY=:9931 WAYLAND_DISPLAY=|quorvalen: no display: cannot open DISPLAY=:9931: "
)
for case in "${cases[@]}"; do
  environment=${case%%|*}
  line=${case#*|}
  status=0
  # A game that runs on unseen is stopped after ten seconds and fails the test.
  output=$(env -u SDL_VIDEODRIVER $environment timeout 10 ./quorvalen 2>&1) || status=$?
  [ "$status" = 1 ] || fail "with $environment the game exited with status $status: $output"
  [ "$(printf '%s\n' "$output" | wc -l)" = 1 ] || fail "with $environment, more than one line: $output"
  [[ "$output" == "$line"* ]] || fail "with $environment: $output"
done
echo "no display: one line and status 1, with no display variable and with an unreachable X server"
