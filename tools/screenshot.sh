#!/usr/bin/env bash
# Pictures of the main window and the finish dialog for the docs (the
# viewer's are tools/viewer_screenshots.sh's).
# Usage: tools/screenshot.sh PROGRAM OUTDIR
# Writes OUTDIR/main-window.png and OUTDIR/finish-dialog.png. Runs the program
# under a virtual X server (xvfb-run, xdotool) and grabs the windows with
# ImageMagick's import; without a window manager the pictures show the
# windows' insides, without title bars.
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 PROGRAM OUTDIR" >&2
  exit 2
fi
program=$(realpath "$1")
mkdir -p "$2"
outdir=$(realpath "$2")
source "$(dirname "$0")/xvfb_session.sh"
xvfb_session screenshot "$program" "$outdir"

mkdir -p "$work/coating/data" "$work/coating/runs"
printf "10.0\n" >"$work/coating/notes.txt"
cd "$work/coating"
"$program" &
pid=$!

main=$(wait_window "Reverse Roll Coater" 30) || true
[[ -n $main ]] || fail "the main window did not appear"
xdotool windowfocus --sync "$main"
sleep 1  # let it paint
import -window "$main" "$outdir/main-window.png"

xdotool key Return
finish=$(wait_window "Finsh" 60) || true
[[ -n $finish ]] || fail "the finish dialog did not appear"
xdotool windowfocus --sync "$finish"
sleep 1
import -window "$finish" "$outdir/finish-dialog.png"

xdotool key Return
sleep 0.5
xdotool windowfocus --sync "$main"
xdotool key alt+c
wait_exit "$pid" || true

echo "screenshot: wrote $outdir/main-window.png and $outdir/finish-dialog.png"
