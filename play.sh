#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it:
#   ./play.sh        the game on this machine
#   ./play.sh web    the game as a web page, served on http://127.0.0.1:8000/ (this machine only)
#                    until Ctrl+C
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = web ]; then
  ./scripts/setup.sh web
  cmake --workflow --preset web
  exec node scripts/serve_web.js build/web/site 8000
fi
./scripts/setup.sh play
./scripts/build.sh release
cd build/release/bin
exec ./quorvalen
