#!/usr/bin/env bash
# Puts a pipe, a device, a folder, a dangling link or an unreadable file where the real game
# expects one of its files, and checks what the game does:
# - the archive or a sound: one line naming the file and what it is, exit status 1, no hiscr.dat
#   left behind, and no hang;
# - hiscr.dat: one line, the thing left as it was, and the game going on to start its devices
#   (the display is made to fail there, so that the run ends on its own).
# Runs as an unprivileged user, since root would read the unreadable file.
# Usage: special_files_startup.sh BIN_DIR
set -uo pipefail
bin=$1
deadline=5  # seconds: the game answers in milliseconds, but a blocked open or an endless read never does
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/data"
cp "$bin"/quorvalen "$bin"/quorvalen.egf "$bin"/*.sgt "$work/data/" || exit 1
chmod -R a+rX "$work/data"
as_player=()
if [ "$(id -u)" -eq 0 ]; then as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
failures=0

fail() {
  echo "FAIL $case: $*"
  echo "  stderr was:"; sed 's/^/    /' "$folder.err"
  failures=$((failures + 1))
}

make_special() {  # path kind
  case $2 in
    pipe) mkfifo "$1" ;;
    zero) ln -s /dev/zero "$1" ;;
    urandom) ln -s /dev/urandom "$1" ;;
    folder) mkdir "$1" ;;
    dangling) ln -s "$1.missing" "$1" ;;
    unreadable) printf 'not for the player' >"$1" && chmod 000 "$1" ;;
  esac
}

fault_of() {
  case $1 in
    pipe) echo "is a named pipe, not a regular file" ;;
    zero | urandom) echo "is a character device, not a regular file" ;;
    folder) echo "is a directory, not a regular file" ;;
    dangling) echo "is a dangling symbolic link" ;;
    unreadable) echo "Permission denied" ;;
  esac
}

# The thing is still what make_special made.
still_there() {  # path kind
  case $2 in
    pipe) [ -p "$1" ] ;;
    zero) [ "$(readlink "$1")" = /dev/zero ] ;;
    urandom) [ "$(readlink "$1")" = /dev/urandom ] ;;
    folder) [ -d "$1" ] && [ -z "$(ls -A "$1")" ] ;;
    unreadable) [ "$(stat -c %a "$1")" = 0 ] && [ "$(cat "$1")" = "not for the player" ] ;;
  esac
}

# Runs the game in a folder of its own holding links to the data, with name replaced by the kind.
run_game() {  # name kind video-driver
  case="$1 as $2"
  folder=$work/$1-$2
  mkdir "$folder" && chmod 777 "$folder"
  for file in "$work"/data/*; do ln -s "$file" "$folder/"; done
  rm -f "$folder/$1"
  make_special "$folder/$1" "$2"
  local start
  start=$(date +%s%N)
  (cd "$folder" && SDL_VIDEODRIVER=$3 SDL_AUDIODRIVER=dummy timeout "$deadline" "${as_player[@]}" ./quorvalen) \
    >"$folder.out" 2>"$folder.err"
  status=$?
  elapsed=$((($(date +%s%N) - start) / 1000000))
  echo "$case: exit $status after $elapsed ms"
  [ "$status" -ne 124 ] || fail "still running after ${deadline}s"
  [ ! -s "$folder.out" ] || fail "wrote to stdout"
}

for name in quorvalen.egf shot2.sgt; do
  for kind in pipe zero urandom folder dangling unreadable; do
    run_game "$name" "$kind" dummy
    [ "$status" -eq 1 ] || fail "exit status $status, not 1"
    expected="quorvalen: $(cd "$folder" && pwd -P)/$name: $(fault_of "$kind")"
    [ "$(cat "$folder.err")" = "$expected" ] || fail "expected the one line: $expected"
    [ ! -e "$folder/hiscr.dat" ] || fail "left a hiscr.dat behind"
  done
done

for kind in pipe zero urandom folder dangling unreadable; do
  run_game hiscr.dat "$kind" nonexistent
  [ "$status" -eq 1 ] || fail "exit status $status, not 1 from the failed display"
  if [ "$kind" = dangling ]; then
    # A link to nothing is no file yet: the new high score goes where it points.
    [ "$(wc -l <"$folder.err")" -eq 1 ] || fail "expected only the display's line"
    [ -L "$folder/hiscr.dat" ] && [ "$(stat -c %s "$folder/hiscr.dat.missing")" -eq 12 ] ||
      fail "expected the link's target to be created with score 1"
    continue
  fi
  expected="quorvalen: hiscr.dat: $(fault_of "$kind"); the high score starts at 1 and this game will not save over it"
  [ "$(head -n 1 "$folder.err")" = "$expected" ] || fail "expected first: $expected"
  [ "$(wc -l <"$folder.err")" -eq 2 ] && [[ "$(tail -n 1 "$folder.err")" == "quorvalen: "* ]] ||
    fail "expected the display's line to follow"
  still_there "$folder/hiscr.dat" "$kind" || fail "hiscr.dat was changed"
done

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
