"""sweep(): the cases in order, each as solve() calculates it, on any number of threads."""

import csv
import io
import itertools
import math
import os
import subprocess
from pathlib import Path

import numpy as np
import pytest

import rollcoater

REPO = Path(__file__).resolve().parents[2]

NAMES = ["R1", "R2", "U1", "U2", "H0", "X2", "Mu"]
DEFAULT = dict(R1=10.0, R2=5.0, U1=50.0, U2=-10.0, H0=0.25, X2=-4.0, Mu=0.05)
COLUMNS = NAMES + ["status", "message", "trials", "N", "X1", "H1", "Qr", "Hr", "Q", "Pmax", "xPmax",
                   "Pmin", "xPmin", "F", "Tau1max", "Tau2max"]
NUMBERS = COLUMNS[11:]
STATUS = {
    rollcoater.InputError: "input",
    rollcoater.SplitNotFound: "split-not-found",
    rollcoater.RangeTooLong: "range-too-long",
    rollcoater.FloatError: "float-error",
}

# Complete cases and every kind of failure in one product.
MIXED = dict(U2=[-10.0, 0.0, -50.0, -20.0], X2=[-4.0, -6.0, -0.001, -2.5], Mu=[0.05, 0.2])


def rows(table):
    n = len(table["R1"])
    return [{k: table[k][i] for k in table} for i in range(n)]


def same_table(a, b):
    assert list(a) == list(b)
    for k in a:
        if a[k].dtype.kind == "f":
            assert np.array_equal(a[k], b[k], equal_nan=True), k
        else:
            assert np.array_equal(a[k], b[k]), k


def test_cases_in_order_with_mu_fastest():
    t = rollcoater.sweep(Mu=[0.1, 0.2], U2=[-1.0, -2.0, -3.0], R1=[10.0, 11.0], X2=-3.0)
    assert list(t) == COLUMNS
    values = dict(DEFAULT, Mu=[0.1, 0.2], U2=[-1.0, -2.0, -3.0], R1=[10.0, 11.0], X2=-3.0)
    lists = [v if isinstance(v, list) else [v] for v in (values[n] for n in NAMES)]
    expected = list(itertools.product(*lists))
    assert len(t["R1"]) == len(expected) == 12
    got = list(zip(*(t[n].tolist() for n in NAMES)))
    assert got == expected


def test_every_row_is_what_solve_gives():
    t = rollcoater.sweep(threads=2, **MIXED)
    seen = set()
    for row in rows(t):
        case = {n: float(row[n]) for n in NAMES}
        try:
            s = rollcoater.solve(**case)
        except (rollcoater.InputError, rollcoater.CalculationError) as e:
            seen.add(STATUS[type(e)])
            assert (row["status"], row["message"]) == (STATUS[type(e)], str(e))
            assert row["N"] == -1
            assert all(math.isnan(row[n]) for n in NUMBERS), case
            continue
        seen.add("ok")
        assert (row["status"], row["message"]) == ("ok", "")
        assert (row["trials"], row["N"]) == (s.trials, s.N)
        for n in NUMBERS:
            assert row[n] == getattr(s, n), (n, case)
    assert seen == {"ok", "input", "float-error", "split-not-found"}

    t = rollcoater.sweep(R1=100.0, R2=100.0, X2=[-65.0, -4.0])
    assert t["status"].tolist() == ["range-too-long", "ok"]
    assert t["message"][0] == "Calculation range is too long!"


def test_same_rows_on_any_number_of_threads():
    one = rollcoater.sweep(threads=1, **MIXED)
    for threads in (2, 3, 40, None):
        same_table(one, rollcoater.sweep(threads=threads, **MIXED))


