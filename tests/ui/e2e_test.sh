#!/usr/bin/env bash
# The real program under a virtual X server, driven by keystrokes and the
# mouse, without a window manager or with one (openbox). The keyboard must
# reach the program either way without help: at start the typed text replaces
# Edit1's selected text; after the finish dialog, a message box and the error
# report each, the main window has the keyboard again with the focus where it
# was, and Tab selects the next field's whole text (what is typed then
# replaces it, as the results files show). Enter runs the case and closes each
# box; a double-click on a subfolder in the folder list and Enter there put
# the file into that subfolder; Alt+C (the Close button) ends the program.
# With the window manager, the main window and the finish dialog stand
# centred by their outer frames. Every box asks for no minimise or maximise
# button.
# Usage: e2e_test.sh PROGRAM none|openbox
set -euo pipefail
export LC_ALL=C  # numbers with ".", whatever the developer's locale

program=$(realpath "$1")
manager=${2:-none}
source "$(dirname "$0")/../../tools/xvfb_session.sh"
xvfb_session "e2e-$manager" "$program" "$manager"

# box TITLE WHAT: waits for a box, checks its frame hints, closes it with Enter.
box() {
  local id
  id=$(wait_window "$1" 60) || true
  [[ -n $id ]] || fail "$2 did not appear"
  wait_focus "$id" "$2"
  # The third field of the Motif hints: minimise 8 and maximise 16 among the functions.
  local functions
  functions=$(xprop -id "$id" _MOTIF_WM_HINTS | sed -n 's/.*= *[^,]*, *\([^,]*\),.*/\1/p')
  [[ -n $functions ]] || fail "$2 has no window manager hints"
  ((!(functions & 0x18))) || fail "$2 asks for minimise or maximise buttons ($functions)"
  [[ $1 != Finsh || $manager == none ]] || check_centred "$id" "$2"
  last_box=$id
  xdotool key Return
  wait_gone "$1" || fail "Enter did not close $2"
}

# check_centred WINDOW WHAT: the outer frame's centre is the screen's, 1024 x 768.
check_centred() {
  local extents left right top bottom
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  [[ -n $extents ]] || fail "the window manager put no frame around $2"
  IFS=, read -r left right top bottom <<<"$extents"
  client_area "$1"
  local cx=$((2 * (X - left) + WIDTH + left + right)) cy=$((2 * (Y - top) + HEIGHT + top + bottom))
  ((cx >= 1022 && cx <= 1026 && cy >= 766 && cy <= 770)) ||
    fail "$2 is not centred by its frame: frame centre ($((cx / 2)), $((cy / 2)))"
}

# field LINE FILE: the value of an input line of a results file.
field() { grep -a "^  $1" "$2" | sed 's/.*= *//' | tr -d '\r'; }

expect_inputs() {
  local file=$1 r1=$2 r2=$3 u1=$4 u2=$5 x2=$6
  [[ -f $file ]] || fail "no $file"
  [[ $(field "Roll Radius R1" "$file") == "$r1" && $(field "Roll Radius R2" "$file") == "$r2" &&
    $(field "Roll Speed U1" "$file") == "$u1" && $(field "Roll Speed U2" "$file") == "$u2" &&
    $(field "Inlet Stagnation Point X2" "$file") == "$x2" ]] ||
    fail "$file holds other inputs than typed: $(grep -a '^  ' "$file" | head -7 | tr -d '\r' | tr '\n' ';')"
  local last
  last=$(tail -n 1 "$file")
  [[ $last == "Carried Over Film Thickness Hr (cm)           =  "*$'\r' ]] ||
    fail "$file does not end with the carried-over film thickness: '$last'"
}

start_window_manager "$manager"

mkdir -p "$work/folder/sub"
cd "$work/folder"
"$program" &
pid=$!

main=$(wait_window "Reverse Roll Coater" 30) || true
[[ -n $main ]] || fail "the main window did not appear"
wait_focus "$main" "the main window at start"
[[ $manager == none ]] || check_centred "$main" "the main window"

# Edit1's text is selected at start, Tab selects Edit2's.
xdotool type --delay 50 -- "12"
xdotool key Tab
xdotool type --delay 50 -- "6"
xdotool key Return
box Finsh "the finish dialog"
printf '\r\n[INPUT DATA]\r\n' | cmp -s - <(head -c 16 result.txt) || fail "result.txt does not start with the input section"
expect_inputs result.txt 12.000 6.000 50.000 -10.000 -4.0000
[[ $(tail -c 2 result.txt | od -An -tx1 | tr -d ' \n') == 0d0a ]] || fail "the last line does not end with CR LF"

# Back in Edit2: Tab selects Edit3, then Edit4, which gets a speed the run refuses.
wait_focus "$main" "the main window after the finish dialog"
xdotool key Tab
xdotool type --delay 50 -- "60"
xdotool key Tab
xdotool type --delay 50 -- "0"
xdotool key Return
box Rollcoater "the message box"

# Back in Edit4: put the speed right; X2 beyond R2 ends the run in an error.
wait_focus "$main" "the main window after the message box"
xdotool key shift+Tab Tab
xdotool type --delay 50 -- "-10"
xdotool key Tab
xdotool type --delay 50 -- "-7"
xdotool key Return
box Rollcoater "the error report"

# Back in Edit6: Tab selects Edit11, Shift+Tab Edit6 again.
wait_focus "$main" "the main window after the error report"
xdotool key Tab
xdotool type --delay 50 -- "final.txt"
xdotool key shift+Tab
xdotool type --delay 50 -- "-4.0"
xdotool key Return
box Finsh "the finish dialog"
expect_inputs final.txt 12.000 6.000 60.000 -10.000 -4.0000

# The folder list shows the root, one row for each folder down to the current
# one, then its subfolders: "sub" is the row after the current folder's. The
# list stands at (320, 237) in the window, its rows 16 pixels high.
depth=$(pwd -P | tr -cd / | wc -c)
row=$((depth + 1))
((row <= 7)) || fail "the work folder is too deep for its subfolder's row to show"
wait_focus "$main" "the main window after the finish dialog"
client_area "$main"
rm result.txt final.txt
xdotool mousemove --sync $((X + 320 + 60)) $((Y + 237 + 2 + row * 16 + 8))
xdotool click --repeat 2 --delay 100 1
sleep 0.5
# The focus is in the folder list now: Enter runs the case there.
xdotool key Return
box Finsh "the finish dialog after Enter in the folder list"
[[ ! -e final.txt ]] || fail "the run after the double-click wrote into the start folder"
expect_inputs sub/final.txt 12.000 6.000 60.000 -10.000 -4.0000

wait_focus "$main" "the main window after the last finish dialog"
xdotool key alt+c
wait_exit "$pid" || fail "the program did not end when its window was closed"
status=0
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || fail "the program ended with status $status"
echo "e2e ($manager): passed"
