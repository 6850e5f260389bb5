#!/usr/bin/env bash
# The command answers --help and --version without starting the game or making any folder; any
# other argument gets the usage on stderr and exit status 2. Usage: launcher_options_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
# shellcheck source=support.sh
. "$(dirname "$0")/support.sh"

install_to "$work/usr"
launcher=$work/usr/games/quorvalen

# arguments | exit status | where the usage goes (stdout, stderr or none) | what stdout is exactly, if not the usage
cases=(
  "--help|0|stdout|"
  "-h|0|stdout|"
  "--version|0|none|quorvalen $version"
  "--fullscreen|2|stderr|"
  "-h --version|2|stderr|"
  "--help extra|2|stderr|"
  "play|2|stderr|"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r arguments expected_status usage_on expected_stdout <<<"$entry"
  run_from_start HOME="$work/home" "$launcher" $arguments
  [ "$status" = "$expected_status" ] || fail "$arguments: exit status $status, not $expected_status"
  case $usage_on in
    stdout) usage=$work/stdout quiet=$work/stderr ;;
    stderr) usage=$work/stderr quiet=$work/stdout ;;
    none) usage="" quiet=$work/stderr ;;
  esac
  if [ -n "$usage" ]; then
    head -n 1 "$usage" | grep -q '^Usage: quorvalen ' || fail "$arguments: no usage on $usage_on: $(cat "$usage")"
  else
    [ "$(cat "$work/stdout")" = "$expected_stdout" ] || fail "$arguments: printed $(cat "$work/stdout")"
  fi
  [ ! -s "$quiet" ] || fail "$arguments: also wrote $(cat "$quiet")"
  [ ! -e "$work/home" ] || fail "$arguments: made the player's folder"
  nothing_left_in_start
done
