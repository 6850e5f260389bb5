#!/usr/bin/env bash
# Fails when any of the programs given loads SDL: the game's logic, the headless world and
# everything tested or measured through them run without it; only the SDL machine's own tests and
# benchmark, and the game itself, link it.
#   scripts/links_no_sdl.sh PROGRAM...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 PROGRAM..." >&2; exit 2; }
found=0
for program in "$@"; do
  libraries=$(ldd "$program") || { echo "links_no_sdl: cannot list the libraries of $program" >&2; exit 1; }
  if grep -i 'libSDL2' <<<"$libraries" >/dev/null; then
    echo "links_no_sdl: $program loads SDL: $(grep -i -o 'libSDL2[^ ]*' <<<"$libraries" | head -n 1)" >&2
    found=1
  fi
done
[ "$found" -eq 0 ] && echo "links_no_sdl: none of the $# programs loads SDL"
exit "$found"
