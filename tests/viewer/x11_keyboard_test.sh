#!/usr/bin/env bash
# The viewer under a virtual X server, without a window manager or with one
# (openbox): it takes the keyboard at start, Ctrl+O opens the file dialog
# with the keyboard, and after Escape the window has the keyboard again.
# Usage: x11_keyboard_test.sh VIEWER RESULTSFILE none|openbox
set -euo pipefail
export LC_ALL=C

viewer=$(realpath "$1")
file=$(realpath "$2")
manager=${3:-none}
source "$(dirname "$0")/../../tools/xvfb_session.sh"
xvfb_session "view-keys-$manager" "$viewer" "$file" "$manager"

# wait_focus WINDOW WHAT: waits up to 10 seconds until WINDOW has the keyboard.
wait_focus() {
  for ((i = 0; i < 100; i++)); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] && return 0
    sleep 0.1
  done
  fail "$2 did not get the keyboard ($manager)"
}

if [[ $manager == openbox ]]; then
  openbox --sm-disable >/dev/null 2>&1 &
  for ((i = 0; i < 100; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi

XDG_CONFIG_HOME="$work/config" "$viewer" "$file" &
pid=$!
main=$(wait_window "$(basename "$file") - Rollcoater Results" 30) || true
[[ -n $main ]] || fail "the viewer did not appear ($manager)"
wait_focus "$main" "the viewer at start"

xdotool key ctrl+o
dialog=$(wait_window "Open results files" 30) || true
[[ -n $dialog ]] || fail "Ctrl+O opened no file dialog ($manager)"
wait_focus "$dialog" "the file dialog"
xdotool key Escape
wait_focus "$main" "the viewer after the file dialog"
echo "x11_keyboard_test: passed ($manager)"
