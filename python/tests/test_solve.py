"""solve(), Solution and write() against the command-line tool and the golden file."""

import math
import re
import threading

import numpy as np
import pytest

import rollcoater

DEFAULT = dict(R1=10.0, R2=5.0, U1=50.0, U2=-10.0, H0=0.25, X2=-4.0, Mu=0.05)
NAMES = list(DEFAULT)


def case(**changes):
    return {**DEFAULT, **changes}


def table_rows(text: bytes):
    """The rows of the results table as lists of floats."""
    lines = text.decode("ascii", errors="replace").split("\r\n")
    start = lines.index("[SIMULATION RESULTS]") + 3
    end = lines.index("", start)
    return [[float(v) for v in line.split()] for line in lines[start:end]]


def test_default_case_writes_the_golden_file(tmp_path, golden_default):
    s = rollcoater.solve()
    s.write(tmp_path / "result.txt")
    assert (tmp_path / "result.txt").read_bytes() == golden_default
    s.write(str(tmp_path / "as_str.txt"))
    assert (tmp_path / "as_str.txt").read_bytes() == golden_default


def test_default_case_arrays_agree_with_the_file_and_the_model(golden_default):
    s = rollcoater.solve()
    assert s.N == 459 and s.trials == 5
    rows = table_rows(golden_default)
    assert len(rows) == s.N + 1
    table = np.array(rows)
    # The file shows x with 2 decimals, P and dP/dx with 3 digits, H with 3
    # decimals and the velocities at even j with 2 decimals.
    assert np.all(np.abs(table[:, 0] - s.x) <= 0.005 + 1e-12)
    for col, arr in ((1, s.P), (2, s.dPdx)):
        assert np.all(np.abs(table[:, col] - arr) <= 0.005 * np.abs(arr) + 1e-300)
    assert np.all(np.abs(table[:, 3] - s.H) <= 0.0005 + 1e-12)
    assert np.all(np.abs(table[:, 4:] - s.U[:, ::2]) <= 0.005 + 1e-12)

    assert s.x[-1] == s.X1 and s.H[-1] == s.H1
    assert abs(s.x[0] - s.X2) <= 0.005
    assert np.allclose(np.diff(s.x), 0.01, rtol=0, atol=1e-12)
    assert s.P[-1] == 0 and s.dPdx[-1] == 0
    assert np.all(s.U[:, 0] == s.U1) and np.all(s.U[:, 20] == s.U2)
    gap = s.H0 + s.R1 + s.R2 - np.sqrt(s.R1**2 - s.x**2) - np.sqrt(s.R2**2 - s.x**2)
    assert np.allclose(s.H, gap, rtol=1e-12, atol=0)
    # Couette-Poiseuille profile across the gap.
    y = s.H[:, None] * np.arange(21) / 20
    u = s.U1 + s.dPdx[:, None] / (2 * s.Mu) * (y * y - s.H[:, None] * y) - (s.U1 - s.U2) * y / s.H[:, None]
    assert np.allclose(s.U, u, rtol=0, atol=1e-9)
    assert s.Hr == pytest.approx(s.H1 * s.U1 / (2 * (s.U1 + abs(s.U2))), rel=1e-15)
    assert s.Qr == pytest.approx(s.U1 * s.Hr, rel=1e-15)
    assert (round(s.Qr, 4), round(s.Hr, 5)) == (6.3148, 0.1263)


def test_design_quantities():
    s = rollcoater.solve()
    k = int(np.argmax(s.P))
    assert (s.Pmax, s.xPmax) == (s.P[k], s.x[k])
    k = int(np.argmin(s.P))
    assert (s.Pmin, s.xPmin) == (s.P[k], s.x[k])
    assert s.F == pytest.approx(0.01 * np.trapz(s.P, s.x), rel=1e-12)
    assert s.Q == pytest.approx((s.U1 + s.U2) * s.H1 / 2, rel=1e-15)
    shear = s.Mu * (s.U1 - s.U2) / s.H
    assert s.Tau1max == pytest.approx(np.max(np.abs(-s.dPdx * s.H / 2 - shear)), rel=1e-12)
    assert s.Tau2max == pytest.approx(np.max(np.abs(s.dPdx * s.H / 2 - shear)), rel=1e-12)


