"""Tolerance studies: monte_carlo's numbers fixed by (samples, seed) wherever
they run, its spread against the linear estimate, summaries exact and
streamed, and sensitivities only where the results are smooth."""

import csv
import io
import math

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
    s = rollcoater.summarize(table)
    ok = table["status"] == "ok"
    assert s.samples == 118 and s.resolution == 0
    for q in tolerance.QUANTITIES:
        x = table[q][ok]
        st = s.stats[q]
        assert st["n"] == len(x)
        assert st["mean"] == np.mean(x) and st["sd"] == np.std(x, ddof=1)
        assert list(st["quantiles"].values()) == list(np.quantile(x, tolerance.PROBABILITIES))
    by_status = s.failed_by_status()
    assert s.failed == pytest.approx(1 - ok.mean())
    for status in set(table["status"]) - {"ok"}:
        assert by_status[status] == pytest.approx(np.mean(table["status"] == status))
    assert "float-error" in by_status


def test_streamed_summary_agrees_with_the_table_within_its_resolution(small_chunks):
    n = 7 * tolerance.CHUNK_SIZE + 17
    spread = dict(U2=(-10.0, 2.0), X2=(-4.5, 0.5))  # some beyond roll 2's radius fail
    table = rollcoater.monte_carlo(n, seed=3, **spread)
    exact = rollcoater.summarize(table)
    streamed = rollcoater.monte_carlo(n, seed=3, summary_only=True, **spread)
    assert streamed.samples == n and streamed.resolution == tolerance.RESOLUTION
    assert streamed.failures == exact.failures and 0 < streamed.failed < 1
    for q in tolerance.QUANTITIES:
        a, b = streamed.stats[q], exact.stats[q]
        assert a["n"] == b["n"]
        assert a["mean"] == pytest.approx(b["mean"], rel=1e-12)
        assert a["sd"] == pytest.approx(b["sd"], rel=1e-9)
        x = np.sort(table[q][np.isfinite(table[q])])
        for p in tolerance.PROBABILITIES:
            # The middle of the bin that holds the order statistic of rank floor(p (n - 1)).
            assert a["quantiles"][p] == pytest.approx(x[math.floor(p * (len(x) - 1))],
                                                      rel=tolerance.RESOLUTION / 2 * 1.001)


def test_summary_csv_uses_the_sweeps_column_names():
    table = rollcoater.sweep(U2=[-10.0, 0.0, -20.0], X2=[-4.0, -6.0])
    rows = list(csv.reader(io.StringIO(rollcoater.summarize(table).to_csv())))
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
    d = rollcoater.sensitivity("Hr", R1=12.0)
    assert set(d) == {"U1", "U2", "Mu"}
    s = rollcoater.solve(R1=12.0, U2=-10.0 + 1e-3)
    t = rollcoater.solve(R1=12.0, U2=-10.0 - 1e-3)
    assert d["U2"] == pytest.approx((s.Hr - t.Hr) / 2e-3, rel=1e-3)
    assert d["Mu"] == pytest.approx(0.0, abs=1e-9)  # the flow of a Newtonian liquid does not depend on it
    pmax = rollcoater.sensitivity("Pmax", wrt="Mu")["Mu"]
    assert pmax == pytest.approx(rollcoater.solve().Pmax / 0.05, rel=1e-6)  # the pressure grows with Mu


def test_sensitivity_of_a_power_law_liquid_only_to_its_consistency():
    # K scales every pressure and leaves X1 and H1 as they are.
    d = rollcoater.sensitivity("Pmax", n=0.6)
    assert set(d) == {"Mu"}
    assert d["Mu"] == pytest.approx(rollcoater.solve(n=0.6).Pmax / 0.05, rel=1e-6)
    assert rollcoater.sensitivity("H1", wrt="Mu", n=0.6)["Mu"] == pytest.approx(0.0, abs=1e-9)


@pytest.mark.parametrize("name, n, why", [
    ("R1", 1.0, ""), ("R2", 0.6, ""), ("H0", 1.0, ""), ("X2", 1.0, ""),
    ("n", 1.0, "X1 and H1 depend"), ("n", 0.6, "X1 and H1 depend"),
    ("U1", 0.6, "power-law liquid .* speed ratio U2/U1"), ("U2", 1.8, "power-law liquid .* speed ratio U2/U1"),
])
def test_sensitivity_refuses_inputs_where_the_results_move_in_steps(name, n, why):
    with pytest.raises(ValueError, match=f"H1 is not a smooth function of {name}.*{why}.*steps of about 1e-5 cm"):
        rollcoater.sensitivity("H1", wrt=["Mu", name], n=n)
    with pytest.raises(ValueError):
        rollcoater.sensitivity("nothing", wrt="Mu")


class _Short:
    """A frozen distribution that draws one sample fewer than asked for."""

    def rvs(self, size, random_state):
        return random_state.normal(-10.0, 0.1, size - 1)


@pytest.mark.parametrize("kwargs, error, match", [
    (dict(samples=10, seed=None), TypeError, r"monte_carlo\(\) argument seed must be an int \(0 or more\), not NoneType"),
    (dict(samples=10, seed=-1), ValueError, r"argument seed must be an int \(0 or more\), not -1"),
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