@pytest.mark.parametrize("m", [1, 2, 5, 32, 33, 100])
def test_parts_joined_in_order_are_the_whole_sweep(m):
    whole = rollcoater.sweep(**MIXED)  # 32 cases
    parts = [rollcoater.sweep(part=(k, m), threads=2, **MIXED) for k in range(1, m + 1)]
    sizes = [len(p["R1"]) for p in parts]
    assert max(sizes) - min(sizes) <= 1
    same_table(whole, {c: np.concatenate([p[c] for p in parts]) for c in whole})


@pytest.mark.parametrize("part, error", [
    ((0, 3), ValueError), ((4, 3), ValueError), ((1, 0), ValueError), ((-1, 3), ValueError),
    ((1, 2 ** 64), ValueError), ((1,), TypeError), ((1, 2, 3), TypeError), ((1.0, 2), TypeError),
    ("1/2", TypeError), (3, TypeError),
])
def test_parts_it_refuses(part, error):
    with pytest.raises(error, match="part"):
        rollcoater.sweep(part=part, U2=[-5.0, -10.0])


def test_column_types():
    t = rollcoater.sweep(U2=[-10.0, 1.0])
    for k in NAMES + NUMBERS:
        assert t[k].dtype == np.float64, k
    for k in ("trials", "N"):
        assert t[k].dtype == np.int64, k
    assert t["status"].dtype.kind == "U"
    # Messages: an object array of str, one str shared by the rows that carry the same message.
    assert t["message"].dtype == object
    assert t["status"].tolist() == ["ok", "input"]
    t = rollcoater.sweep(U2=[1.0, -10.0, 2.0, 3.0])
    assert all(type(m) is str for m in t["message"])
    assert t["message"][0] is t["message"][2] is t["message"][3]


def test_no_arguments_is_the_default_case():
    t = rollcoater.sweep()
    s = rollcoater.solve()
    assert [t[n].tolist() for n in NAMES] == [[v] for v in DEFAULT.values()]
    assert (t["X1"][0], t["Hr"][0], t["N"][0]) == (s.X1, s.Hr, s.N)


@pytest.mark.parametrize("values, expected", [
    (-5, [-5.0]),
    (np.float32(-5.5), [-5.5]),
    ((-1, -2.5), [-1.0, -2.5]),
    (range(-3, 0), [-3.0, -2.0, -1.0]),
    ((x / 2 for x in (-2, -4)), [-1.0, -2.0]),
    (np.array([-1, -2], dtype=np.int16), [-1.0, -2.0]),
    (np.array(-7.0), [-7.0]),
    (np.linspace(-1.0, -2.0, 3), [-1.0, -1.5, -2.0]),
    (np.float64(-3.0), [-3.0]),
    (iter([-1, -2.5]), [-1.0, -2.5]),
    (map(float, ["-1", "-2"]), [-1.0, -2.0]),
    (np.arange(-3, 0), [-3.0, -2.0, -1.0]),
    (True, [1.0]),
    (np.array([-1, -2.5], dtype=object), [-1.0, -2.5]),
])
def test_forms_of_values(values, expected):
    assert rollcoater.sweep(U2=values)["U2"].tolist() == expected


def test_pandas_series_and_index():
    pd = pytest.importorskip("pandas")
    for values in (pd.Series([-10.0, -12.0]), pd.Index([-10.0, -12.0]), pd.Series([-10, -12], index=[7, 3]),
                   pd.Series([-10, -12.0], dtype=object)):
        t = rollcoater.sweep(U2=values)
        assert t["U2"].tolist() == [-10.0, -12.0]
        assert t["Hr"].tolist() == [rollcoater.solve(U2=-10.0).Hr, rollcoater.solve(U2=-12.0).Hr]
    with pytest.raises(TypeError, match=r"^sweep\(\) argument U2 must be a number or an array-like of numbers, not Series$"):
        rollcoater.sweep(U2=pd.Series(["a"]))
    with pytest.raises(TypeError, match=r"not Series$"):
        rollcoater.sweep(U2=pd.Series([-10.0, "a"]))


