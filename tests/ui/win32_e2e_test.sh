#!/usr/bin/env bash
# rollcoater.exe under Wine on a virtual X server, driven by keystrokes as a
# user would, without a window manager or with one (openbox): Enter runs the
# default case, the finish dialog closes with Enter and the results file is
# the golden one byte for byte; a speed the run refuses gives the message box
# and no file; X2 beyond R2 gives the error report and a file that keeps its
# input section; Alt+C (the Close button) ends the program. After each box
# the main window has the keyboard again with the focus where it was, and
# Tab selects the next field's whole text (what is typed replaces it).
# Usage: win32_e2e_test.sh PROGRAM.exe WINEPREFIX GOLDEN none|openbox
# (one Wine prefix for each window manager: the setting below is the prefix's)
set -euo pipefail
export LC_ALL=C

program=$(realpath "$1")
prefix=$(realpath -m "$2")
golden=$(realpath "$3")
manager=${4:-none}
source "$(dirname "$0")/../../tools/xvfb_session.sh"
xvfb_session "win32-$manager" "$program" "$prefix" "$golden" "$manager"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# wait_gone TITLE: waits up to 10 seconds until no window with that title is visible.
wait_gone() {
  for ((i = 0; i < 100; i++)); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# box TITLE WHAT: waits for a box with the keyboard and closes it with Enter.
box() {
  local id
  id=$(wait_window "$1" 60) || true
  [[ -n $id ]] || fail "$2 did not appear"
  wait_focus "$id" "$2"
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

mkdir -p "$work/folder"
cd "$work/folder"
# A new prefix takes a while to set up; wineboot does it before the window's clock starts.
wineboot -i >/dev/null 2>&1 || true
# Without a window manager, Wine gives the keyboard to the windows it
# activates only when it manages them itself.
managed=Y
[[ $manager != none ]] || managed=N
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d $managed /f >/dev/null 2>&1 ||
  fail "cannot set Wine's window management"
wine "$program" >/dev/null 2>&1 &
pid=$!

main=$(wait_window "Reverse Roll Coater" 120) || true
[[ -n $main ]] || fail "the main window did not appear"
wait_focus "$main" "the main window at start"

# The default case by Enter in Edit1.
xdotool key Return
box Finsh "the finish dialog"
cmp result.txt "$golden" || fail "result.txt is not the golden results file"

# Back in Edit1: the file name "refused.txt" and U2 = 0, which the run refuses.
wait_focus "$main" "the main window after the finish dialog"
typed Tab Tab Tab Tab Tab refused.txt shift+Tab shift+Tab 0 Return
box Rollcoater "the message box"
[[ ! -e refused.txt ]] || fail "a refused case wrote refused.txt"

# Back in Edit4 (Shift+Tab and Tab select its text): U2 right again, X2
# beyond R2 ends the run in an error.
wait_focus "$main" "the main window after the message box"
typed shift+Tab Tab -10 Tab -7 Tab error.txt Return
box Rollcoater "the error report"
[[ -f error.txt ]] || fail "no error.txt"
printf '\r\n[INPUT DATA]\r\n' | cmp -s - <(head -c 16 error.txt) || fail "error.txt does not start with the input section"
grep -aq "Inlet Stagnation Point X2 (cm)  *= *-7.0000" error.txt || fail "error.txt does not hold X2 = -7: $(head -c 400 error.txt)"
! grep -aq "Carried Over" error.txt || fail "error.txt holds results of a run that ended in an error"

wait_focus "$main" "the main window after the error report"
xdotool key alt+c
for ((i = 0; i < 100; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end with Alt+C"
status=0
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || fail "the program ended with status $status"
echo "win32 e2e ($manager): passed"
