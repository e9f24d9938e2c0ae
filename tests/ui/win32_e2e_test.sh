#!/usr/bin/env bash
# rollcoater.exe under Wine on a virtual X server, driven by keystrokes as a
# user would, without a window manager or with one (openbox): Enter runs the
# default case, the finish dialog closes with Enter and the results file is
# the golden one byte for byte; a speed the run refuses gives the message box
# and no file; X2 beyond R2 gives the error report and a file that keeps its
# input section; after a double-click on a subfolder in the folder list,
# Enter there runs the case into that folder; Alt+C (the Close button) ends
# the program. After each box the main window has the keyboard again with the
# focus where it was, and Tab selects the next field's whole text (what is
# typed replaces it).
# With DPI (96 unless given) the screen has that many pixels per inch and the
# window is laid out for it: 144 is 150 %.
# Usage: win32_e2e_test.sh PROGRAM.exe WINEPREFIX GOLDEN none|openbox [DPI]
# (one Wine prefix for each window manager and density: they are the prefix's settings)
set -euo pipefail
export LC_ALL=C

program=$(realpath "$1")
prefix=$(realpath -m "$2")
golden=$(realpath "$3")
manager=${4:-none}
dpi=${5:-96}
# Room for the window at up to 200 %.
((dpi <= 96)) || export ROLLCOATER_XVFB_SCREEN=2048x1536x24
source "$(dirname "$0")/../../tools/xvfb_session.sh"
xvfb_session "win32-$manager" "$program" "$prefix" "$golden" "$manager" "$dpi"

# scaled PIXELS: pixels at 96 dpi on this screen, rounded as the program rounds.
scaled() { echo $((($1 * dpi + 48) / 96)); }

# has_keyboard WINDOW WHAT [OWNER]: waits up to 10 seconds until the keys
# typed now reach WINDOW. Wine puts the X keyboard focus on the window it
# activates. A box can be active before the X server shows it, and then the
# focus stays on its owner's X window, from which Wine hands the keys to the
# active box all the same.
# Without a window manager nobody gives the focus back when the X server
# drops Wine's request for it (seen once on a loaded machine, after a message
# box): when the focus is then on no window that shows, the test clicks the
# main window's title bar, as a user would; which control has the keyboard then is
# still the program's doing, and the keys typed next check it.
has_keyboard() {
  focus_reached "$1" 100 "${3:-}" && return 0
  local focus name
  focus=$(xdotool getwindowfocus 2>/dev/null) || focus=
  if [[ $manager == none && $1 == "${main:-}" ]] && ! focus_shows "$focus"; then
    echo "$session_tag: $2: the X focus is on no window that shows ('$focus'); clicking the title bar of $1" >&2
    click_title_bar
    focus_reached "$1" 50 && return 0
  fi
  name=$(xdotool getwindowname "$focus" 2>/dev/null) || name=
  fail "$2 did not get the keyboard (the X focus is on '$focus' \"$name\", the window is $1)"
}

# main_frame: the main window's X geometry (x, y, width, height) and, as Wine
# draws the frame inside the X window when no window manager runs, its border
# (equal on every side) and the client area's top (the client area is
# 635 x 447 scaled, at the bottom; the title bar above it).
main_frame() {
  client_area "$main"
  x=$X y=$Y width=$WIDTH height=$HEIGHT
  border=$(((width - $(scaled 635)) / 2))
  client_top=$((y + height - $(scaled 447) - border))
}

# click_title_bar: a click in the middle of the main window's title bar.
click_title_bar() {
  main_frame
  xdotool mousemove --sync $((x + width / 2)) $(((y + border + client_top) / 2))
  xdotool click 1
}

