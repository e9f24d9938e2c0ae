"""Tolerance studies: monte_carlo's numbers fixed by (samples, seed) wherever
they run, its spread against the linear estimate, summaries exact and
streamed, and sensitivities with a step fitted to where the results move in stairs."""

import csv
import io
import math
import pickle

import numpy as np
import pytest

import rollcoater
from rollcoater import tolerance


def same_table(a, b):
    assert list(a) == list(b)
    for k in a:
        x, y = np.asarray(a[k]), np.asarray(b[k])
        if x.dtype.kind == "f":
            assert np.array_equal(x.view(np.uint64), y.view(np.uint64)), k
        else:
            assert np.array_equal(x, y), k


class Uniform:
    """A frozen distribution as SciPy's: rvs(size=, random_state=)."""

    def __init__(self, lo, hi):
        self.lo, self.hi = lo, hi

    def rvs(self, size, random_state):
        return random_state.uniform(self.lo, self.hi, size)


SPREAD = dict(U2=(-10.0, 0.5), X2=Uniform(-4.2, -3.8), H0=0.25)
TAILS = (0.001, 0.01, 0.5, 0.99, 0.999)


@pytest.fixture
def small_chunks(monkeypatch):
    """Chunks of 500 samples, so that a few thousand make several."""
    monkeypatch.setattr(tolerance, "CHUNK_SIZE", 500)


def test_the_numbers_are_fixed_by_samples_and_seed(small_chunks):
    n = tolerance.CHUNK_SIZE + 300  # two chunks, the second short
    a = rollcoater.monte_carlo(n, seed=7, **SPREAD)
    same_table(a, rollcoater.monte_carlo(n, seed=7, **SPREAD))
    assert len(a["Hr"]) == n
    assert (a["H0"] == 0.25).all() and a["R1"][0] == 10.0
    # In chunk i, input j draws with child j of child i of SeedSequence(seed).
    inputs = np.random.SeedSequence(7).spawn(2)[1].spawn(7)
    assert np.array_equal(a["U2"][tolerance.CHUNK_SIZE:], np.random.default_rng(inputs[3]).normal(-10.0, 0.5, 300))
    assert np.array_equal(a["X2"][tolerance.CHUNK_SIZE:], np.random.default_rng(inputs[5]).uniform(-4.2, -3.8, 300))
    # Fewer samples: the same first samples; a spread more: the same numbers for the others.
    same_table({k: v[:300] for k, v in a.items()}, rollcoater.monte_carlo(300, seed=7, **SPREAD))
    more = rollcoater.monte_carlo(300, seed=7, Mu=(0.05, 0.001), n=(0.6, 0.01), **SPREAD)
    assert np.array_equal(more["U2"], a["U2"][:300]) and np.array_equal(more["X2"], a["X2"][:300])
    n_child = np.random.SeedSequence(7).spawn(1)[0].spawn(8)[7]  # n is the eighth input
    assert np.array_equal(more["n"], np.random.default_rng(n_child).normal(0.6, 0.01, 300))
    assert not np.array_equal(a["U2"], rollcoater.monte_carlo(n, seed=8, **SPREAD)["U2"])


def test_spread_of_hr_is_the_linear_estimate_for_a_small_spread():
    sd = 0.05
    table = rollcoater.monte_carlo(4000, seed=1, U2=(-10.0, sd))
    assert (table["status"] == "ok").all()
    slope = rollcoater.sensitivity("Hr", U2=-10.0)["U2"]
    measured = rollcoater.summarize(table).stats["Hr"]["sd"]
    assert measured == pytest.approx(abs(slope) * sd, rel=0.10)


def test_summary_of_a_table_is_exact():
    table = rollcoater.sweep(U2=np.linspace(-2.0, -60.0, 59), X2=[-4.0, -6.0])
    s = rollcoater.summarize(table, quantiles=TAILS)
    ok = table["status"] == "ok"
    assert s.samples == 118 and s.resolution == 0
    for q in tolerance.QUANTITIES:
        x = table[q][ok]
        st = s.stats[q]
        assert st["n"] == len(x)
        assert st["mean"] == np.mean(x) and st["sd"] == np.std(x, ddof=1)
        assert list(st["quantiles"].values()) == list(np.quantile(x, TAILS))
    by_status = s.failed_by_status()
    assert s.failed == pytest.approx(1 - ok.mean())
    for status in set(table["status"]) - {"ok"}:
        assert by_status[status] == pytest.approx(np.mean(table["status"] == status))
    assert "float-error" in by_status