def test_inputs_and_repr():
    s = rollcoater.solve(R1=12, Mu=0.1)
    assert [getattr(s, n) for n in NAMES] == list(case(R1=12.0, Mu=0.1).values())
    text = repr(s)
    assert text.startswith("<rollcoater.Solution R1=12.0 R2=5.0 U1=50.0 U2=-10.0 H0=0.25 X2=-4.0 Mu=0.1: ")
    for name in ("X1", "H1", "Hr"):
        assert f"{name}={getattr(s, name)!r}" in text
    assert " Mu=0.1 n=0.6: " in repr(rollcoater.solve(R1=12, Mu=0.1, n=0.6))  # n only when not 1
    assert re.fullmatch(r"\d+\.\d+(\.\d+)?", rollcoater.__version__)


# Cases whose outcome solve() and rollcoater-cli must agree on, byte for byte
# or message for message.
CROSS_CASES = [
    ("default", {}),
    ("long", dict(R1=50.0, R2=50.0, X2=-40.0)),
    ("odd values", dict(R1=7.3, R2=6.1, U1=33.3, U2=-0.7, H0=0.013, X2=-2.37, Mu=1.7)),
    ("U2 zero", dict(U2=0.0)),
    ("U2 negative zero", dict(U2=-0.0)),
    ("U1 negative", dict(U1=-5.0, U2=-1.0)),
    ("X2 zero", dict(X2=0.0)),
    ("two rules fail", dict(U2=5.0, X2=3.0)),
    ("U1 equals |U2|", dict(U1=10.0, U2=-10.0)),
    ("U1 zero", dict(U1=0.0, U2=-1.0)),
    ("not a number", dict(H0=math.nan)),
    ("infinite", dict(Mu=math.inf)),
    ("X2 beyond R2", dict(X2=-6.0)),
    ("range too long", dict(R1=100.0, R2=100.0, X2=-65.0)),
    ("no split", dict(X2=-0.001)),
    ("no split 2", dict(X2=-0.017)),
]


@pytest.mark.parametrize("changes", [c for _, c in CROSS_CASES], ids=[n for n, _ in CROSS_CASES])
def test_same_outcome_as_the_command_line_tool(tmp_path, cli, changes):
    values = case(**changes)
    status, stderr, cli_file = cli(tmp_path, values.values())
    try:
        s = rollcoater.solve(**values)
    except rollcoater.FloatError as e:
        assert (status, stderr) == (3, f"error: {e}\n")
        return
    except (rollcoater.InputError, rollcoater.CalculationError) as e:
        assert (status, stderr) == (1, f"{e}\n")
        return
    assert status == 0, stderr
    s.write(tmp_path / "mine.txt")
    assert (tmp_path / "mine.txt").read_bytes() == cli_file


@pytest.mark.parametrize("changes, error, message", [
    (dict(U2=0.0), rollcoater.InputError, "Improper input value !"),
    (dict(U1=10.0), rollcoater.InputError, "U1 should be larger than |U2| !"),
    (dict(X2=math.nan), rollcoater.InputError, "Input data is not proper, try again!"),
    (dict(X2=-0.001), rollcoater.SplitNotFound, "Film split point can not be found!"),
    (dict(R1=100.0, R2=100.0, X2=-65.0), rollcoater.RangeTooLong, "Calculation range is too long!"),
    (dict(X2=-6.0), rollcoater.FloatError, "Invalid floating-point operation: "),
])
def test_exceptions_carry_the_programs_message(changes, error, message):
    with pytest.raises(error) as info:
        rollcoater.solve(**case(**changes))
    assert str(info.value).startswith(message)
    assert type(info.value) is error


@pytest.mark.parametrize("changes, message, inputs", [
    (dict(U2=0.0), "Improper input value !", ("U2",)),
    (dict(U1=10.0), "U1 should be larger than |U2| !", ("U1", "U2")),
    (dict(X2=math.nan), "Input data is not proper, try again!", ("X2",)),
    (dict(Mu=0.0), "Mu must be positive", ("Mu",)),
    (dict(R2=-5.0), "R2 must be positive", ("R2",)),
    (dict(H0=0.0, U2=1.0), "Improper input value !", ("U2",)),  # the window's rules first
])
def test_an_input_error_names_the_inputs_of_the_broken_rule(changes, message, inputs):
    values = case(**changes)
    with pytest.raises(rollcoater.InputError) as info:
        rollcoater.solve(**values)
    assert str(info.value) == message
    assert info.value.inputs == inputs
    assert info.value.values == pytest.approx(tuple(values[n] for n in inputs), nan_ok=True)
    assert rollcoater.InputError("x").inputs == ()


