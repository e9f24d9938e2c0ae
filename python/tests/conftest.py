"""Shared fixtures: the command-line tool, the golden file, running the tool."""

import os
import signal
import subprocess
import sys
import time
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


def package_path() -> str:
    """PYTHONPATH for a child process that imports the package these tests imported."""
    import rollcoater
    return os.pathsep.join([os.path.dirname(os.path.dirname(rollcoater.__file__)), os.environ.get("PYTHONPATH", "")])


@pytest.fixture
def interrupted():
    """Runs a script until it prints its first line, waits `delay` seconds, sends
    Ctrl+C; returns the exit status (the scripts exit 5 on KeyboardInterrupt)."""
    def run(script: str, first_line: str, delay: float = 0.0) -> int:
        script = ("import signal, sys\nsignal.signal(signal.SIGINT, signal.default_int_handler)\ntry:\n"
                  + "".join("    " + line + "\n" for line in script.splitlines())
                  + "except KeyboardInterrupt:\n    sys.exit(5)\n")
        env = dict(os.environ, PYTHONPATH=package_path())
        p = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, env=env, text=True)
        try:
            assert p.stdout.readline() == first_line + "\n"
            time.sleep(delay)
            p.send_signal(signal.SIGINT)
            return p.wait(timeout=30)
        finally:
            p.kill()
            p.wait()

    return run