def test_streamed_summary_agrees_with_the_table_within_its_resolution(small_chunks):
    n = 7 * tolerance.CHUNK_SIZE + 17
    spread = dict(U2=(-10.0, 2.0), X2=(-4.5, 0.5))  # some beyond roll 2's radius fail
    table = rollcoater.monte_carlo(n, seed=3, **spread)
    quantities = ("Hr", "Qr", "Pmax", "F", "X1", "trials")
    exact = rollcoater.summarize(table, quantities, TAILS)
    streamed = rollcoater.monte_carlo(n, seed=3, summary_only=True, quantities=quantities, quantiles=TAILS, **spread)
    assert streamed.samples == n and streamed.resolution == tolerance.RESOLUTION
    assert streamed.failures == exact.failures and 0 < streamed.failed < 1
    assert streamed.entropy == table.entropy == 3 and streamed.quantities == quantities
    for q in quantities:
        a, b = streamed.stats[q], exact.stats[q]
        assert a["n"] == b["n"]
        assert a["mean"] == pytest.approx(b["mean"], rel=1e-12)
        assert a["sd"] == pytest.approx(b["sd"], rel=1e-9)
        x = np.sort(table[q][table["status"] == "ok"])
        for p in TAILS:
            # The middle of the bin that holds the order statistic of rank floor(p (n - 1)).
            assert a["quantiles"][p] == pytest.approx(x[math.floor(p * (len(x) - 1))],
                                                      rel=tolerance.RESOLUTION / 2 * 1.001)


def test_summary_csv_uses_the_sweeps_column_names():
    table = rollcoater.sweep(U2=[-10.0, 0.0, -20.0], X2=[-4.0, -6.0])
    rows = list(csv.reader(io.StringIO(rollcoater.summarize(table, quantiles=TAILS).to_csv())))
    assert rows[0] == ["statistic", "Hr", "Qr", "Pmax", "F"]
    assert [r[0] for r in rows[1:12]] == ["samples", "n", "mean", "sd", "q0.1%", "q1%", "q50%", "q99%",
                                          "q99.9%", "resolution", "failed"]
    hr = [float(r[1]) for r in rows[1:]]
    ok = table["Hr"][table["status"] == "ok"]
    assert hr[:4] == [6, len(ok), np.mean(ok), np.std(ok, ddof=1)]
    reasons = {r[0]: float(r[1]) for r in rows[12:]}
    assert table["status"][1] == "float-error"  # X2 = -6 beyond roll 2, for U2 -10 and -20
    assert reasons == {"failed float-error: " + table["message"][1]: 2 / 6,
                       "failed input: Improper input value !": 2 / 6}


@pytest.mark.parametrize("kwargs, error", [
    (dict(samples=0), ValueError),
    (dict(samples=1.5), TypeError),
    (dict(samples=10, seed=-1), ValueError),
    (dict(samples=10, U2=(-10.0,)), ValueError),
    (dict(samples=10, U2=(-10.0, -1.0)), ValueError),
    (dict(samples=10, U2="-10"), TypeError),
    (dict(samples=10, R9=1.0), TypeError),
    (dict(samples=10 ** 12), MemoryError),
])
def test_arguments_it_refuses(kwargs, error):
    with pytest.raises(error):
        rollcoater.monte_carlo(**kwargs)


def test_too_big_a_table_points_to_summary_only(small_chunks):
    with pytest.raises(MemoryError, match="summary_only=True"):
        rollcoater.monte_carlo(1000, max_bytes=1000, U2=(-10.0, 0.1))
    assert rollcoater.monte_carlo(1000, max_bytes=1000, summary_only=True, U2=(-10.0, 0.1)).samples == 1000


def test_sensitivities_by_central_differences_where_smooth():
    d = rollcoater.sensitivity("Hr", wrt=["U1", "U2", "Mu"], R1=12.0)
    assert set(d) == {"U1", "U2", "Mu"} and d.note == ""
    assert d.steps == dict.fromkeys(d, tolerance.SMOOTH_STEP)
    s = rollcoater.solve(R1=12.0, U2=-10.0 + 1e-3)
    t = rollcoater.solve(R1=12.0, U2=-10.0 - 1e-3)
    assert d["U2"] == pytest.approx((s.Hr - t.Hr) / 2e-3, rel=1e-3)
    assert d["Mu"] == pytest.approx(0.0, abs=1e-9)  # the flow of a Newtonian liquid does not depend on it
    pmax = rollcoater.sensitivity("Pmax", wrt="Mu")["Mu"]
    assert pmax == pytest.approx(rollcoater.solve().Pmax / 0.05, rel=1e-6)  # the pressure grows with Mu


