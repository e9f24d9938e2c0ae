"""A user's script that uses the package as documented: mypy --strict passes on it."""

from typing import Dict

import numpy as np

import rollcoater
import rollcoater.distributed as rd

s = rollcoater.solve(U1=60.0, n=0.8)
hr: float = s.Hr
trials: int = s.trials
same: bool = s == rollcoater.solve(U1=60.0, n=0.8)
profile: Dict[str, rollcoater.FloatArray] = s.profile()

table = rollcoater.sweep(U2=np.linspace(-5.0, -20.0, 4))
x1: rollcoater.FloatArray = table["X1"]

found = rollcoater.solve_for("Hr", 0.12, "U2", (-20.0, -5.0), R1=12.0)
try:
    rollcoater.solve_for("Hr", 0.2, "U2", (-40.0, -20.0))
except rollcoater.CalculationError as e:
    reason: str = e.reason
    runs: int = e.runs

study = rollcoater.monte_carlo(200, seed=np.random.default_rng(1), U2=(-10.0, 0.5), H0=[0.25, 0.0025])
again = rollcoater.monte_carlo(200, seed=study.entropy, U2=(-10.0, 0.5), H0=[0.25, 0.0025])
summary = rollcoater.summarize(study, ["Hr", "F"], quantiles=(0.01, 0.99))
streamed = rollcoater.monte_carlo(200, seed=1, summary_only=True, quantities="Hr", U2=(-10.0, 0.5))
mean: float = streamed.stats["Hr"]["mean"]
csv_text: str = summary.to_csv()
frame = rollcoater.monte_carlo(50, as_frame=True)
from_frame = rollcoater.summarize(frame)

slopes = rollcoater.sensitivity("Hr", ["H0", "U2"], step=1e-2)
dh0: float = slopes["H0"]
note: str = slopes.note
every = rollcoater.sensitivity("Pmax")


def grid(client: object) -> object:
    return rd.sweep(client, U2=[-10.0, -20.0], chunk_size=1)
