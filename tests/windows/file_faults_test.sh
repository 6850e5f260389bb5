#!/usr/bin/env bash
# The real quorvalen.exe under Wine with its files at fault, as a player might leave them (run inside
# Xvfb; scripts/test_windows.sh sets WINEPREFIX). Each case starts a fresh copy of the unpacked game
# with standard error into a file, so no message box shows:
#   hiscr.dat damaged and read-only: one line, and the game plays on; the file stays as it was;
#   hiscr.dat a folder: one line, and the game plays on;
#   hiscr.dat held open by another program that shares it with nobody: one line, and it plays on;
#   a sound missing: one line naming it with its folder, exit status 1, and no window.
# Started as Explorer and the Start menu start it, with standard error leading nowhere, the missing
# sound's line shows in a message box, and its OK ends the game with status 1.
# Usage: file_faults_test.sh ZIP HOLD_FILE_EXE WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../app/xvfb_helpers.sh
source "$here/../app/xvfb_helpers.sh"
source "$here/wine_helpers.sh"
zip=$1
hold_file=$2
# Where a German player might keep the game: the missing file's line names the folder as it is.
folder_beyond_ascii="$3/Gr$(printf '\xc3\xb6\xc3\x9f')e $(printf '\xc3\xbc')"
mkdir -p "$folder_beyond_ascii"
cd "$folder_beyond_ascii"
mkdir unpacked
(cd unpacked && cmake -E tar xf "$zip")
trap stop_game EXIT
keep_line="the high score starts at 1 and this game will not save over it"

# A fresh copy of the unpacked game in the folder named $1.
fresh_game() { cp -r unpacked/Quorvalen "$1"; }

# The game in folder $1 shows its title, and reports exactly the line $2.
plays_on_saying() {
  start_game "$1" "$1.err"
  wait_for_title 60
  stop_game
  [ "$(game_lines "$1.err")" = "quorvalen: $2" ] || fail "expected \"quorvalen: $2\", got: $(game_lines "$1.err")"
}

test_name="hiscr.dat read-only"
fresh_game read_only
printf 'damaged' >read_only/hiscr.dat
chmod a-w read_only/hiscr.dat
plays_on_saying read_only "hiscr.dat: cannot save the high score: Permission denied"
[ "$(cat read_only/hiscr.dat)" = damaged ] || fail "the read-only file was changed"

test_name="hiscr.dat a folder"
fresh_game folder
mkdir folder/hiscr.dat
plays_on_saying folder "hiscr.dat: is a directory, not a regular file; $keep_line"
[ -d folder/hiscr.dat ] || fail "the folder is gone"

test_name="hiscr.dat held open"
fresh_game held
printf 'damaged' >held/hiscr.dat
(cd held && exec timeout -k 5 120 wine "$hold_file" hiscr.dat 100) >held.out 2>/dev/null &
holder=$!
held_now() { grep -q "^holding" held.out; }
within 30 held_now || fail "hold_file did not take the file"
plays_on_saying held "hiscr.dat: The file is open in another program; $keep_line"
kill "$holder"
wait "$holder" 2>/dev/null || true
[ "$(cat held/hiscr.dat)" = damaged ] || fail "the held file was changed"

test_name="a sound missing"
fresh_game missing
rm missing/shot2.sgt
folder=$(wine_run 30 winepath -w "$PWD/missing" 2>/dev/null)
start_game missing missing.err
wait_for_exit 60
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
expected="quorvalen: $folder\\shot2.sgt: No such file or directory; start quorvalen.exe in the folder it was unpacked or installed to, where its data files lie"
[ "$(game_lines missing.err)" = "$expected" ] || fail "expected \"$expected\", got: $(game_lines missing.err)"
[ -z "$(xdotool search --name '^Quorvalen$' 2>/dev/null)" ] || fail "a window opened"
[ ! -e missing/hiscr.dat ] || fail "hiscr.dat was written"

test_name="a sound missing, with no standard error"
# Started by Windows' own start, as Explorer or the Start menu start it: with no standard handles.
timeout -k 5 60 wine start /wait /d "$folder" "$folder\quorvalen.exe" >/dev/null 2>&1 &
game=$!
game_errors=/dev/null
box=$(timeout 30 xdotool search --sync --name '^Quorvalen$' | head -1) || fail "no message box"
# X gives the keys to the window under the pointer: Enter presses the box's OK.
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
shot box
press Return
wait_for_exit 15
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
echo "windows file faults: passed"
