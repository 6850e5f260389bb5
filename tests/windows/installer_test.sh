#!/usr/bin/env bash
# The installer under Wine (run inside Xvfb; scripts/test_windows.sh sets WINEPREFIX), as a player
# without administrator's rights runs it: silently (/S) into %LOCALAPPDATA%\Programs\Quorvalen,
# with a Start menu entry and an entry in Apps & features. The game started from that Start menu
# entry runs in its folder, where it keeps hiscr.dat, through a whole game; the uninstaller, run
# silently, removes every file it installed, the Start menu entry and its Apps & features entry,
# and keeps the player's hiscr.dat in the folder.
# Usage: installer_test.sh SETUP_EXE HOLD_FILE_EXE WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../app/xvfb_helpers.sh
source "$here/../app/xvfb_helpers.sh"
source "$here/wine_helpers.sh"
test_name="windows installer"
setup=$1
hold_file=$2
cd "$3"
trap stop_game EXIT
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvalen'

# A Windows folder of the prefix's user, as a path here.
unix_path() { wine_run 30 winepath -u "$1" 2>/dev/null; }
windows_variable() { wine_run 30 cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
local_app_data=$(windows_variable LOCALAPPDATA)
folder=$(unix_path "$local_app_data\\Programs\\Quorvalen")
start_menu_entry="$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Quorvalen.lnk"

wine_run 120 "$setup" /S >/dev/null 2>&1 || fail "the installer failed"
installed=(LICENSE.txt README.txt explosion1.sgt explosion2.sgt gong.sgt quorvalen.egf quorvalen.exe shot1.sgt
           shot2.sgt theme.sgt uninstall.exe)
for file in "${installed[@]}"; do
  [ -f "$folder/$file" ] || fail "$file is not in $folder"
done
[ -f "$(unix_path "$start_menu_entry")" ] || fail "no Start menu entry"
wine_run 30 reg query "$uninstall_key" /v DisplayName >registry.txt 2>/dev/null || fail "no entry in Apps & features"
grep -q 'DisplayName.*Quorvalen' registry.txt || fail "Apps & features names it: $(cat registry.txt)"

# From the Start menu, as Explorer starts it: its shortcut names the folder to start in.
timeout -k 5 300 wine start /wait "$start_menu_entry" >/dev/null 2>&1 &
game=$!
game_errors=/dev/null
wait_for_title 60
[ -f "$folder/hiscr.dat" ] || fail "the game started from the Start menu keeps no hiscr.dat in its folder"
play_through
[ "$status" -eq 0 ] || fail "the game ended with status $status"
# The game's process outlives for a moment the start that waited for it; until it is gone, its
# program is in use, and no uninstaller could remove it.
program_free() { (cd "$folder" && wine_run 30 "$hold_file" quorvalen.exe 0) >/dev/null 2>&1; }
within 30 program_free || fail "quorvalen.exe stays in use after the game ended"
cp "$folder/hiscr.dat" score.dat

# The uninstaller copies itself elsewhere and returns at once; its copy does the work.
wine_run 120 "$folder/uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed"
uninstalled() { [ ! -e "$folder/uninstall.exe" ] && [ ! -e "$(unix_path "$start_menu_entry")" ]; }
within 60 uninstalled || fail "the uninstaller left $(ls "$folder")"
[ "$(ls "$folder")" = hiscr.dat ] || fail "the uninstaller left $(ls "$folder" | tr '\n' ' ')"
cmp "$folder/hiscr.dat" score.dat || fail "the uninstaller changed hiscr.dat"
! wine_run 30 reg query "$uninstall_key" >/dev/null 2>&1 || fail "Apps & features still lists it"
echo "$test_name: passed"
