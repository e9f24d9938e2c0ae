"""Debian's mypy --strict, with no configuration, on a user's scripts outside the
repository: a correct one passes (and runs), and every mistake marked in the
other is reported on its line and nothing else is; the package's own modules
are clean under --strict too."""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

import rollcoater
from conftest import package_path

SCRIPTS = Path(__file__).with_name("typing")


@pytest.fixture(scope="module")
def stubs(tmp_path_factory):
    """MYPYPATH for a copy of the package's Python files and stubs (mypy refuses an
    installed package's folder in MYPYPATH)."""
    pytest.importorskip("mypy")
    folder = tmp_path_factory.mktemp("package")
    package = Path(rollcoater.__file__).parent
    shutil.copytree(package, folder / "rollcoater", ignore=lambda d, names: [
        n for n in names if not n.endswith((".py", ".pyi", "py.typed"))])
    return str(folder)


@pytest.fixture(scope="module")
def mypy(tmp_path_factory, stubs):
    """Runs mypy --strict on a copy of a script in a folder of its own; returns (status, report lines)."""
    folder = tmp_path_factory.mktemp("user")
    env = dict(os.environ, MYPYPATH=stubs, PYTHONPATH="")

    def run(name):
        shutil.copy(SCRIPTS / name, folder / name)
        p = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-incremental", "--cache-dir", os.devnull,
                            name], cwd=folder, env=env, capture_output=True, text=True)
        return p.returncode, p.stdout.splitlines()

    return run


def test_a_correct_script_passes_and_runs(mypy, tmp_path):
    status, report = mypy("user_script.py")
    assert status == 0, "\n".join(report)
    env = dict(os.environ, PYTHONPATH=package_path())
    p = subprocess.run([sys.executable, str(SCRIPTS / "user_script.py")], cwd=tmp_path, env=env,
                       capture_output=True, text=True)
    assert p.returncode == 0, p.stderr


def test_every_marked_mistake_is_reported_and_nothing_else(mypy):
    status, report = mypy("user_mistakes.py")
    lines = (SCRIPTS / "user_mistakes.py").read_text().splitlines()
    marked = {i for i, line in enumerate(lines, 1) if line.endswith("# error")}
    reported = {int(m.group(1)) for m in map(re.compile(r"^user_mistakes\.py:(\d+): error:").match, report) if m}
    assert status == 1 and marked and reported == marked, "\n".join(report)


def test_the_package_is_clean_under_strict(tmp_path, stubs):
    env = dict(os.environ, MYPYPATH=stubs, PYTHONPATH="")
    p = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--no-incremental", "--cache-dir", os.devnull,
                        "-p", "rollcoater"], cwd=tmp_path, env=env, capture_output=True, text=True)
    assert p.returncode == 0, p.stdout
