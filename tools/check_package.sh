#!/usr/bin/env bash
# Checks the built Debian packages as a user would get them: unpacks each into a
# scratch root, runs the unpacked command-line tool on the default case and the
# unpacked Python module (when built) with Debian's python3, checks what each
# package holds and depends on, validates the desktop entries and the AppStream
# metainfo, and runs lintian on both.
# usage: tools/check_package.sh BUILD_DIR
set -euo pipefail
build=$1
root_dir=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(rollcoater VERSION \([0-9.]*\).*/\1/p' "$root_dir/CMakeLists.txt")
arch=$(dpkg --print-architecture)
deb="$build/rollcoater_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "no package $deb" >&2; exit 1; }
python_deb="$build/python3-rollcoater_${version}_${arch}.deb"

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

echo "== the programs' package holds no Python module"
if dpkg-deb -c "$deb" | grep -q 'python'; then echo "$deb holds Python files" >&2; exit 1; fi

debs=("$deb")
if [ -f "$python_deb" ]; then
  debs+=("$python_deb")
  echo "== python3-rollcoater: its fields, and the unpacked module run by Debian's python3"
  depends=$(dpkg-deb -f "$python_deb" Depends)
  py=$(/usr/bin/python3 -c 'import sys; print(f"{sys.version_info[0]}.{sys.version_info[1]}")')
  for want in "python3 (>= $py)" python3-numpy; do
    case "$depends" in *"$want"*) ;; *) echo "Depends lacks $want: $depends" >&2; exit 1 ;; esac
  done
  case "$depends" in *qt*|*Qt*) echo "Depends names Qt: $depends" >&2; exit 1 ;; esac
  [ "$(dpkg-deb -f "$python_deb" Recommends)" = python3-pandas ] || { echo "Recommends is not python3-pandas" >&2; exit 1; }
  [ "$(dpkg-deb -f "$python_deb" Suggests)" = python3-distributed ] || { echo "Suggests is not python3-distributed" >&2; exit 1; }
  dpkg-deb -x "$python_deb" "$tmp/python-root"
  site="$tmp/python-root/usr/lib/python3/dist-packages"
  for f in rollcoater/__init__.py rollcoater/__init__.pyi rollcoater/_args.py rollcoater/py.typed rollcoater/distributed.py rollcoater/tolerance.py \
           "rollcoater-$version.dist-info/METADATA"; do
    [ -f "$site/$f" ] || { echo "python3-rollcoater lacks $f" >&2; exit 1; }
  done
  (cd "$tmp" && env -u PYTHONPATH PYTHONNOUSERSITE=1 PYTHONPATH="$site" /usr/bin/python3 - "$site" "$version" <<'PY'
import importlib.metadata as metadata
import pickle
import sys

import rollcoater

site, version = sys.argv[1:]
assert rollcoater.__file__.startswith(site), rollcoater.__file__
assert rollcoater.__version__ == metadata.version("rollcoater") == version
s = pickle.loads(pickle.dumps(rollcoater.solve()))
s.write("python_result.txt")
t = rollcoater.solve_many(U2=[-10.0, 1.0])
assert t["status"].tolist() == ["ok", "input"], t["status"]
PY
  )
  cmp "$tmp/python_result.txt" "$root_dir/tests/data/default_result.txt"
fi

echo "== lintian"
lintian --fail-on error "${debs[@]}"
echo "package checks passed: ${debs[*]##*/}"
