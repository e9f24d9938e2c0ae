#!/usr/bin/env bash
# Every program answers --help and --version on stdout with status 0 and
# nothing on stderr, without a display; the desktop program without a display
# says in one line that it needs one.
# usage: program_conventions_test.sh VERSION PROGRAM...
set -u
version=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# ROLLCOATER_EMULATOR: the command a cross build's programs run under (split into words).
bare() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C ${ROLLCOATER_EMULATOR:-} "$@"; }

for program in "$@"; do
  name=$(basename "$program")
  bare "$program" --version > "$tmp/out" 2> "$tmp/err"
  status=$?
  [ $status -eq 0 ] || fail "$name --version: status $status"
  [ "$(cat "$tmp/out")" = "$name $version" ] || fail "$name --version printed '$(cat "$tmp/out")'"
  [ -s "$tmp/err" ] && fail "$name --version wrote to stderr: $(cat "$tmp/err")"

  bare "$program" --help > "$tmp/out" 2> "$tmp/err"
  status=$?
  [ $status -eq 0 ] || fail "$name --help: status $status"
  grep -qi "^usage: $name" "$tmp/out" || fail "$name --help printed no usage line"
  [ -s "$tmp/err" ] && fail "$name --help wrote to stderr: $(cat "$tmp/err")"

  if [ "$name" = rollcoater ]; then
    bare "$program" > "$tmp/out" 2> "$tmp/err"
    status=$?
    [ $status -eq 1 ] || fail "rollcoater without a display: status $status"
    [ "$(wc -l < "$tmp/err")" -eq 1 ] && grep -q "graphical session" "$tmp/err" ||
      fail "rollcoater without a display said: $(cat "$tmp/err")"
  fi
done
[ $failures -eq 0 ] && echo "conventions hold for: $*"
exit $((failures > 0))
