#!/usr/bin/env bash
# The Windows sweep writes the Linux sweep's CSV byte for byte, on any number
# of threads, to a file and to standard output, for Newtonian and power-law
# liquids (n) alike.
# Few of the cases end in a floating-point error: under Wine the C++ exception
# that carries one takes tens of milliseconds.
# usage: windows_sweep_test.sh WINE_PREFIX WINDOWS_SWEEP LINUX_SWEEP
set -u
prefix=$1 windows=$2 linux=$3
run="$(dirname "$0")/../tools/wine_run.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

sweeps=("X2=-8:-1:0.5 U2=-5,-10,-20"
        "R1=5:20/4 R2=2:20/4 X2=-3:-0.5/6 Mu=0.01,1"
        "H0=0.05:0.5/10 --target Hr=0.08 --vary U2=-40:-1"
        "U1=10:100:30 --part 2/3 --no-header"
        "n=0.2:2/10 U2=-5,-20"
        "n=0.3:1.9/5 R1=5,20 X2=-3,-4.5 R2=10 Mu=0.01,1"
        "n=0.5,1.5 H0=0.05:0.5/4 --target Hr=0.08 --vary U2=-40:-1")
for args in "${sweeps[@]}"; do
  # shellcheck disable=SC2086 # the arguments are words
  "$linux" $args -o linux.csv || fail "$args: the Linux sweep failed"
  for threads in 1 2 5; do
    # shellcheck disable=SC2086
    "$run" "$prefix" "$windows" $args -j $threads -o windows.csv || fail "$args -j $threads: status $?"
    cmp -s windows.csv linux.csv || fail "$args -j $threads: the CSV differs"
  done
  # shellcheck disable=SC2086
  "$run" "$prefix" "$windows" $args > stdout.csv || fail "$args to standard output: status $?"
  cmp -s stdout.csv linux.csv || fail "$args: standard output differs"
done

[ $failures -eq 0 ] && echo "windows_sweep: all passed"
exit $((failures > 0))
