#!/bin/sh
# Runs a Windows program under Wine in the prefix PREFIX (kept in the build
# folder: Wine's first start in a new prefix takes seconds), without Wine's
# own messages and without offering to install its .NET and browser parts.
# Wine takes the Windows locale from LC_ALL: C.UTF-8 (English, ".", and
# UTF-8 arguments read as such) unless the caller names one, so that the
# developer's own cannot leak in.
# usage: wine_run.sh PREFIX PROGRAM.exe [ARGUMENT...]
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL="${LC_ALL:-C.UTF-8}"
# The server stays 30 s after its last program: the next starts at once, not
# in seconds. It then ends by itself.
wineserver -p30 < /dev/null > /dev/null 2>&1
# The first program of a prefix also starts Wine's services, which live as
# long as the server and keep open what the program was given as output: the
# caller (ctest, a test's pipe) would wait 30 s for its end of file. So the
# program writes to files, passed on when it ends.
out=$(mktemp) && err=$(mktemp) || exit 125
trap 'rm -f "$out" "$err"' EXIT
wine "$@" > "$out" 2> "$err"
status=$?
# Wine now and then fails to start a program at all: a status that is not 0
# and not a byte written, seen once in a few thousand starts of the test
# programs, all of which write something whenever they run. The program
# never ran then, so it is started once more, and the caller is told.
if [ $status -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "wine_run.sh: Wine ended with status $status before the program wrote anything; starting it again" >&2
  wine "$@" > "$out" 2> "$err"
  status=$?
fi
cat "$out" && cat "$err" >&2
exit $status
