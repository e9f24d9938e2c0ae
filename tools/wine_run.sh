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
exec wine "$@"
