#!/usr/bin/env bash
# Latency of the real game in play under Xvfb at 800x600, over PRESSES presses at random moments each
# held 100 ms (bench/key_latency_timer.cpp): from Right or Left to the ship moved on the screen, and
# from Space to the shot's first sample leaving the game for the sound output (SDL's disk audio
# driver, which takes a buffer of 512 frames, 11.6 ms, at a time as a sound card does). Every sound
# but the shot is silenced in the copy of the game measured, so the first sample heard is the shot's.
# The machine's load is printed beside the figures: they swing with it.
# Usage: bench/key_latency_bench.sh BIN_DIR [PRESSES]
#        (goals: screen median <= 12 ms, 95th percentile <= 20 ms; sound 95th percentile <= 25 ms)
set -euo pipefail
source "$(cd "$(dirname "$0")/.." && pwd)/tests/app/xvfb_helpers.sh"

if [ "${1:-}" != "--inside" ]; then
  bin=$(cd "${1:?usage: $0 BIN_DIR [PRESSES]}" && pwd)
  timer=$bin/../bench/key_latency_timer
  [ -x "$timer" ] || { echo "key_latency_bench: $timer is not built (needs libxtst-dev)" >&2; exit 1; }
  copy_game "$bin"
  # The data chunk of every sound but the shot's, zeroed: a valid file that plays silence.
  silenced=()
  for sound in "$work"/*.sgt; do [ "${sound##*/}" = shot1.sgt ] || silenced+=("$sound"); done
  node -e '
    const fs = require("fs");
    for (const path of process.argv.slice(1)) {
      const wav = fs.readFileSync(path);
      for (let at = 12; at + 8 <= wav.length; at += 8 + wav.readUInt32LE(at + 4) + (wav.readUInt32LE(at + 4) & 1))
        if (wav.toString("latin1", at, at + 4) === "data") wav.fill(0, at + 8, at + 8 + wav.readUInt32LE(at + 4));
      fs.writeFileSync(path, wav);
    }' "${silenced[@]}"
  mkdir "$work/screen"
  under_xvfb "-screen 0 800x600x24 -fbdir $work/screen -br" "$0" --inside "$work" "$timer" "${2:-40}"
  exit
fi

cd "$2"
timer=$3
presses=$4
test_name="key latency bench"
start_game game.err SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=sound.raw
trap 'kill $game 2>/dev/null || true' EXIT
within 15 title_shows || fail "the title never showed"
into_play title
load=$(cut -d ' ' -f 1 /proc/loadavg)
"$timer" screen/Xvfb_screen0 sound.raw "$presses" >presses.txt || fail "more presses lost than measured: $(grep -c lost presses.txt)"

# Median and 95th percentile (nearest rank) of one kind's figures, in milliseconds.
summary() {
  awk -v kind="$1" '$1 == kind { print $2 }' presses.txt | sort -n |
    awk '{ v[NR] = $1 } END { p = int(0.95 * NR); if (p < 0.95 * NR) p++; printf "%.1f %.1f %d\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[p], NR }'
}
read -r screen_median screen_p95 screen_count < <(summary screen)
read -r sound_median sound_p95 sound_count < <(summary sound)
lost_screen=$(grep -c '^lost screen' presses.txt || true)
lost_sound=$(grep -c '^lost sound' presses.txt || true)
load_after=$(cut -d ' ' -f 1 /proc/loadavg)
echo "key to screen over $screen_count presses: median $screen_median ms (goal <= 12), 95th percentile $screen_p95 ms (goal <= 20)"
echo "Space to the shot's sound over $sound_count presses: median $sound_median ms, 95th percentile $sound_p95 ms (goal <= 25)"
echo "presses lost (nothing answered within a second): $lost_screen of the screen's, $lost_sound of the sound's; load average $load before, $load_after after"
printf "figure\tkey to screen: median\t%s\tms\t<= 12\n" "$screen_median"
printf "figure\tkey to screen: 95th percentile\t%s\tms\t<= 20\n" "$screen_p95"
printf "figure\tSpace to the shot's sound: median\t%s\tms\t-\n" "$sound_median"
printf "figure\tSpace to the shot's sound: 95th percentile\t%s\tms\t<= 25\n" "$sound_p95"
printf "figure\tkey latency: load average\t%s\t-\t-\n" "$load"
