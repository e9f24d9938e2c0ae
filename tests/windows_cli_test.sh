#!/usr/bin/env bash
# rollcoater-cli.exe and rollcoater-sweep.exe under Wine: every golden file
# byte for byte with "." (an English locale) and "," (a German one), to a file
# and to standard output; --help and --version; a results file named in
# several scripts; devices and a read-only file refused with their cause.
# usage: windows_cli_test.sh WINE_PREFIX BIN_DIR DATA_DIR VERSION
set -u
prefix=$1 bin=$2 data=$3 version=$4
run="$(dirname "$0")/../tools/wine_run.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cli() { "$run" "$prefix" "$bin/rollcoater-cli.exe" "$@"; }
# The same under the locale $1. Wine takes the Windows locale from LC_ALL and
# keeps it in the prefix: another locale gets a prefix of its own, so that
# the tests running beside this one in the default locale cannot switch it.
cli_in() {
  local in=$prefix
  [ "$1" = C.UTF-8 ] || in=$prefix-${1%%.*}
  env LC_ALL="$1" "$run" "$in" "$bin/rollcoater-cli.exe" "${@:2}"
}

# A results file with "," for "." in every number; the labels keep theirs.
comma() { sed -e 's/\./,/g' -e 's/(Pa,s)/(Pa.s)/g' -e 's|(cm3/s,cm)|(cm3/s.cm)|g' "$1"; }

for program in rollcoater-cli rollcoater-sweep; do
  out=$("$run" "$prefix" "$bin/$program.exe" --version 2> err; echo "status $?")
  [ "$out" = "$program $version"$'\n'"status 0" ] || fail "$program --version: $out"
  [ -s err ] && fail "$program --version wrote to stderr: $(cat err)"
  "$run" "$prefix" "$bin/$program.exe" --help > out 2> err || fail "$program --help: status $?"
  head -n 1 out | grep -q "^usage: $program " || fail "$program --help printed no usage line"
  grep -q $'\r' out && fail "$program --help wrote CR LF line ends"
done

# The golden files: the inputs, then the file they give.
cases=("10.0 5.0 50.0 -10.0 0.25 -4.0 0.05|default_result.txt"
       "49.0 50.0 130.0 -0.95 0.69 -2.155 1.4|grid_tie_result.txt")
for entry in "${cases[@]}"; do
  inputs=${entry%|*} golden=$data/${entry#*|}
  comma "$golden" > golden-comma
  for locale in C.UTF-8 de_DE.UTF-8; do
    args=$inputs expected=$golden
    if [ $locale = de_DE.UTF-8 ]; then args=${inputs//./,} expected=golden-comma; fi
    rm -f result.txt
    # shellcheck disable=SC2086 # the inputs are words
    cli_in $locale $args result.txt > out 2> err || fail "$golden ($locale): status $?: $(cat err)"
    cmp -s result.txt "$expected" || fail "$golden ($locale): the results file differs"
    [ "$(cat out)" = "Calculation is successfully finished !" ] || fail "$golden ($locale): printed $(cat out)"
    # shellcheck disable=SC2086
    cli_in $locale $args - > out 2> err || fail "$golden ($locale) to standard output: status $?"
    cmp -s out "$expected" || fail "$golden ($locale): standard output differs from the results file"
  done
done

for name in "Ergebnis-ü.txt" "結果.txt" "результат Ω.txt" "نتيجة.txt"; do
  cli 10.0 5.0 50.0 -10.0 0.25 -4.0 0.05 "$name" > out 2> err || fail "$name: status $?: $(cat err)"
  cmp -s "$name" "$data/default_result.txt" || fail "$name: no such results file, or it differs"
done

# What is no regular file is refused as on Linux: a device (Wine shows the
# Linux root as drive Z:), NUL. A read-only file names its cause and stays.
cli 10.0 5.0 50.0 -10.0 0.25 -4.0 0.05 'Z:\dev\full' > out 2> err
status=$?
[ $status -eq 1 ] && [ "$(cat err)" = "File can not open!" ] || fail "a device: status $status: $(cat err)"
for target in 'Z:\dev\full' NUL; do
  "$run" "$prefix" "$bin/rollcoater-sweep.exe" X2=-4 -o "$target" > out 2> err
  status=$?
  [ $status -eq 3 ] && [ "$(cat err)" = "error: cannot write $target: not a regular file (a device, a FIFO or a socket)" ] ||
    fail "the sweep to $target: status $status: $(cat err)"
done
echo old > read-only.csv
chmod a-w read-only.csv
"$run" "$prefix" "$bin/rollcoater-sweep.exe" X2=-4 -o read-only.csv > out 2> err
[ "$(cat err)" = "error: cannot write read-only.csv: Permission denied" ] || fail "a read-only file: $(cat err)"
[ "$(cat read-only.csv)" = old ] || fail "a read-only file was changed"
[ -z "$(find . -name '.*.tmp')" ] || fail "temporary files were left: $(find . -name '.*.tmp')"

[ $failures -eq 0 ] && echo "windows_cli: all passed"
exit $((failures > 0))