# focus_shows WINDOW: true when WINDOW is a window of the screen's that shows (not the root).
focus_shows() {
  [[ -n $1 ]] || return 1
  local root
  root=$(xwininfo -root 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
  ((root != $1)) 2>/dev/null || return 1
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# box TITLE WHAT: waits for a box with the keyboard and closes it with Enter.
box() {
  local id
  id=$(wait_window "$1" 60) || true
  [[ -n $id ]] || fail "$2 did not appear"
  has_keyboard "$id" "$2" "$main"
  xdotool key Return
  wait_gone "$1" || fail "Enter did not close $2"
}

# typed KEYS...: types each argument, "Tab" and the like as keys.
typed() {
  for k in "$@"; do
    case $k in
      Tab | shift+Tab | Return) xdotool key "$k" ;;
      *) xdotool type --delay 50 -- "$k" ;;
    esac
  done
}

start_window_manager "$manager"

mkdir -p "$work/folder/sub"
cd "$work/folder"
start_wine "$prefix" "$manager"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
  fail "cannot set the screen's density"
wine "$program" >/dev/null 2>&1 &
pid=$!

main=$(wait_window "Reverse Roll Coater" 120) || true
[[ -n $main ]] || fail "the main window did not appear"
has_keyboard "$main" "the main window at start"

# The default case by Enter in Edit1.
xdotool key Return
box Finsh "the finish dialog"
cmp result.txt "$golden" || fail "result.txt is not the golden results file"

# Back in Edit1: the file name "refused.txt" and U2 = 0, which the run refuses.
has_keyboard "$main" "the main window after the finish dialog"
typed Tab Tab Tab Tab Tab refused.txt shift+Tab shift+Tab 0 Return
box Rollcoater "the message box"
[[ ! -e refused.txt ]] || fail "a refused case wrote refused.txt"

# Back in Edit4 (Shift+Tab and Tab select its text): U2 right again, X2
# beyond R2 ends the run in an error.
has_keyboard "$main" "the main window after the message box"
typed shift+Tab Tab -10 Tab -7 Tab error.txt Return
box Rollcoater "the error report"
[[ -f error.txt ]] || fail "no error.txt"
printf '\r\n[INPUT DATA]\r\n' | cmp -s - <(head -c 16 error.txt) || fail "error.txt does not start with the input section"
grep -aq "Inlet Stagnation Point X2 (cm)  *= *-7.0000" error.txt || fail "error.txt does not hold X2 = -7: $(head -c 400 error.txt)"
! grep -aq "Carried Over" error.txt || fail "error.txt holds results of a run that ended in an error"

# Back in Edit11: X2 as at start, the file "moved.txt". The folder list shows
# the root, one row for each folder down to the current one, then its
# subfolders: "sub" is the row after the current folder's. The list stands at
# (320, 237) in the client area, its rows 16 pixels high. A double-click opens
# it; Enter there runs the case into it. All of it scaled to the density.
has_keyboard "$main" "the main window after the error report"
typed shift+Tab -4.0 Tab moved.txt
depth=$(pwd -P | tr -cd / | wc -c)
row=$((depth + 1))
((row <= 7)) || fail "the work folder is too deep for its subfolder's row to show"
main_frame
[[ $manager == none ]] || ((border == 0)) || fail "the client area is $width x $height, not 635 x 447 scaled"
x=$((x + border))
y=$client_top
xdotool mousemove --sync $((x + $(scaled 380))) $((y + $(scaled 237) + $(scaled 2) + row * $(scaled 16) + $(scaled 8)))
xdotool click --repeat 2 --delay 100 1
has_keyboard "$main" "the main window after the double-click"
xdotool key Return
box Finsh "the finish dialog after Enter in the folder list"
[[ ! -e moved.txt ]] || fail "the run after the double-click wrote into the start folder"
cmp sub/moved.txt "$golden" || fail "sub/moved.txt is not the golden results file"

has_keyboard "$main" "the main window after the last finish dialog"
xdotool key alt+c
wait_exit "$pid" || fail "the program did not end with Alt+C"
status=0
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || fail "the program ended with status $status"
echo "win32 e2e ($manager): passed"
