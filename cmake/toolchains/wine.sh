#!/bin/sh
# Runs a Windows program under Wine, for CMake (build-time tools, tests): wine.sh PROGRAM [ARGS...]
# Wine's first start in a folder sets the folder up and starts background services, which write
# their messages to that process's output and hold it open: a caller reading it through a pipe
# (Ninja, CTest, $(...)) would get their messages and wait for them. They are started here with
# their output going nowhere, on a server that stays up ten minutes between calls. The Wine folder
# is made once, in the user's cache, unless WINEPREFIX names another.
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvalen/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
mkdir -p "$WINEPREFIX"
wineserver -p600 >/dev/null 2>&1
wine wineboot >/dev/null 2>&1
exec wine "$@"
