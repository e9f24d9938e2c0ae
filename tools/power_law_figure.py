"""The docs' figure of the power-law liquid: Pmax and the carried-over film
Hr against the flow behaviour index n for the default geometry, at the same
consistency K = 0.05 Pa.s^n.

    PYTHONPATH=build/python /usr/bin/python3 tools/power_law_figure.py docs/power-law-index.png
"""

import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import rollcoater  # noqa: E402

n = np.geomspace(0.2, 2.0, 61)
t = rollcoater.sweep(n=n)
assert np.all(t["status"] == "ok"), t["message"][t["status"] != "ok"]

fig, pressure = plt.subplots(figsize=(6.4, 4.0), layout="constrained")
pressure.semilogy(t["n"], t["Pmax"], color="tab:red")
pressure.set_xlabel("flow behaviour index n")
pressure.set_ylabel("Pmax (Pa)", color="tab:red")
pressure.axvline(1.0, color="0.7", linewidth=0.8, linestyle=":")
film = pressure.twinx()
film.plot(t["n"], t["Hr"], color="tab:blue")
film.set_ylabel("Hr (cm)", color="tab:blue")
pressure.set_title("Default case (R1 = 10, R2 = 5 cm, U1 = 50, U2 = -10 cm/s, H0 = 0.25 cm,\n"
                   "X2 = -4 cm), K = 0.05 Pa.s^n; n = 1 is the Newtonian liquid", fontsize=9)
fig.savefig(sys.argv[1] if len(sys.argv) > 1 else "power-law-index.png", dpi=100)
