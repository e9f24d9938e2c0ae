"""solve_many(): a list of cases, each row what solve() gives for it; sweep()'s
target mode and solve_for()'s tolerances."""

import math

import numpy as np
import pytest

import rollcoater

NAMES = ["R1", "R2", "U1", "U2", "H0", "X2", "Mu"]
NUMBERS = ["X1", "H1", "Qr", "Hr", "Q", "Pmax", "xPmax", "Pmin", "xPmin", "F", "Tau1max", "Tau2max"]
STATUS = {
    rollcoater.InputError: "input",
    rollcoater.SplitNotFound: "split-not-found",
    rollcoater.RangeTooLong: "range-too-long",
    rollcoater.FloatError: "float-error",
}

# Measured operating points: complete cases and every kind of failure, in no grid.
# The last two break the physical rules that rollcoater-cli does not have.
POINTS = dict(
    U2=[-10.0, 0.0, -20.0, -12.5, -50.0, -10.0, -10.0, -10.0, -10.0],
    X2=[-4.0, -4.0, -6.0, -2.5, -4.0, -0.001, -65.0, -4.0, -4.0],
    R1=[10.0, 10.0, 10.0, 12.0, 10.0, 10.0, 100.0, -10.0, 10.0],
    R2=[5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 100.0, 5.0, 5.0],
    H0=[0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, -0.25],
    Mu=0.2,
)


def check_row(t, i, case):
    try:
        s = rollcoater.solve(**case)
    except (rollcoater.InputError, rollcoater.CalculationError) as e:
        assert (t["status"][i], t["message"][i]) == (STATUS[type(e)], str(e))
        assert t["N"][i] == -1 and all(math.isnan(t[n][i]) for n in NUMBERS)
        return STATUS[type(e)]
    assert (t["status"][i], t["message"][i], t["trials"][i], t["N"][i]) == ("ok", "", s.trials, s.N)
    assert [t[n][i] for n in NUMBERS] == [getattr(s, n) for n in NUMBERS]
    return "ok"


@pytest.mark.parametrize("threads", [1, 2, 5])
def test_each_row_is_what_solve_gives(threads):
    t = rollcoater.solve_many(threads=threads, **POINTS)
    assert list(t) == list(rollcoater.sweep())
    seen = set()
    for i in range(9):
        case = {n: float(v[i]) if isinstance(v, list) else float(v) for n, v in POINTS.items()}
        assert [t[n][i] for n in case] == list(case.values())
        seen.add(check_row(t, i, case))
    assert seen == {"ok", "input", "float-error", "split-not-found", "range-too-long"}
    assert t["message"][7:].tolist() == ["R1 must be positive", "H0 must be positive"]


def test_broadcast_lengths_and_forms():
    pd = pytest.importorskip("pandas")
    t = rollcoater.solve_many(U2=pd.Series([-10.0, -11.0, -12.0]), X2=(x for x in (-4.0, -3.0, -2.0)), Mu=0.1)
    assert t["U2"].tolist() == [-10.0, -11.0, -12.0] and t["Mu"].tolist() == [0.1] * 3
    assert t["R1"].tolist() == [10.0] * 3  # not given: the default
    assert len(rollcoater.solve_many()["R1"]) == 1
    with pytest.raises(ValueError, match=r"same length or one value, not \(U2: 3, X2: 2\)"):
        rollcoater.solve_many(U2=[-10.0, -11.0, -12.0], X2=[-4.0, -3.0])
    with pytest.raises(ValueError, match="argument U2 holds no values"):
        rollcoater.solve_many(U2=[])
    f = rollcoater.solve_many(U2=[-10.0, 1.0], as_frame=True)
    assert isinstance(f, pd.DataFrame) and f["status"].tolist() == ["ok", "input"]


def test_same_table_as_sweep_on_a_grid():
    u2, x2 = np.meshgrid(np.linspace(-5, -30, 6), [-4.0, -6.0, -2.0], indexing="ij")
    many = rollcoater.solve_many(U2=u2.ravel(), X2=x2.ravel(), threads=2)
    grid = rollcoater.sweep(U2=np.linspace(-5, -30, 6), X2=[-4.0, -6.0, -2.0], threads=2)
    for k in grid:
        assert np.array_equal(many[k], grid[k], equal_nan=grid[k].dtype.kind == "f"), k


def test_sweep_target_mode_rows_are_solve_for():
    t = rollcoater.sweep(U1=[40.0, 50.0, 60.0], target=("Hr", 0.12), vary=("U2", -35.0, -1.0))
    for i, u1 in enumerate([40.0, 50.0, 60.0]):
        s = rollcoater.solve_for("Hr", 0.12, "U2", (-35.0, -1.0), U1=u1)
        assert (t["status"][i], t["U2"][i], t["Hr"][i]) == ("ok", s.U2, s.Hr)
    t = rollcoater.sweep(target=("Hr", 5.0), vary=("U2", -35.0, -1.0))
    assert t["status"][0] == "no-target" and math.isnan(t["U2"][0])
    with pytest.raises(TypeError, match="varied input 'U2'"):
        rollcoater.sweep(U2=-3.0, target=("Hr", 0.12), vary=("U2", -35.0, -1.0))
    with pytest.raises(TypeError, match="needs both target and vary"):
        rollcoater.sweep(target=("Hr", 0.12))