def test_exception_classes():
    assert issubclass(rollcoater.InputError, ValueError)
    for cls in (rollcoater.SplitNotFound, rollcoater.RangeTooLong, rollcoater.FloatError):
        assert issubclass(cls, rollcoater.CalculationError)
    assert issubclass(rollcoater.FloatError, ArithmeticError)
    assert not issubclass(rollcoater.InputError, rollcoater.CalculationError)
    assert rollcoater.FloatError.__module__ == "rollcoater"


@pytest.mark.parametrize("bad", ["10", None, [1.0], 1j])
def test_arguments_that_are_not_numbers(bad):
    with pytest.raises(TypeError):
        rollcoater.solve(R1=bad)
    with pytest.raises(TypeError):
        rollcoater.solve(bad)


def test_numbers_of_other_types_are_converted():
    s = rollcoater.solve(R1=np.float64(10.0), R2=5, U1=np.int32(50), U2=np.float32(-10.0))
    assert (s.R1, s.R2, s.U1, s.U2) == (10.0, 5.0, 50.0, -10.0)
    assert s.X1 == rollcoater.solve().X1
    with pytest.raises(TypeError):
        rollcoater.solve(R9=1.0)


def test_arrays_are_read_only_float64_copies():
    first = rollcoater.solve()
    arrays = {n: getattr(first, n) for n in ("x", "P", "dPdx", "H", "U")}
    kept = {n: a.copy() for n, a in arrays.items()}
    for name, a in arrays.items():
        assert a.dtype == np.float64
        assert a.shape == ((first.N + 1, 21) if name == "U" else (first.N + 1,))
        assert not a.flags.writeable
        with pytest.raises(ValueError):
            a[0] = 1.0
    assert first.U.flags.c_contiguous

    # Later runs, longer and shorter, in the same thread's grid.
    longer = rollcoater.solve(R1=50.0, R2=50.0, X2=-40.0)
    assert longer.N > first.N
    shorter = rollcoater.solve(X2=-1.0)
    assert shorter.N < first.N
    with pytest.raises(rollcoater.FloatError):
        rollcoater.solve(X2=-6.0)
    # The design quantities are worked out on first use, from the solution's own copy.
    summary = ("Pmax", "xPmax", "Pmin", "xPmin", "F", "Q", "Tau1max", "Tau2max")
    late = [getattr(first, n) for n in summary]
    fresh = rollcoater.solve()
    assert late == [getattr(fresh, n) for n in summary]
    assert first.Pmax != longer.Pmax and shorter.Pmax != longer.Pmax
    del first
    for name in arrays:
        assert np.array_equal(arrays[name], kept[name]), name


def test_solve_in_threads_gives_the_same_results():
    cases = [case(U2=-u) for u in (1.0, 5.0, 10.0, 20.0, 40.0)] * 4
    expected = [rollcoater.solve(**c) for c in cases]
    results = [None] * len(cases)

    def work(i):
        results[i] = rollcoater.solve(**cases[i])

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(cases))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for e, r in zip(expected, results):
        assert (r.X1, r.N, r.Hr) == (e.X1, e.N, e.Hr)
        assert np.array_equal(r.P, e.P) and np.array_equal(r.U, e.U)


def test_write_with_a_comma(tmp_path, golden_default):
    s = rollcoater.solve()
    s.write(tmp_path / "comma.txt", decimal_mark=",")
    # Every number's separator, and nothing else, becomes a comma.
    expected = re.sub(rb"(\d)\.(\d)", rb"\1,\2", golden_default)
    assert (tmp_path / "comma.txt").read_bytes() == expected
    assert expected != golden_default


