#!/usr/bin/env bash
# The picture of the Win32 program's main window for the README, taken under
# Wine on a virtual X server in the same folder tree as tools/screenshot.sh's
# (no window manager: Wine draws the window's frame itself).
# Usage: tools/windows_screenshot.sh PROGRAM.exe WINEPREFIX OUTDIR
# Writes OUTDIR/windows-main-window.png.
set -euo pipefail

if [[ $# -ne 3 ]]; then
  echo "usage: $0 PROGRAM.exe WINEPREFIX OUTDIR" >&2
  exit 2
fi
program=$(realpath "$1")
prefix=$(realpath -m "$2")
mkdir -p "$3"
outdir=$(realpath "$3")
source "$(dirname "$0")/xvfb_session.sh"
xvfb_session windows-screenshot "$program" "$prefix" "$outdir"
start_wine "$prefix" none

mkdir -p "$work/coating/data" "$work/coating/runs"
printf "10.0\n" >"$work/coating/notes.txt"
cd "$work/coating"
wine "$program" >/dev/null 2>&1 &
pid=$!

main=$(wait_window "Reverse Roll Coater" 120) || true
[[ -n $main ]] || fail "the main window did not appear"
wait_focus "$main" "the main window"
sleep 1  # let it paint
import -window "$main" "$outdir/windows-main-window.png"
xdotool key alt+c
wait_exit "$pid" || fail "the program did not end with Alt+C"
pid=
echo "screenshot: wrote $outdir/windows-main-window.png"