def test_solve_for_tolerances_and_runs():
    exact = rollcoater.solve_for("Hr", 0.12, "U2", (-20, -5))
    assert abs(exact.Hr - 0.12) <= 1e-10 * 0.12 and exact.runs > 2
    loose = rollcoater.solve_for("Hr", 0.12, "U2", (-20, -5), rtol=1e-3)
    assert abs(loose.Hr - 0.12) <= 1e-3 * 0.12 and loose.runs <= exact.runs
    coarse = rollcoater.solve_for("Hr", 0.12, "U2", (-20, -5), rtol=0, xtol=0.5)
    assert abs(coarse.U2 - exact.U2) <= 0.5 and coarse.runs < exact.runs
    assert rollcoater.solve().runs == 1
    for bad in (dict(rtol=-1.0), dict(xtol=math.inf), dict(rtol=math.nan)):
        with pytest.raises(ValueError, match="rtol and xtol"):
            rollcoater.solve_for("Hr", 0.12, "U2", (-20, -5), **bad)


def id_frame(pd):
    """Three cases under a shuffled index, with a case id and a note the table does not know."""
    return pd.DataFrame({"case": ["a", "b", "c"], "U2": [-10.0, -20.0, 1.0], "X2": [-4.0, -3.0, -4.0],
                         "note": pd.Categorical(["x", "y", "x"])}, index=[7, 3, 11])


def test_a_frame_in_gives_a_frame_out_with_its_index_and_other_columns():
    pd = pytest.importorskip("pandas")
    cases = id_frame(pd)
    out = rollcoater.solve_many(cases, Mu=0.1)
    assert list(out.index) == [7, 3, 11]
    # The other columns first and unchanged, then the table's columns.
    assert list(out.columns) == ["case", "note"] + list(rollcoater.solve_many(U2=[-10.0]))
    pd.testing.assert_series_equal(out["case"], cases["case"])
    pd.testing.assert_series_equal(out["note"], cases["note"])
    expected = pd.DataFrame(rollcoater.solve_many(U2=cases["U2"], X2=cases["X2"], Mu=0.1)).set_axis(cases.index)
    pd.testing.assert_frame_equal(out.drop(columns=["case", "note"]), expected, check_exact=True)
    assert list(out["status"]) == ["ok", "ok", "input"]
    # So a join attaches each case's numbers to that case.
    joined = cases[["case"]].join(out[["Hr"]])
    assert joined.loc[3, "Hr"] == rollcoater.solve(U2=-20.0, X2=-3.0, Mu=0.1).Hr
    # A frame without rows gives the columns without rows; n only when a column gives it.
    empty = rollcoater.solve_many(cases[:0])
    assert list(empty.columns) == list(out.columns) and len(empty) == 0
    with_n = rollcoater.solve_many(cases.assign(n=[0.6, 1.0, 1.4]))
    assert "n" in with_n.columns and list(with_n.index) == [7, 3, 11]


@pytest.mark.parametrize("call, error, match", [
    (lambda pd, f: rollcoater.solve_many(f.rename(columns={"U2": "u2"})), ValueError, "'u2' .* input 'U2'"),
    (lambda pd, f: rollcoater.solve_many(f.assign(h0=0.3)), ValueError, "'h0' .* input 'H0'"),
    (lambda pd, f: rollcoater.solve_many(f, U2=-5.0), TypeError, "'U2' both as a column"),
    (lambda pd, f: rollcoater.solve_many(f.assign(Hr=0.1)), ValueError, "column 'Hr', which the result has too"),
    (lambda pd, f: rollcoater.solve_many(f.assign(N=3)), ValueError, "column 'N', which the result has too"),
    (lambda pd, f: rollcoater.solve_many(f, as_frame=False), TypeError, "as_frame"),
    (lambda pd, f: rollcoater.solve_many(f, f), TypeError, "at most 1 positional"),
    (lambda pd, f: rollcoater.solve_many(f.to_dict()), TypeError, "frame must be a pandas DataFrame"),
    (lambda pd, f: rollcoater.solve_many(f.assign(U2=["a", "b", "c"])), TypeError, "argument U2"),
    (lambda pd, f: rollcoater.solve_many(pd.concat([f["U2"], f["U2"]], axis=1)), ValueError, "'U2' more than once"),
])
def test_frames_it_refuses(call, error, match):
    pd = pytest.importorskip("pandas")
    with pytest.raises(error, match=match):
        call(pd, id_frame(pd))


def test_the_columns_of_different_lengths_are_named_once():
    with pytest.raises(ValueError, match=r"solve_many\(\) columns must have the same length or one value, "
                                         r"not \(U2: 2, X2: 3\)"):
        rollcoater.solve_many(U2=[-1.0, -2.0], X2=[-1.0, -2.0, -3.0])
    with pytest.raises(ValueError, match=r"solve_many\(\) argument X2 holds no values"):
        rollcoater.solve_many(U2=[-1.0, -2.0], X2=[])