def test_sensitivity_of_a_power_law_liquid_to_its_consistency():
    # K scales every pressure and leaves X1 and H1 as they are.
    d = rollcoater.sensitivity("Pmax", "Mu", n=0.6)
    assert d["Mu"] == pytest.approx(rollcoater.solve(n=0.6).Pmax / 0.05, rel=1e-6)
    assert rollcoater.sensitivity("H1", wrt="Mu", n=0.6)["Mu"] == pytest.approx(0.0, abs=1e-9)


def test_every_input_by_default_with_a_step_of_one_percent_over_the_stairs():
    d = rollcoater.sensitivity("Hr")
    assert list(d) == ["R1", "R2", "U1", "U2", "H0", "X2", "Mu", "n"] and d.note == ""
    assert d.steps == {n: tolerance.SMOOTH_STEP if n in ("U1", "U2", "Mu") else tolerance.STAIR_STEP for n in d}
    # Hr is about half the gap: the slope over many stairs of H1.
    assert d["H0"] == pytest.approx(0.4999, abs=2e-4)
    assert rollcoater.sensitivity("Hr", "H0", step=1e-2) == {"H0": d["H0"]}
    power_law = rollcoater.sensitivity("H1", ["U1", "Mu"], n=0.6)
    assert power_law.steps == {"U1": tolerance.STAIR_STEP, "Mu": tolerance.SMOOTH_STEP}


@pytest.mark.parametrize("name, n", [("R1", 1.0), ("R2", 0.6), ("H0", 1.0), ("X2", 1.0), ("n", 1.0), ("n", 0.6),
                                     ("U1", 0.6), ("U2", 1.8)])
def test_a_small_step_where_the_results_move_in_stairs_answers_with_a_note(name, n, ):
    d = rollcoater.sensitivity("H1", wrt=["Mu", name], n=n, step=1e-4)
    assert set(d) == {"Mu", name} and all(math.isfinite(v) for v in d.values())
    assert d.note.startswith(f"H1 moves in stairs in {name}:") and "measured a stair rather than a slope" in d.note
    again = pickle.loads(pickle.dumps(d))
    assert again == d and again.note == d.note and again.steps == d.steps
    assert rollcoater.sensitivity("H1", wrt=["Mu", name], n=n, step=1e-3).note == ""
    assert rollcoater.sensitivity("H1", wrt="Mu", n=n, step=1e-5).note == ""


@pytest.mark.parametrize("kwargs, error, match", [
    (dict(quantity="nothing", wrt="Mu"), ValueError, "quantity must name a result"),
    (dict(quantity="Hr", step=0.0), ValueError, "step must be a relative step between 0 and 1, not 0.0"),
    (dict(quantity="Hr", step=1.5), ValueError, "not 1.5"),
    (dict(quantity="Hr", step="1e-2"), TypeError, r"sensitivity\(\) argument step must be a number, not str"),
])
def test_sensitivity_arguments_it_refuses(kwargs, error, match):
    with pytest.raises(error, match=match):
        rollcoater.sensitivity(**kwargs)


class _Short:
    """A frozen distribution that draws one sample fewer than asked for."""

    def rvs(self, size, random_state):
        return random_state.normal(-10.0, 0.1, size - 1)


@pytest.mark.parametrize("kwargs, error, match", [
    (dict(samples=10, seed="7"), TypeError, r"monte_carlo\(\) argument seed must be None, an int \(0 or more\), a "
                                          r"numpy.random.SeedSequence or a numpy.random.Generator, not str"),
    (dict(samples=10, seed=7.0), TypeError, r"argument seed must be None, an int .*, not float"),
    (dict(samples=10, seed=-1), ValueError, r"argument seed must be an int \(0 or more\), not -1"),
    (dict(samples=10, seed=[1, -1]), ValueError, r"monte_carlo\(\) argument seed: "),
    (dict(samples=10, seed=[]), ValueError, r"argument seed must hold from 1 to 1000 ints"),
    (dict(samples=10, client=1), TypeError, r"monte_carlo\(\) argument client must be a distributed.Client or None, not int"),
    (dict(samples=10, U2=_Short()), ValueError, r"argument U2: the distribution's rvs\(size=10\) returned 9 values .*expected 10"),
    (dict(samples=10, U2=10**400), OverflowError, r"monte_carlo\(\) argument U2 is too large for a float"),
    (dict(samples=10, U2=(-10.0, 1j)), TypeError, r"argument U2 must be a number"),
])
def test_messages_say_what_was_expected(kwargs, error, match):
    with pytest.raises(error, match=match):
        rollcoater.monte_carlo(**kwargs)


