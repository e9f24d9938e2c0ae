#!/usr/bin/env bash
# The real program under a virtual X server, driven by keystrokes and the
# mouse: Enter runs the default case, the "Finsh" dialog appears and Enter
# closes it, the results file is complete; a double-click on a subfolder in the
# folder list and Enter there run the case again and put the file into that
# subfolder; Alt+C (the Close button) ends the program.
# Usage: e2e_test.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
source "$(dirname "$0")/../../tools/xvfb_session.sh"
xvfb_session e2e "$program"

# wait_gone TITLE: waits up to 10 seconds until no window with that title is visible.
wait_gone() {
  for ((i = 0; i < 100; i++)); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

mkdir -p "$work/folder/sub"
cd "$work/folder"
"$program" &
pid=$!

main=$(wait_window "Reverse Roll Coater" 30) || true
[[ -n $main ]] || fail "the main window did not appear"
# There is no window manager: hand the keyboard focus over ourselves.
xdotool windowfocus --sync "$main"
xdotool key Return

finish=$(wait_window "Finsh" 60) || true
[[ -n $finish ]] || fail "the finish dialog did not appear"
xdotool windowfocus --sync "$finish"
xdotool key Return
wait_gone "Finsh" || fail "Enter did not close the finish dialog"

[[ -f result.txt ]] || fail "no result.txt in the program's current folder"
printf '\r\n[INPUT DATA]\r\n' | cmp -s - <(head -c 16 result.txt) || fail "result.txt does not start with the input section"
last=$(tail -n 1 result.txt)
[[ $last == "Carried Over Film Thickness Hr (cm)           =  "*$'\r' ]] ||
  fail "result.txt does not end with the carried-over film thickness: '$last'"
[[ $(tail -c 2 result.txt | od -An -tx1 | tr -d ' \n') == 0d0a ]] || fail "the last line does not end with CR LF"

# The folder list shows the root, one row for each folder down to the current
# one, then its subfolders: "sub" is the row after the current folder's. The
# list stands at (320, 237) in the window, its rows 16 pixels high.
depth=$(pwd -P | tr -cd / | wc -c)
row=$((depth + 1))
((row <= 7)) || fail "the work folder is too deep for its subfolder's row to show"
eval "$(xdotool getwindowgeometry --shell "$main")"
rm result.txt
xdotool windowfocus --sync "$main"
xdotool mousemove --sync $((X + 320 + 60)) $((Y + 237 + 2 + row * 16 + 8))
xdotool click --repeat 2 --delay 100 1
sleep 0.5
# The focus is in the folder list now: Enter runs the case there.
xdotool key Return
finish=$(wait_window "Finsh" 60) || true
[[ -n $finish ]] || fail "Enter in the folder list did not run the case"
xdotool windowfocus --sync "$finish"
xdotool key Return
wait_gone "Finsh" || fail "Enter did not close the finish dialog"
[[ -f sub/result.txt ]] || fail "no result.txt in the double-clicked subfolder"
[[ ! -e result.txt ]] || fail "the second run wrote into the start folder"
last=$(tail -n 1 sub/result.txt)
[[ $last == "Carried Over Film Thickness Hr (cm)           =  "*$'\r' ]] ||
  fail "sub/result.txt does not end with the carried-over film thickness: '$last'"

xdotool windowfocus --sync "$main"
xdotool key alt+c
for ((i = 0; i < 100; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end when its window was closed"
status=0
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || fail "the program ended with status $status"
echo "e2e: passed"
