# Sourced by the end-to-end tests and the screenshot tool: runs the calling
# script again under a virtual X server, gives it a private work folder that
# is removed at exit together with the program it started ($pid), starts a
# window manager when asked, and offers bounded waits for windows, the keyboard
# and the program's end, and Wine for the Windows program.
# Usage: source xvfb_session.sh; xvfb_session TAG ARGS...  (ARGS: the script's own)
# The screen is 1024 x 768 unless ROLLCOATER_XVFB_SCREEN says otherwise (WIDTHxHEIGHTxDEPTH).

xvfb_session() {
  session_tag=$1
  shift
  if [[ -z "${ROLLCOATER_XVFB:-}" ]]; then
    exec env ROLLCOATER_XVFB=1 xvfb-run -a -s "-screen 0 ${ROLLCOATER_XVFB_SCREEN:-1024x768x24}" "$0" "$@"
  fi
  # A short path keeps a subfolder's row in sight in the folder list.
  work=$(mktemp -d "/tmp/rollcoater-$session_tag.XXXXXX")
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR=$work/runtime
  pid=
  trap xvfb_session_cleanup EXIT
}

xvfb_session_cleanup() {
  if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
  rm -rf "$work"
}

fail() {
  echo "$session_tag: $*" >&2
  exit 1
}

# wait_window TITLE SECONDS: prints the id of the visible window with that title.
wait_window() {
  timeout "$2" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# wait_gone TITLE: waits up to 10 seconds until no window with that title is visible.
wait_gone() {
  for ((i = 0; i < 100; i++)); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# focus_reached WINDOW TENTHS [OWNER]: waits up to TENTHS tenths of a second
# until WINDOW (or OWNER) has the X keyboard focus; false if it does not.
focus_reached() {
  local focus
  for ((i = 0; i < $2; i++)); do
    focus=$(xdotool getwindowfocus 2>/dev/null) || focus=
    [[ $focus == "$1" || ( -n ${3:-} && $focus == "$3" ) ]] && return 0
    sleep 0.1
  done
  return 1
}

# wait_focus WINDOW WHAT: waits up to 10 seconds until WINDOW has the keyboard.
wait_focus() {
  focus_reached "$1" 100 || fail "$2 did not get the keyboard"
}

# client_area WINDOW: sets X, Y, WIDTH and HEIGHT to the window's place and
# size on the screen (xwininfo: xdotool counts a framed window's offset twice).
client_area() {
  local info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/.*Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/.*Height: *//p' <<<"$info")
}

# start_window_manager none|openbox: with openbox, starts it and waits until it runs.
start_window_manager() {
  if [[ $1 == openbox ]]; then
    openbox --sm-disable >/dev/null 2>&1 &
    for ((i = 0; i < 100; i++)); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
  elif [[ $1 != none ]]; then
    fail "unknown window manager '$1'"
  fi
}

# start_wine PREFIX none|MANAGER: Wine in PREFIX, quiet, without offering its
# .NET and browser parts, the prefix set up before any window's clock starts.
# Without a window manager, Wine gives the X keyboard focus to the windows it
# activates when it manages them itself.
start_wine() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot -i >/dev/null 2>&1 || true
  # A new prefix is still being written when wineboot returns: wait for its
  # server to finish before the registry is changed.
  timeout 120 wineserver -w || true
  local managed=Y
  [[ $2 != none ]] || managed=N
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d $managed /f >/dev/null 2>&1 ||
    fail "cannot set Wine's window management"
}

# wait_exit PID: waits up to 10 seconds for the process to end.
wait_exit() {
  for ((i = 0; i < 100; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
