"""Shared fixtures: the command-line tool, the golden file, running the tool."""

import os
import subprocess
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def golden_default() -> bytes:
    path = os.environ.get("ROLLCOATER_GOLDEN_DEFAULT", REPO / "tests" / "data" / "default_result.txt")
    return Path(path).read_bytes()


@pytest.fixture(scope="session")
def cli():
    """Runs rollcoater-cli with seven numbers in a folder; returns (status, stderr, file bytes or None)."""
    exe = os.environ.get("ROLLCOATER_CLI", str(REPO / "build" / "bin" / "rollcoater-cli"))
    if not os.access(exe, os.X_OK):
        pytest.skip("rollcoater-cli is not built")

    def run(folder: Path, values):
        env = dict(os.environ, LC_ALL="C")  # "." as the decimal separator
        args = [exe, *(repr(float(v)) for v in values), "result.txt"]
        p = subprocess.run(args, cwd=folder, env=env, capture_output=True, text=True)
        out = folder / "result.txt"
        return p.returncode, p.stderr, out.read_bytes() if out.exists() else None

    return run
