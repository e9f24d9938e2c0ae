"""solve_for(): targets taken from known runs are found again; steps, empty and
failing brackets raise CalculationError with the message; arguments are checked."""

import ast
import math
import threading
from pathlib import Path

import numpy as np
import pytest

import rollcoater

DEFAULT = dict(R1=10.0, R2=5.0, U1=50.0, U2=-10.0, H0=0.25, X2=-4.0, Mu=0.05, n=1.0)
# H1 of this case is a step function of X2 near X2 = -3.3.
STEPPED = dict(R1=17.5, U2=-13.7)


def stub_literal(name):
    """The names a Literal alias of the stubs allows."""
    tree = ast.parse(Path(rollcoater.__file__).with_name("__init__.pyi").read_text())
    alias = next(n for n in tree.body if isinstance(n, ast.Assign) and n.targets[0].id == name)
    return [ast.literal_eval(e) for e in alias.value.slice.elts]


@pytest.mark.parametrize(
    "quantity, vary, used, bracket, fixed",
    [
        ("Hr", "U2", -13.0, (-20.0, -5.0), {}),
        ("Qr", "U1", 73.25, (20.0, 400.0), {}),
        ("F", "U2", -31.25, (-1.0, -49.0), dict(R1=12.0, Mu=0.1)),
    ],
)
def test_known_run_is_found_again_from_its_result(quantity, vary, used, bracket, fixed):
    known = rollcoater.solve(**{**fixed, vary: used})
    target = getattr(known, quantity)
    s = rollcoater.solve_for(quantity, target, vary, bracket, **fixed)
    assert isinstance(s, rollcoater.Solution)
    assert getattr(s, vary) == pytest.approx(used, rel=1e-8)
    assert abs(getattr(s, quantity) - target) <= 1e-10 * abs(target)
    # The other inputs are the fixed ones, and the solution is that of a plain run.
    for name, value in {**DEFAULT, **fixed}.items():
        if name != vary:
            assert getattr(s, name) == value
    again = rollcoater.solve(**{n: getattr(s, n) for n in DEFAULT})
    assert (again.N, again.X1, again.Hr, again.trials) == (s.N, s.X1, s.Hr, s.trials)
    assert np.array_equal(again.P, s.P) and np.array_equal(again.U, s.U)


@pytest.mark.parametrize("quantity", stub_literal("TargetQuantity"))
def test_every_quantity_name_reads_its_own_quantity(quantity):
    # A target the lower end gives exactly is found there, and only by the right quantity.
    target = getattr(rollcoater.solve(U2=-20.0), quantity)
    s = rollcoater.solve_for(quantity, target, "U2", [-20.0, -5.0])
    assert s.U2 == -20.0 and getattr(s, quantity) == target


@pytest.mark.parametrize("vary", stub_literal("VariedInput"))
def test_every_varied_name_moves_its_own_input(vary):
    hr = rollcoater.solve().Hr
    other = {"U2": -30.0, "X2": -4.5, "U1": 80.0, "H0": 0.3, "n": 0.6}[vary]
    s = rollcoater.solve_for("Hr", hr, vary, (other, DEFAULT[vary]))
    assert (s.R1, s.R2, s.U1, s.U2, s.H0, s.X2, s.Mu, s.n) == tuple(DEFAULT.values())
    assert s.Hr == hr


def test_target_inside_a_step_of_H1_over_X2_reports_the_jump():
    with pytest.raises(rollcoater.CalculationError) as e:
        rollcoater.solve_for("H1", 0.300995, "X2", (-3.3, -3.297), **STEPPED)
    assert type(e.value) is rollcoater.CalculationError
    message = str(e.value)
    assert message.startswith("No X2 gives H1 = 0.300995: H1 jumps over it between X2 = -3.298")
    assert "(H1 = 0.30098666115" in message and "(H1 = 0.30100154470" in message
    assert (e.value.bracket, e.value.reason) == ((-3.3, -3.297), "jump") and e.value.runs > 2