@pytest.mark.parametrize("table, error, match", [
    ({}, ValueError, r"summarize\(\) argument table must be a table of runs .*; it has no status, message, Hr"),
    ({"status": ["ok"], "message": [""], "Hr": [0.1], "Qr": [1.0], "Pmax": [1.0]}, ValueError, "it has no F"),
    ({"status": ["ok"], "message": [""], "Hr": [0.1, 0.2], "Qr": [1.0], "Pmax": [1.0], "F": [1.0]}, ValueError,
     "status has 1 rows, Hr 2"),
    ([1, 2], TypeError, r"summarize\(\) argument table must be a table of runs .*, not list"),
])
def test_summarize_of_a_wrong_table_says_what_a_table_is(table, error, match):
    with pytest.raises(error, match=match):
        rollcoater.summarize(table)
    with pytest.raises(TypeError, match="not Summary"):
        rollcoater.summarize(rollcoater.summarize(rollcoater.sweep(U2=[-10.0])))


def test_sensitivity_takes_any_iterable_of_names():
    expected = rollcoater.sensitivity("Hr", wrt=("U1", "Mu"))
    assert rollcoater.sensitivity("Hr", wrt=(n for n in ("U1", "Mu"))) == expected
    assert rollcoater.sensitivity("Hr", wrt=iter(["U1", "Mu"])) == expected
    with pytest.raises(TypeError, match=r"sensitivity\(\) argument wrt must be an input's name"):
        rollcoater.sensitivity("Hr", wrt=3)


def test_sensitivity_refuses_a_step_lost_in_rounding():
    with pytest.raises(ValueError, match=r"cannot differentiate in U2 at U2=-5e-324: the step 0.0"):
        rollcoater.sensitivity("Hr", wrt="U2", U2=-5e-324, U1=1.0)


def test_a_rule_broken_at_a_shifted_point_names_the_point_and_the_shift():
    # U1 = |U2| (1 + 1e-5): the lower point U1 (1 - 1e-4) breaks U1 > |U2|.
    u1 = 10.0 * (1 + 1e-5)
    with pytest.raises(rollcoater.InputError, match=rf"sensitivity\(\) moved U1 from {u1!r} to .* and the case "
                                                    r"there failed: U1 should be larger than \|U2\| !") as e:
        rollcoater.sensitivity("Hr", wrt="U1", U1=u1)
    assert e.value.inputs == ("U1", "U2")


def test_seeds_as_numpy_takes_them():
    a = rollcoater.monte_carlo(50, seed=7, U2=[-10.0, 0.5])  # a list as the pair
    assert a.entropy == 7
    same_table(a, rollcoater.monte_carlo(50, seed=np.int64(7), U2=(np.float32(-10.0), np.array(0.5))))
    same_table(a, rollcoater.monte_carlo(50, seed=np.random.SeedSequence(7), U2=(-10.0, 0.5)))
    # None: fresh entropy each time, kept so that the study can be repeated.
    b, c = (rollcoater.monte_carlo(50, U2=(-10.0, 0.5)) for _ in range(2))
    assert b.entropy != c.entropy and not np.array_equal(b["U2"], c["U2"])
    same_table(b, rollcoater.monte_carlo(50, seed=b.entropy, U2=(-10.0, 0.5)))
    # A Generator: 128 bits drawn from it make the seed.
    g = rollcoater.monte_carlo(50, seed=np.random.default_rng(1), U2=(-10.0, 0.5))
    assert g.entropy == int.from_bytes(np.random.default_rng(1).bytes(16), "little")
    same_table(g, rollcoater.monte_carlo(50, seed=np.random.default_rng(1), U2=(-10.0, 0.5)))
    # A spawned SeedSequence draws from its own children.
    child = np.random.SeedSequence(7).spawn(3)[2]
    d = rollcoater.monte_carlo(50, seed=child, U2=(-10.0, 0.5))
    expected = np.random.default_rng(child.spawn(1)[0].spawn(4)[3]).normal(-10.0, 0.5, 50)
    assert np.array_equal(d["U2"], expected) and d.entropy == 7
    # A sequence of ints, as SeedSequence takes it: what a spawned child's entropy repeats.
    seq = rollcoater.monte_carlo(50, seed=[7, 8], U2=(-10.0, 0.5))
    assert seq.entropy == (7, 8)
    same_table(seq, rollcoater.monte_carlo(50, seed=np.random.SeedSequence([7, 8]), U2=(-10.0, 0.5)))
    # The table pickles with its entropy and is still a dict.
    again = pickle.loads(pickle.dumps(b))
    assert isinstance(again, dict) and again.entropy == b.entropy
    same_table(again, b)