def test_as_frame():
    pd = pytest.importorskip("pandas")
    t = rollcoater.sweep(**MIXED)
    f = rollcoater.sweep(as_frame=True, **MIXED)
    assert isinstance(f, pd.DataFrame) and list(f.columns) == COLUMNS
    for k in COLUMNS:
        assert np.array_equal(f[k].to_numpy(), t[k], equal_nan=t[k].dtype.kind == "f"), k


@pytest.mark.parametrize("kwargs, error", [
    (dict(U2="-10"), TypeError),
    (dict(U2=[-10.0, "-5"]), TypeError),
    (dict(U2=[-10.0, None]), TypeError),
    (dict(U2=np.array(["-1"])), TypeError),
    (dict(U2=b"-1"), TypeError),
    (dict(R9=[1.0]), TypeError),
    (dict(threads="2"), TypeError),
    (dict(threads=1.5), TypeError),
    (dict(U2=[]), ValueError),
    (dict(U2=np.zeros((2, 2))), ValueError),
    (dict(threads=0), ValueError),
    (dict(threads=-1), ValueError),
    (dict(R1=np.ones(10_000), R2=np.ones(10_000), U1=np.ones(10)), ValueError),  # too many cases
])
def test_arguments_it_refuses(kwargs, error):
    with pytest.raises(error):
        rollcoater.sweep(**kwargs)
    with pytest.raises(TypeError):
        rollcoater.sweep([-1.0])


def test_same_table_as_the_sweep_tool(tmp_path):
    exe = os.environ.get("ROLLCOATER_SWEEP", str(REPO / "build" / "bin" / "rollcoater-sweep"))
    if not os.access(exe, os.X_OK):
        pytest.skip("rollcoater-sweep is not built")
    args = ["U2=-10,0,-50,-20", "X2=-4,-6,-0.001,-2.5", "Mu=0.05,0.2"]
    p = subprocess.run([exe, *args, "--quiet", "-j", "2"], capture_output=True, text=True, check=True)
    lines = list(csv.reader(io.StringIO(p.stdout)))
    assert lines[0] == COLUMNS
    t = rollcoater.sweep(**MIXED)
    assert len(lines) - 1 == len(t["R1"])
    for fields, row in zip(lines[1:], rows(t)):
        for name, text in zip(COLUMNS, fields):
            value = row[name]
            if name in ("status", "message"):
                assert text == value, name
            elif text == "":
                # Missing numbers are NaN, N is -1; trials still counts a failed search's marches.
                if name != "trials":
                    assert value == -1 if name == "N" else math.isnan(value), name
            else:
                assert float(text) == value, name


def test_ctrl_c_stops_a_long_sweep(interrupted):
    # About two minutes of cases on two threads; Ctrl+C must end it at once.
    # Everything is imported and built before the signal can come.
    script = (
        "import numpy, rollcoater\n"
        "X2 = [-40.0 + i * 1e-6 for i in range(100000)]\n"
        "rollcoater.sweep(X2=-4.0)\n"
        "print('started', flush=True)\n"
        "rollcoater.sweep(R1=50.0, R2=50.0, X2=X2, threads=2)\n"
    )
    assert interrupted(script, "started", delay=0.5) == 5


def test_a_varied_or_targeted_input_is_always_a_column():
    # The rule of rollcoater-sweep: n only when given values or varied by a target solve.
    found = rollcoater.sweep(target=("Hr", 0.125), vary=("n", 0.5, 1.5))
    assert list(found["status"]) == ["ok"]
    assert 1.0 < found["n"][0] < 1.2
    assert found["Hr"][0] == rollcoater.solve(n=found["n"][0]).Hr
    assert "n" not in rollcoater.sweep(target=("Hr", 0.125), vary=("U2", -40.0, -1.0))
    assert "n" in rollcoater.sweep(n=[1.0]) and "n" in rollcoater.solve_many(n=[0.6, 1.0])
    assert "n" not in rollcoater.solve_many(U2=[-10.0, -20.0])