def test_write_failures(tmp_path):
    s = rollcoater.solve()
    with pytest.raises(FileNotFoundError) as info:
        s.write(tmp_path / "missing" / "result.txt")
    assert info.value.filename == str(tmp_path / "missing" / "result.txt")
    with pytest.raises(IsADirectoryError):
        s.write(tmp_path)
    for mark in ("", ";", "..", "٫"):
        with pytest.raises(ValueError):
            s.write(tmp_path / "r.txt", decimal_mark=mark)
    assert not (tmp_path / "r.txt").exists()
    # A link to a device is refused and stays; a link to a file is written through.
    (tmp_path / "null.txt").symlink_to("/dev/null")
    with pytest.raises(OSError, match="not a regular file"):
        s.write(tmp_path / "null.txt")
    assert (tmp_path / "null.txt").is_symlink()
    (tmp_path / "real.txt").write_bytes(b"old")
    (tmp_path / "link.txt").symlink_to("real.txt")
    s.write(tmp_path / "link.txt")
    assert (tmp_path / "link.txt").is_symlink()
    assert (tmp_path / "real.txt").read_bytes().startswith(b"\r\n[INPUT DATA]")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["link.txt", "null.txt", "real.txt"]


def test_solution_cannot_be_made_or_changed_directly():
    with pytest.raises(TypeError):
        rollcoater.Solution()
    s = rollcoater.solve()
    with pytest.raises(AttributeError):
        s.X1 = 1.0


@pytest.mark.parametrize("changes, message, inputs", [
    (dict(U2=1.0), "Improper input value !", ("U2",)),
    (dict(U1=5.0), "U1 should be larger than |U2| !", ("U1", "U2")),
    (dict(X2=math.inf), "Input data is not proper, try again!", ("X2",)),
    # The physical rules, checked before any calculation (rollcoater-cli would
    # run these and end in a floating-point error or a failed search).
    (dict(R1=-10.0), "R1 must be positive", ("R1",)),
    (dict(R2=0.0), "R2 must be positive", ("R2",)),
    (dict(H0=-0.25), "H0 must be positive", ("H0",)),
    (dict(Mu=-0.05), "Mu must be positive", ("Mu",)),
])
def test_input_error_names_the_inputs_of_the_broken_rule(changes, message, inputs):
    with pytest.raises(rollcoater.InputError) as e:
        rollcoater.solve(**changes)
    case = dict(DEFAULT, **changes)
    assert (str(e.value), e.value.inputs, e.value.values) == (message, inputs, tuple(case[n] for n in inputs))
    if message.endswith("must be positive"):  # solve_for's runs obey the same rules
        with pytest.raises(rollcoater.CalculationError, match=re.escape(f"failed ({message})")):
            rollcoater.solve_for("Hr", 0.12, "U2", (-20.0, -5.0), **changes)


@pytest.mark.parametrize("call, error, match", [
    (lambda: rollcoater.solve(R1=10**400), OverflowError, r"solve\(\) argument R1 is too large for a float"),
    (lambda: rollcoater.solve(U2=-10 + 1j), TypeError, r"solve\(\) argument U2 must be a number, not complex"),
    (lambda: rollcoater.solve(U2=np.complex128(-10)), TypeError, r"solve\(\) argument U2 must be a number"),
    (lambda: rollcoater.sweep(U2=[-10.0, 10**400]), OverflowError, r"sweep\(\) argument U2 is too large for a float"),
    (lambda: rollcoater.sweep(U2=np.array([-10 + 1j])), TypeError, r"sweep\(\) argument U2 must be a number or an array-like of real numbers"),
    (lambda: rollcoater.solve_many(U2=[-10.0, -5 + 0j]), TypeError, r"solve_many\(\) argument U2"),
    (lambda: rollcoater.solve_for("Hr", 10**400, "U2", (-20, -5)), OverflowError, r"argument target is too large"),
    (lambda: rollcoater.solve_for("Hr", 0.12, "U2", (-20, -5j)), TypeError, r"solve_for\(\) argument bracket must be a number"),
])
def test_every_conversion_failure_names_the_argument(call, error, match):
    with pytest.raises(error, match=match):
        call()


def test_overflow_and_underflow_are_float_errors():
    # Pressures that underflow would let the search take any trial.
    for n in (1, 0.6):
        with pytest.raises(rollcoater.FloatError, match="the viscosity is too small for the inputs"):
            rollcoater.solve(n=n, Mu=5e-324)
    # The pressures stay finite, the wall stresses do not.
    s = rollcoater.solve(U1=1e12, H0=100, Mu=2.757572739279284e+299)
    with pytest.raises(rollcoater.FloatError, match="overflow: the largest shear stress on roll 1"):
        s.Tau1max
