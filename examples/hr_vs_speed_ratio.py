#!/usr/bin/python3
"""Carried-over film against the speed ratio of the rolls.

Sweeps the speed of roll 2 from -0.5 to -45 cm/s with roll 1 at 50 cm/s, for
three minimum gaps, and plots the carried-over film thickness Hr, as a fraction
of the minimum gap H0, against the speed ratio |U2|/U1.

    PYTHONPATH=build/python /usr/bin/python3 examples/hr_vs_speed_ratio.py [picture.png]
"""

import sys

import matplotlib.pyplot as plt
import numpy as np

import rollcoater

gaps = [0.10, 0.25, 0.50]
t = rollcoater.sweep(U1=50.0, U2=-np.linspace(0.5, 45.0, 90), H0=gaps)  # 270 cases, all threads
assert np.all(t["status"] == "ok"), t["message"][t["status"] != "ok"]

fig, ax = plt.subplots(figsize=(6.4, 4.2), layout="constrained")
for H0 in gaps:
    rows = t["H0"] == H0
    ax.plot(np.abs(t["U2"][rows]) / t["U1"][rows], t["Hr"][rows] / H0, label=f"H0 = {H0:.2f} cm")
ax.set_xlabel("speed ratio |U2| / U1")
ax.set_ylabel("carried-over film Hr / H0")
ax.set_title("Reverse roll coater: R1 = 10 cm, R2 = 5 cm, X2 = -4 cm, Mu = 0.05 Pa.s", fontsize=9)
ax.grid(True, alpha=0.3)
ax.legend()
out = sys.argv[1] if len(sys.argv) > 1 else "hr_vs_speed_ratio.png"
fig.savefig(out, dpi=100)
print(out)
