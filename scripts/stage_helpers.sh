# shellcheck shell=bash
# What test.sh and its stages share, sourced by them: lines of progress under the name of the
# script that says them, with the minutes and seconds since it started, and the end of a stage that
# failed.
stage=${0##*/}

say() { printf '%s: %d:%02d %s\n' "$stage" $((SECONDS / 60)) $((SECONDS % 60)) "$*"; }

failed() {
  say "FAILED: $*" >&2
  exit 1
}

# Runs a command and says how long it took: timed WHAT COMMAND...
timed() {
  local what=$1 began=$SECONDS
  shift
  "$@" || return
  say "$what: $((SECONDS - began)) s"
}
