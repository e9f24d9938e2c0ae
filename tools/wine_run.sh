#!/bin/sh
# Runs a Windows program under Wine in the prefix PREFIX (kept in the build
# folder: Wine's first start in a new prefix takes seconds), without Wine's
# own messages and without offering to install its .NET and browser parts.
# usage: wine_run.sh PREFIX PROGRAM.exe [ARGUMENT...]
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