def test_a_frame_keeps_the_entropy_in_its_attrs():
    pd = pytest.importorskip("pandas")
    table = rollcoater.monte_carlo(30, seed=5, U2=(-10.0, 0.5))
    frame = rollcoater.monte_carlo(30, seed=5, U2=(-10.0, 0.5), as_frame=True)
    assert isinstance(frame, pd.DataFrame) and frame.attrs == {"entropy": 5}
    assert list(frame.columns) == list(table) and "entropy" not in frame.columns
    same_table({k: frame[k].to_numpy() for k in frame.columns}, table)
    assert rollcoater.summarize(frame).entropy == 5 == rollcoater.summarize(table).entropy


@pytest.mark.parametrize("kwargs, match", [
    (dict(as_frame=True, summary_only=True), "as_frame does not apply"),
    (dict(quantities="Hr"), "quantities and quantiles only with summary_only=True"),
])
def test_options_of_the_other_kind_of_result(kwargs, match):
    with pytest.raises(TypeError, match=match):
        rollcoater.monte_carlo(10, seed=1, **kwargs)


def test_summary_of_any_quantity_at_any_probabilities():
    table = rollcoater.sweep(U2=np.linspace(-2.0, -60.0, 30), X2=[-4.0, -6.0])
    ok = table["status"] == "ok"
    s = rollcoater.summarize(table, "Tau1max", 0.25)
    assert s.quantities == ("Tau1max",) and s.probabilities == (0.25,)
    assert s.stats["Tau1max"]["quantiles"] == {0.25: np.quantile(table["Tau1max"][ok], 0.25)}
    default = rollcoater.summarize(table)
    assert default.quantities == tolerance.QUANTITIES and default.probabilities == (0.05, 0.5, 0.95)
    # A count is summarized over the complete rows only (a failed row's N is -1).
    n = rollcoater.summarize(table, ["N"]).stats["N"]
    assert n["n"] == ok.sum() and n["mean"] == np.mean(table["N"][ok])


@pytest.mark.parametrize("kwargs, error, match", [
    (dict(quantities="Hx"), ValueError, r"quantities must name results among trials, N, .*, not 'Hx'"),
    (dict(quantities=[]), ValueError, "at least one result"),
    (dict(quantities=3), TypeError, "argument quantities must be a result's name"),
    (dict(quantiles=1.5), ValueError, "probabilities from 0 to 1, not 1.5"),
    (dict(quantiles=[0.5, "x"]), TypeError, "argument quantiles must be a number"),
    (dict(quantiles="0.5"), TypeError, "argument quantiles must be a probability or an iterable"),
    (dict(quantiles=iter(lambda: 0.5, None)), ValueError, "more than 1000 probabilities"),
])
def test_summary_arguments_it_refuses(kwargs, error, match):
    table = rollcoater.sweep(U2=[-10.0])
    with pytest.raises(error, match=match):
        rollcoater.summarize(table, **kwargs)


def test_summary_as_a_frame_and_in_a_notebook():
    pd = pytest.importorskip("pandas")
    table = rollcoater.sweep(U2=[-10.0, 0.0, -20.0], X2=[-4.0, -6.0])
    s = rollcoater.summarize(table, ["Hr", "F"])
    frame = s.to_frame()
    rows = list(csv.reader(io.StringIO(s.to_csv())))
    assert list(frame.columns) == ["Hr", "F"] and frame.index.name == "statistic"
    assert list(frame.index) == [r[0] for r in rows[1:]]
    assert frame.to_numpy().tolist() == [[float(v) for v in r[1:]] for r in rows[1:]]
    assert isinstance(frame, pd.DataFrame)
    html = s._repr_html_()
    assert "<table>" in html and ">Hr (cm)</th>" in html and ">F (N/m)</th>" in html
    hr = table["Hr"][table["status"] == "ok"]
    assert f">{rollcoater._text.engineering_text(float(np.mean(hr)))}<" in html
