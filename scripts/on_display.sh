#!/usr/bin/env bash
# Runs a command on an X display of its own, Xvfb with the given screen ("-screen 0 800x600x24"),
# which ends with it: the one way the tests and benchmarks open a display.
#   scripts/on_display.sh SCREEN COMMAND [ARGUMENTS...]
# Xvfb otherwise starts over whenever its last client leaves, and closes the connections still being
# set up: a game that connected just as a screenshot ended was turned away and never showed, and a
# browser's window that closed took WebKit's next one with it.
set -euo pipefail
exec xvfb-run -a -s "-noreset $1" "${@:2}"
