"""The Python example of the docs runs and draws its picture."""

import os
import subprocess
import sys
from pathlib import Path

from conftest import package_path

EXAMPLES = Path(os.environ.get("ROLLCOATER_EXAMPLES", Path(__file__).resolve().parents[2] / "examples"))


def test_speed_ratio_example_writes_a_png(tmp_path):
    out = tmp_path / "plot.png"
    # The package this test imported, wherever it came from.
    env = dict(os.environ, MPLBACKEND="Agg", MPLCONFIGDIR=str(tmp_path / "mpl"), PYTHONPATH=package_path())
    p = subprocess.run([sys.executable, str(EXAMPLES / "hr_vs_speed_ratio.py"), str(out)],
                       cwd=tmp_path, env=env, capture_output=True, text=True, timeout=300)
    assert p.returncode == 0, p.stderr
    data = out.read_bytes()
    assert data.startswith(b"\x89PNG\r\n\x1a\n")
    assert len(data) > 10_000  # axes, three curves and their labels, not an empty canvas