def test_bracket_without_a_solution_says_what_its_ends_give():
    # Hr only grows as U2 nears zero.
    with pytest.raises(rollcoater.CalculationError, match=r"^No U2 in \[-40, -20\] gives Hr = 0\.2: Hr = 0\.0") as e:
        rollcoater.solve_for("Hr", 0.2, "U2", (-40, -20))
    assert str(e.value).endswith("both on the same side")
    assert (e.value.bracket, e.value.runs, e.value.reason) == ((-40.0, -20.0), 2, "no-sign-change")


@pytest.mark.parametrize(
    "vary, bracket, failure",
    [
        ("X2", (-5.5, -3.0), "the run at X2 = -5.5 failed (Invalid floating-point operation"),
        ("U2", (-20.0, 5.0), "the run at U2 = 5 failed ("),
    ],
)
def test_bracket_end_that_fails_is_named(vary, bracket, failure):
    with pytest.raises(rollcoater.CalculationError) as e:
        rollcoater.solve_for("Hr", 0.125, vary, bracket)
    message = str(e.value)
    assert message.startswith(f"No {vary} in [") and failure in message
    assert e.value.bracket == bracket and e.value.reason == "run-failed"
    assert "Hr = 0.1" in message  # what the other end gave


@pytest.mark.parametrize("bracket", [(math.nan, -5.0), (-20.0, math.nan), (-math.inf, -5.0), (-20.0, math.inf)])
def test_bracket_end_not_finite_is_an_input_error(bracket):
    with pytest.raises(rollcoater.InputError, match=r"argument bracket must have finite ends"):
        rollcoater.solve_for("Hr", 0.125, "U2", bracket)


@pytest.mark.parametrize(
    "args, kwargs, error, match",
    [
        (("Hr", 0.1, "U2", (-20, -5)), dict(U2=-10.0), TypeError, "varied input 'U2'"),
        (("Hr", 0.1, "U2", (-20, -5)), dict(R3=1.0), TypeError, "unexpected keyword argument 'R3'"),
        (("Hr", 0.1, "U2", (-20, -5)), dict(R1="10"), TypeError, "R1 must be a number, not str"),
        (("Hr", "0.1", "U2", (-20, -5)), {}, TypeError, "target must be a number"),
        (("Hr", 0.1, "U2", -20), {}, TypeError, "bracket must be a pair of numbers, not int"),
        (("Hr", 0.1, "U2", "ab"), {}, TypeError, "bracket must be a pair of numbers, not str"),
        (("Hr", 0.1, "U2", (-20, None)), {}, TypeError, "bracket must be a number, not NoneType"),
        (("Hr", 0.1, "U2", (-20, -5, -1)), {}, ValueError, "two numbers, not more"),
        (("Hr", 0.1, "U2", [-20]), {}, ValueError, "two numbers, not 1"),
        (("hr", 0.1, "U2", (-20, -5)), {}, ValueError, "quantity must be"),
        (("Hr", 0.1, "R1", (5, 20)), {}, ValueError, "vary must be"),
        (("Hr", math.nan, "U2", (-20, -5)), {}, ValueError, "target must be finite"),
    ],
)
def test_arguments_are_checked(args, kwargs, error, match):
    with pytest.raises(error, match=match):
        rollcoater.solve_for(*args, **kwargs)


def test_bracket_may_be_an_array_and_inputs_integers():
    hr = rollcoater.solve(U2=-12).Hr
    s = rollcoater.solve_for("Hr", hr, "U2", np.array([-5, -20]), R1=10, Mu=np.float64(0.05))
    assert s.U2 == pytest.approx(-12.0, rel=1e-8)


def test_solves_in_threads_give_the_same_results():
    # Each thread solves on its own grid while the others run without the GIL.
    targets = [rollcoater.solve(U2=-u).Hr for u in (2.0, 7.0, 13.0, 29.0)] * 3
    expected = [rollcoater.solve_for("Hr", t, "U2", (-40, -1)) for t in targets]
    results = [None] * len(targets)

    def work(i):
        results[i] = rollcoater.solve_for("Hr", targets[i], "U2", (-40, -1))

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(targets))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for e, r in zip(expected, results):
        assert (r.U2, r.Hr, r.N) == (e.U2, e.Hr, e.N)
        assert np.array_equal(r.P, e.P)
