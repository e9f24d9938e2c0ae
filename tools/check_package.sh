#!/usr/bin/env bash
# Checks the built Debian package as a user would get it: unpacks it, runs the
# unpacked command-line tool on the default case, validates the desktop entries
# and the AppStream metainfo, and runs lintian.
# usage: tools/check_package.sh BUILD_DIR
set -euo pipefail
build=$1
root_dir=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(rollcoater VERSION \([0-9.]*\).*/\1/p' "$root_dir/CMakeLists.txt")
deb="$build/rollcoater_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "no package $deb" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp/root"
bin="$tmp/root/usr/bin"

echo "== the unpacked rollcoater-cli on the default case"
(cd "$tmp" && LC_ALL=C "$bin/rollcoater-cli" 10.0 5.0 50.0 -10.0 0.25 -4.0 0.05 result.txt)
cmp "$tmp/result.txt" "$root_dir/tests/data/default_result.txt"

echo "== every program: --version, a manual page"
for program in "$bin"/*; do
  name=$(basename "$program")
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version)
  [ "$out" = "$name $version" ] || { echo "$name --version printed '$out'" >&2; exit 1; }
  [ -f "$tmp/root/usr/share/man/man1/$name.1.gz" ] || { echo "$name has no manual page" >&2; exit 1; }
done

echo "== desktop entries and metainfo"
shopt -s nullglob
for entry in "$tmp"/root/usr/share/applications/*.desktop; do desktop-file-validate "$entry"; done
appstreamcli validate --no-net "$tmp"/root/usr/share/metainfo/*.metainfo.xml

echo "== lintian"
lintian --fail-on error "$deb"
echo "package checks passed: $(basename "$deb")"
