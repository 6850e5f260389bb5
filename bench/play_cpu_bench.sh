#!/usr/bin/env bash
# Processor time the real game takes in play under Xvfb, as a share of one core: the title, the
# menu and the intro card are passed with Enter, then the ship steers and fires for a while.
# Usage: bench/play_cpu_bench.sh BIN_DIR [WIDTHxHEIGHT] [SECONDS]   (goal at 1920x1080: <= 10%)
set -euo pipefail
# shellcheck source=../tests/app/xvfb_helpers.sh
source "$(cd "$(dirname "$0")/.." && pwd)/tests/app/xvfb_helpers.sh"

if [ "${1:-}" != "--inside" ]; then
  copy_game "${1:?usage: $0 BIN_DIR [WIDTHxHEIGHT] [SECONDS]}"
  size=${2:-1920x1080}
  seconds=${3:-10}
  under_xvfb "-screen 0 ${size}x24" "$0" --inside "$work" "$size" "$seconds"
  exit
fi

cd "$2"
size=$3
seconds=$4
# utime + stime of the process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

./quorvalen 2>game.err &
game=$!
trap 'kill $game 2>/dev/null || true' EXIT
test_name="play cpu bench"
within 15 title_shows || fail "the title never showed"
into_play title
# Steer from side to side and keep firing for the whole measurement.
( end=$((SECONDS + seconds + 1))
  while [ $SECONDS -lt $end ]; do
    xdotool keydown Left keydown space sleep 0.4 keyup Left keydown Right sleep 0.4 keyup Right keyup space
  done ) &
driver=$!
before=$(cpu_ticks $game)
start=$(date +%s.%N)
sleep "$seconds"
after=$(cpu_ticks $game)
end=$(date +%s.%N)
wait $driver || true
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" -v size="$size" \
  'BEGIN { share = 100 * t / hz / (e - s)
          printf "game in play at %s: %.1f%% of one core (goal <= 10%%)\n", size, share
          printf "figure\tgame in play at %s, share of one core\t%.1f\t%%\t%s\n", size, share, size == "1920x1080" ? "<= 10" : "-" }'
