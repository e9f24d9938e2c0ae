#!/usr/bin/env bash
# Pictures of the results viewer for the docs, each on a virtual screen of
# its own size with no window manager: the window must place itself inside
# the screen and take the keyboard by itself (Ctrl+N opens the case).
# Usage: tools/viewer_screenshots.sh BINDIR OUTDIR
# Writes OUTDIR/viewer-1280x800.png (two files and a case), viewer-1920x1080.png
# (four files) and viewer-2560x1600-scale2.png (two files and a case at QT_SCALE_FACTOR=2),
# then exports as a report takes them, 170 mm wide with 8 pt text (at 150 dpi):
# export-four-files.png (the page), export-sweep-family.png (a grid over two
# inputs), export-sweep-histogram.png (a tolerance-like spread) and
# export-sweep-log-axis.png (Pmax over n, more than two decades).
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 BINDIR OUTDIR" >&2
  exit 2
fi
bindir=$(realpath "$1")
mkdir -p "$2"
outdir=$(realpath "$2")
work=$(mktemp -d /tmp/rollcoater-viewer-shots.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

# Four runs of the calculator: the default case and three others.
cd "$work"
"$bindir/rollcoater-cli" 10 5 50 -10 0.25 -4 0.05 default.txt >/dev/null
"$bindir/rollcoater-cli" 10 5 40 -20 0.2 -3 0.05 slower.txt >/dev/null
"$bindir/rollcoater-cli" 20 20 80 -5 0.1 -8 0.2 large-rolls.txt >/dev/null
"$bindir/rollcoater-cli" 5 5 30 -25 0.4 -2.5 0.01 thin.txt >/dev/null

# shot SCREEN SCALE CASE OUT FILE...: the viewer on a screen of SCREEN pixels.
shot() {
  local screen=$1 scale=$2 with_case=$3 out=$4
  shift 4
  env XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" QT_SCALE_FACTOR="$scale" \
    xvfb-run -a -s "-screen 0 ${screen}x24" bash -c '
      set -euo pipefail
      "$0" "${@:3}" &
      pid=$!
      trap "kill $pid 2>/dev/null || true" EXIT
      id=$(timeout 30 xdotool search --sync --onlyvisible --name "Rollcoater Results\$" | head -n 1)
      [[ -n $id ]] || { echo "viewer_screenshots: the viewer did not appear" >&2; exit 1; }
      sleep 1
      if [[ $1 == yes ]]; then xdotool key ctrl+n; sleep 1.5; fi
      import -window root "$2"
    ' "$bindir/rollcoater-view" "$with_case" "$out" "$@"
}

shot 1280x800 1 yes "$outdir/viewer-1280x800.png" default.txt slower.txt
shot 1920x1080 1 no "$outdir/viewer-1920x1080.png" default.txt slower.txt large-rolls.txt thin.txt
shot 2560x1600 2 yes "$outdir/viewer-2560x1600-scale2.png" default.txt slower.txt
# Exports without a window: pages of 170 mm with 8 pt text.
"$bindir/rollcoater-sweep" "U2=-20:-10/5" "H0=0.2:0.3/20" --quiet -o grid.csv
"$bindir/rollcoater-sweep" "U2=-11:-9/41" "H0=0.245:0.255/21" --quiet -o spread.csv
"$bindir/rollcoater-sweep" "n=0.2:2/10" --quiet -o n.csv
export_page() { "$bindir/rollcoater-view" --export "$outdir/$1" --size 170mm --font-pt 8 --dpi 150 "${@:2}"; }
export_page export-four-files.png default.txt slower.txt large-rolls.txt thin.txt
export_page export-sweep-family.png grid.csv
export_page export-sweep-histogram.png spread.csv
export_page export-sweep-log-axis.png --column Pmax n.csv
echo "viewer_screenshots: wrote $outdir/viewer-1280x800.png, viewer-1920x1080.png, viewer-2560x1600-scale2.png and the export-*.png pages"
