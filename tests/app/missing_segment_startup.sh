#!/usr/bin/env bash
# Runs the game from a copy of its folder without "shot2.sgt": it must exit 1 before the window
# opens, naming the file, its folder and how to start the game, and leave no hiscr.dat behind.
# Usage: missing_segment_startup.sh BIN_DIR
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$bin"/. "$work"/ || exit 1
rm -f "$work/shot2.sgt" "$work/hiscr.dat"
cd "$work"
# A display that cannot start shows the sounds are checked before it.
SDL_VIDEODRIVER=nonexistent SDL_AUDIODRIVER=dummy timeout 30 ./quorvalen 2>stderr.txt
status=$?
expected="quorvalen: $(pwd -P)/shot2.sgt: No such file or directory; start the game with the installed \"quorvalen\" launcher, or from the build with: cd build/bin && ./quorvalen"
if [ "$status" -ne 1 ]; then
  echo "expected exit status 1, got $status; stderr:"; cat stderr.txt
  exit 1
fi
if [ "$(cat stderr.txt)" != "$expected" ]; then
  echo "expected the one line: $expected"; echo "stderr was:"; cat stderr.txt
  exit 1
fi
if [ -e hiscr.dat ]; then
  echo "a hiscr.dat was left behind"
  exit 1
fi
