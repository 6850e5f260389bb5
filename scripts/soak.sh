#!/usr/bin/env bash
# Plays whole games one after another, for MINUTES minutes, with the real game built with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer in a window under Xvfb, while a
# storm of what players and desktops do falls on it: random keys, Alt+Enter, window resizes,
# SIGSTOP and SIGCONT, other windows covering it, a controller plugged in and pulled out (inside
# the game: tests/soak/plugging_machine.cpp). Reports the games played, the sanitizers' reports
# and the hangs (no new frame for 10 seconds while the game runs), and fails on any report, hang
# or game that ends badly.
#   scripts/soak.sh MINUTES
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:?usage: scripts/soak.sh MINUTES}
# shellcheck source=../tests/app/xvfb_helpers.sh
source tests/app/xvfb_helpers.sh

if [ -z "${SOAK_DISPLAY_READY:-}" ]; then
  scripts/configure.sh sanitize
  cmake --build --preset sanitize --target quorvalen_soak quorvalen_assets >/dev/null
  under_xvfb "-screen 0 1280x1024x24" env SOAK_DISPLAY_READY=1 "$0" "$minutes"
  exit
fi

test_name=soak
game=$PWD/build/sanitize/tests/quorvalen_soak
work=$(mktemp -d)
pid=""
# A game left behind, perhaps stopped, goes with the soak.
trap '[ -z "$pid" ] || { kill -CONT "$pid"; kill -KILL "$pid"; } 2>/dev/null; rm -rf "$work"' EXIT
cp build/sanitize/bin/quorvalen.egf build/sanitize/bin/*.sgt "$work"/
mkdir "$work/reports"
# The D-Bus library SDL starts keeps its connection to the end of the process.
echo "leak:libdbus-1.so" >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="log_path=$work/reports/asan:detect_leaks=1"
export UBSAN_OPTIONS="log_path=$work/reports/ubsan:print_stacktrace=1"
export SDL_AUDIODRIVER=dummy

hang_seconds=10
end=$((SECONDS + minutes * 60))
games=0
hangs=0
bad_endings=0

# A hash of what the screen shows now.
screen_hash() { import -window root rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
game_window() { timeout 2 xdotool search --name '^Quorvalen$' 2>/dev/null | head -n 1; }

# One thing a player or a desktop does, at random. Escape, which ends a game, comes seldom.
storm() {
  local window
  case $((RANDOM % 12)) in
    0 | 1 | 2) xdotool key --delay 20 Return space Left Right space Return ;;
    3 | 4) xdotool keydown "$([ $((RANDOM % 2)) -eq 0 ] && echo Left || echo Right)" keydown space sleep 0.4 keyup space keyup Left keyup Right ;;
    5) xdotool key alt+Return ;;
    6) window=$(game_window); [ -z "$window" ] || xdotool windowsize "$window" $((200 + RANDOM % 1000)) $((150 + RANDOM % 800)) ;;
    7) kill -STOP "$pid" 2>/dev/null && sleep 0.$((RANDOM % 9 + 1)) && kill -CONT "$pid" 2>/dev/null ;;
    8) timeout 3 xmessage -timeout 1 -center "a window passing over the game" >/dev/null 2>&1 & ;;
    9) [ $((RANDOM % 15)) -ne 0 ] || xdotool key Escape ;;
    *) xdotool key --delay 30 Return Return Left Right Left space ;;
  esac
}

# Plays one game to its end; at the end of the soak, Escape ends the game in play.
play_one() {
  local number=$1
  (cd "$work" && exec "$game" 2>"$work/game-$number.err") &
  pid=$!
  local last_hash="" last_change=$SECONDS hash
  while kill -0 "$pid" 2>/dev/null; do
    # A storm that misses (the window just closed, the game just ended) is no fault of the game.
    if [ $SECONDS -ge $end ]; then xdotool key Escape Return || true; else storm || true; fi
    hash=$(screen_hash) || hash=""
    if [ "$hash" != "$last_hash" ]; then
      last_hash=$hash
      last_change=$SECONDS
    elif [ $((SECONDS - last_change)) -ge $hang_seconds ] && kill -0 "$pid" 2>/dev/null; then
      echo "soak: game $number showed no new frame for ${hang_seconds}s; stopping it" >&2
      shot "$work/hang-$number" || true
      kill -KILL "$pid" 2>/dev/null || true
      hangs=$((hangs + 1))
      wait "$pid" 2>/dev/null || true
      pid=""
      return
    fi
    sleep 0.1
  done
  local status=0
  wait "$pid" || status=$?
  pid=""
  if [ "$status" -eq 0 ]; then
    games=$((games + 1))
  else
    bad_endings=$((bad_endings + 1))
    echo "soak: game $number ended with status $status:" >&2
    tail -n 20 "$work/game-$number.err" >&2
  fi
}

number=0
while [ $SECONDS -lt $end ]; do
  number=$((number + 1))
  play_one "$number"
done

reports=$(find "$work/reports" -type f | wc -l)
for report in "$work"/reports/*; do
  [ -e "$report" ] || continue
  echo "soak: sanitizer report $(basename "$report"):" >&2
  head -n 40 "$report" >&2
done
echo "soak: ${minutes} min: $games whole games played, $reports sanitizer reports, $hangs hangs, $bad_endings games ended badly"
[ "$reports" -eq 0 ] && [ "$hangs" -eq 0 ] && [ "$bad_endings" -eq 0 ]
