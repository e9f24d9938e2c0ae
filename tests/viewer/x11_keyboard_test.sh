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

start_window_manager "$manager"

XDG_CONFIG_HOME="$work/config" "$viewer" "$file" &
pid=$!
main=$(wait_window "$(basename "$file") - Rollcoater Results" 30) || true
[[ -n $main ]] || fail "the viewer did not appear"
wait_focus "$main" "the viewer at start"

xdotool key ctrl+o
dialog=$(wait_window "Open results files" 30) || true
[[ -n $dialog ]] || fail "Ctrl+O opened no file dialog"
wait_focus "$dialog" "the file dialog"
xdotool key Escape
wait_focus "$main" "the viewer after the file dialog"
echo "x11_keyboard_test: passed ($manager)"
