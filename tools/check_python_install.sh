#!/bin/sh
# The Python package as pip users get it: `pip install .` offline into a fresh
# virtual environment (Debian's setuptools, wheel, pybind11-dev, NumPy), its
# metadata, the pytest suite against the installed package, and a wheel from
# `python3 -m build` installed into a second environment.
# Usage: tools/check_python_install.sh BUILD_DIR   (BUILD_DIR holds bin/rollcoater-cli)
set -eu
build=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$source_dir/build-python/check
rm -rf "$work"
mkdir -p "$work"
export PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1 PYTHONNOUSERSITE=1
unset PYTHONPATH

echo "== pip install into a fresh virtual environment"
/usr/bin/python3 -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install -q --no-build-isolation "$source_dir"
cd "$work"  # away from the source tree, so only the installed package can be imported
"$work/venv/bin/python" - "$work/venv" <<'PY'
import importlib.metadata as metadata
import os
import sys

import rollcoater

assert rollcoater.__file__.startswith(sys.argv[1] + os.sep), rollcoater.__file__
assert metadata.version("rollcoater") == rollcoater.__version__, (metadata.version("rollcoater"), rollcoater.__version__)
assert metadata.requires("rollcoater")[0] == "numpy", metadata.requires("rollcoater")
print("rollcoater", rollcoater.__version__, "from", os.path.dirname(rollcoater.__file__))
PY

echo "== pytest against the installed package"
ROLLCOATER_CLI=$build/bin/rollcoater-cli ROLLCOATER_SWEEP=$build/bin/rollcoater-sweep \
ROLLCOATER_GOLDEN_DEFAULT=$source_dir/tests/data/default_result.txt ROLLCOATER_EXAMPLES=$source_dir/examples \
MPLBACKEND=Agg PYTHONDONTWRITEBYTECODE=1 \
  "$work/venv/bin/python" -m pytest -q -p no:cacheprovider "$source_dir/python/tests"

echo "== python3 -m build --wheel, installed into a second environment"
(cd "$source_dir" && /usr/bin/python3 -P -m build --wheel --no-isolation --outdir "$work/dist" . > "$work/build.log" 2>&1) \
  || { tail -n 40 "$work/build.log"; exit 1; }
/usr/bin/python3 -m venv --system-site-packages "$work/wheel-venv"
"$work/wheel-venv/bin/pip" install -q "$work"/dist/rollcoater-*.whl
"$work/wheel-venv/bin/python" -c 'import importlib.metadata as m, rollcoater; assert m.version("rollcoater") == rollcoater.__version__; print(rollcoater.solve().Hr)'
echo "python package: ok"
