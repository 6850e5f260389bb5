#!/usr/bin/env bash
# Runs the game from a copy of its folder without "shot2.sgt": it must exit 1 and name the file.
# Usage: missing_segment_startup.sh BIN_DIR
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$bin"/. "$work"/ || exit 1
rm -f "$work/shot2.sgt" "$work/hiscr.dat"
cd "$work"
# The dummy drivers stand in for a display and a sound card; start-up gets as far as the segments.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 30 ./quorvalen 2>stderr.txt
status=$?
expected='quorvalen: cannot load sound segment "shot2.sgt": No such file or directory'
if [ "$status" -ne 1 ]; then
  echo "expected exit status 1, got $status; stderr:"; cat stderr.txt
  exit 1
fi
if ! grep -qxF "$expected" stderr.txt; then
  echo "expected the line: $expected"; echo "stderr was:"; cat stderr.txt
  exit 1
fi
