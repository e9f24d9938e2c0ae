# Sourced by the end-to-end test and the screenshot tool: runs the calling
# script again under a virtual X server, gives it a private work folder that
# is removed at exit together with the program it started ($pid), and offers
# bounded waits for windows.
# Usage: source xvfb_session.sh; xvfb_session TAG ARGS...  (ARGS: the script's own)

xvfb_session() {
  session_tag=$1
  shift
  if [[ -z "${ROLLCOATER_XVFB:-}" ]]; then
    exec env ROLLCOATER_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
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
