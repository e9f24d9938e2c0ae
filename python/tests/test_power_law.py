"""The power-law liquid through the package: solve(n=...), the tables' n
column, solve_for over n, Solution.n and read_results' n."""

import numpy as np
import pytest

import rollcoater


def test_solve_and_its_file(tmp_path):
    s = rollcoater.solve(n=0.6)
    assert s.n == 0.6 and s.Mu == 0.05
    newtonian = rollcoater.solve()
    assert newtonian.n == 1.0
    # Shear-thinning at the same K: less pressure, the split further downstream.
    assert s.Pmax < newtonian.Pmax and s.F < newtonian.F and s.X1 > newtonian.X1
    s.write(tmp_path / "pl.txt")
    text = (tmp_path / "pl.txt").read_bytes()
    assert b"  Flow Behaviour Index n          = 0.600\r\n\r\n[SIMULATION RESULTS]" in text
    r = rollcoater.read_results(tmp_path / "pl.txt")
    assert r["n"] == 0.6 and r["Hr"] == round(s.Hr, 5)
    # n keeps the decimals it needs to read back exactly: no run read back as Newtonian.
    for n, text in ((1.0004, b"= 1.0004\r\n"), (0.2004, b"= 0.2004\r\n"), (0.1 + 0.2, b"= 0.30000000000000004\r\n")):
        rollcoater.solve(n=n).write(tmp_path / "n.txt")
        assert text in (tmp_path / "n.txt").read_bytes()
        assert rollcoater.read_results(tmp_path / "n.txt")["n"] == n
    newtonian.write(tmp_path / "n1.txt")
    assert rollcoater.read_results(tmp_path / "n1.txt")["n"] == 1.0
    assert b"Flow Behaviour" not in (tmp_path / "n1.txt").read_bytes()
    with pytest.raises(rollcoater.InputError, match="Flow behaviour index n must be between 0.2 and 2 !") as e:
        rollcoater.solve(n=2.5)
    assert e.value.inputs == ("n",)


def test_tables_have_n_only_when_given():
    assert "n" not in rollcoater.sweep(U2=[-5.0, -10.0])
    t = rollcoater.sweep(U2=[-5.0, -10.0], n=[0.6, 1.0], threads=2)
    assert list(t)[:8] == ["R1", "R2", "U1", "U2", "H0", "X2", "Mu", "n"]
    assert list(t["n"]) == [0.6, 1.0, 0.6, 1.0]  # n varies fastest
    assert t["Hr"][1] == rollcoater.solve(U2=-5.0).Hr
    assert t["Hr"][0] == rollcoater.solve(U2=-5.0, n=0.6).Hr
    m = rollcoater.solve_many(n=[0.4, 1.8, 3.0])
    assert list(m["status"]) == ["ok", "ok", "input"]
    assert m["X1"][1] == rollcoater.solve(n=1.8).X1


def test_solve_for_varies_or_fixes_n():
    target = rollcoater.solve(n=0.7).Pmax
    s = rollcoater.solve_for("Pmax", target, "n", (0.5, 0.9))
    assert abs(s.Pmax - target) <= 1e-10 * target and abs(s.n - 0.7) < 1e-6
    fixed = rollcoater.solve_for("Hr", 0.12, "U2", (-20, -5), n=0.6)
    assert fixed.n == 0.6 and abs(fixed.Hr - 0.12) <= 1e-10 * 0.12
    t = rollcoater.sweep(target=("Pmax", target), vary=("n", 0.5, 0.9))
    assert t["status"][0] == "ok" and np.isclose(t["n"][0], s.n, rtol=1e-6)
