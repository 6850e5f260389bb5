#!/usr/bin/env bash
# Start-up of the real game under Xvfb: the time from exec to the first frame on the screen, and
# the peak resident memory (VmHWM) once it has passed the title, the menu and the intro card and
# played for a few seconds. Several runs, each printed with its figures for ./bench.sh, then the
# median of each.
# Usage: bench/startup_bench.sh BIN_DIR [RUNS] [WIDTHxHEIGHT]   (BIN_DIR as build/tests/bin)
#        (goals at 1920x1080: first frame <= 0.45 s, peak RSS <= 40 MB)
set -euo pipefail
# shellcheck source=../tests/app/xvfb_helpers.sh
source "$(cd "$(dirname "$0")/.." && pwd)/tests/app/xvfb_helpers.sh"

if [ "${1:-}" != "--inside" ]; then
  bin=$(cd "${1:?usage: $0 BIN_DIR [RUNS] [WIDTHxHEIGHT]}" && pwd)
  copy_game "$bin"
  runs=${2:-5}
  size=${3:-1920x1080}
  mkdir "$work/screen"
  # The screen's pixels in a file the timer reads; a black root, so the first picture stands out.
  under_xvfb "-screen 0 ${size}x24 -fbdir $work/screen -br" \
    "$0" --inside "$work" "$bin/../bench/first_frame_timer" "$runs" "$size"
  exit
fi

cd "$2"
test_name="start-up bench"
timer=$3
runs=$4
size=$5
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The goals hold at 1920x1080.
goal() { if [ "$size" = 1920x1080 ]; then echo "<= $1"; else echo -; fi; }

firsts=()
cpus=()
peaks=()
for run in $(seq "$runs"); do
  "$timer" screen/Xvfb_screen0 10 ./quorvalen >timing 2>game.err &
  timer_pid=$!
  within 10 grep -q . timing || fail "no first frame: $(cat game.err)"
  read -r game first cpu <timing
  # Title, menu, intro card (which takes no key for a second), then steer and fire.
  sleep 0.4; press Return
  sleep 0.4; press Return
  sleep 1.3; press Return
  sleep 0.3
  xdotool keydown space keydown Left sleep 1.5 keyup Left keydown Right sleep 1.5 keyup Right keyup space
  peak=$(awk '/^VmHWM:/ { print $2 / 1024 }' "/proc/$game/status")
  kill "$game"
  wait "$timer_pid" || true
  printf "run %d: first frame after %.0f ms (%d ms of processor time), peak RSS %.1f MB\n" "$run" "$first" "$cpu" "$peak"
  printf "figure\tstart-up at %s: first frame\t%.0f\tms\t%s\n" "$size" "$first" "$(goal 450)"
  printf "figure\tstart-up at %s: peak RSS in play\t%.1f\tMB\t%s\n" "$size" "$peak" "$(goal 40)"
  firsts+=("$first")
  cpus+=("$cpu")
  peaks+=("$peak")
done
first=$(printf "%s\n" "${firsts[@]}" | median)
cpu=$(printf "%s\n" "${cpus[@]}" | median)
peak=$(printf "%s\n" "${peaks[@]}" | median)
printf "start-up at %s, median of %d runs: first frame after %.0f ms (goal <= 450; %.0f ms of processor time), peak RSS %.1f MB (goal <= 40)\n" \
  "$size" "$runs" "$first" "$cpu" "$peak"
