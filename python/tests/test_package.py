"""The package as Python tools expect it: signatures, pickling, copies, dicts,
notebook display, and one wording for arguments that are not numbers."""

import concurrent.futures
import copy
import inspect
import itertools
import multiprocessing
import os
import pickle
import threading

import numpy as np
import pytest

import rollcoater
from conftest import package_path

NAMES = ["R1", "R2", "U1", "U2", "H0", "X2", "Mu", "n"]
DEFAULTS = [10.0, 5.0, 50.0, -10.0, 0.25, -4.0, 0.05, 1.0]
SCALARS = ["R1", "R2", "U1", "U2", "H0", "X2", "Mu", "n", "trials", "N", "X1", "H1", "Qr", "Hr", "Q",
           "Pmax", "xPmax", "Pmin", "xPmin", "F", "Tau1max", "Tau2max", "runs"]
ARRAYS = ["x", "P", "dPdx", "H", "U"]


def same_bits(a, b):
    """Every number of two Solutions equal bit for bit."""
    for n in SCALARS:
        assert np.float64(getattr(a, n)).tobytes() == np.float64(getattr(b, n)).tobytes(), n
    for n in ARRAYS:
        x, y = getattr(a, n), getattr(b, n)
        assert x.shape == y.shape and x.tobytes() == y.tobytes(), n
        assert not y.flags.writeable, n


@pytest.fixture(scope="module")
def found():
    """A Solution of solve_for(), whose runs is more than one."""
    return rollcoater.solve_for("Hr", 0.12, "U2", (-20, -5), R1=12.0)


def test_signatures():
    sig = inspect.signature(rollcoater.solve)
    assert [(p.name, p.default) for p in sig.parameters.values()] == list(zip(NAMES, DEFAULTS))
    sweep = inspect.signature(rollcoater.sweep).parameters
    assert list(sweep)[:9] == ["threads"] + NAMES
    assert all(sweep[n].kind is inspect.Parameter.KEYWORD_ONLY for n in NAMES)
    many = inspect.signature(rollcoater.solve_many).parameters
    assert list(many) == ["frame"] + NAMES + ["threads", "as_frame", "progress", "max_bytes"]
    assert many["frame"].kind is inspect.Parameter.POSITIONAL_ONLY
    solve_for = inspect.signature(rollcoater.solve_for).parameters
    assert list(solve_for) == ["quantity", "target", "vary", "bracket"] + NAMES + ["rtol", "xtol"]
    assert solve_for["rtol"].default == 1e-10
    assert list(inspect.signature(rollcoater.read_results).parameters) == ["path"]
    assert list(inspect.signature(rollcoater.Solution.write).parameters) == ["self", "path", "decimal_mark"]
    for f in (rollcoater.solve, rollcoater.sweep, rollcoater.solve_many, rollcoater.solve_for):
        assert "cm" in f.__doc__ and "Pa.s" in rollcoater.solve.__doc__


def test_version_and_names_of_the_stub_exist():
    assert rollcoater.__version__.count(".") >= 1
    for name in ("SweepTable", "ResultsFile", "Number", "Values", "TargetQuantity", "VariedInput"):
        assert getattr(rollcoater, name) is not None
    assert list(rollcoater.SweepTable.__annotations__) == list(rollcoater.sweep())


def test_pickle_copy_and_deepcopy_keep_every_bit(found):
    for s in (rollcoater.solve(), rollcoater.solve(R1=50.0, R2=50.0, X2=-40.0), found):
        for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
            same_bits(s, pickle.loads(pickle.dumps(s, protocol)))
        same_bits(s, copy.copy(s))
        same_bits(s, copy.deepcopy(s))
    assert pickle.loads(pickle.dumps(found)).runs == found.runs > 1


def test_unpickled_solution_writes_the_same_file(tmp_path, golden_default):
    s = pickle.loads(pickle.dumps(rollcoater.solve()))
    s.write(tmp_path / "r.txt")
    assert (tmp_path / "r.txt").read_bytes() == golden_default


class _SavedBeforeN:
    """Pickles as a Solution did before n was an input: its state holds the seven others."""

    def __init__(self, s):
        state = s._state()
        self.state = (state[0], list(state[1][:7])) + tuple(state[2:])

    def __reduce__(self):
        return rollcoater._solution, (self.state,)


def test_a_pickle_from_before_n_loads_as_the_newtonian_solution():
    s = rollcoater.solve(R1=12.0)
    old = pickle.dumps(_SavedBeforeN(s))
    same_bits(s, pickle.loads(old))
    assert pickle.loads(old).n == 1.0
    assert len(s._state()[1]) == 8  # a new pickle keeps every input


@pytest.mark.parametrize("state", [
    (1, tuple(DEFAULTS), 0.5, 0.3, 3, 1.0, 0.1, 5, 1, b"\0" * 8),  # arrays of the wrong size
    (2,) + (0,) * 9,                                                   # another version
    (1, tuple(DEFAULTS)),                                               # too short
    (1, tuple(DEFAULTS[:6]), 0.5, 0.3, 0, 1.0, 0.1, 5, 1, b"\0" * 200),  # six inputs
])
def test_a_state_that_is_not_a_solution_is_refused(state):
    reduced = rollcoater.solve().__reduce__()
    with pytest.raises(ValueError, match="not the state of a rollcoater.Solution"):
        reduced[0](state)


def _solve_u2(u2):
    return rollcoater.solve(U2=u2)


def test_spawn_process_pool_returns_solutions():
    ctx = multiprocessing.get_context("spawn")
    old = os.environ.get("PYTHONPATH")
    os.environ["PYTHONPATH"] = package_path()
    try:
        with concurrent.futures.ProcessPoolExecutor(2, mp_context=ctx) as pool:
            got = list(pool.map(_solve_u2, [-10.0, -12.0, -20.0]))
    finally:
        if old is None:
            del os.environ["PYTHONPATH"]
        else:
            os.environ["PYTHONPATH"] = old
    for u2, s in zip([-10.0, -12.0, -20.0], got):
        same_bits(rollcoater.solve(U2=u2), s)


def test_to_dict_and_profile(found):
    pd = pytest.importorskip("pandas")
    d = found.to_dict()
    assert list(d) == NAMES + SCALARS[8:] + ARRAYS
    for n in SCALARS:
        assert d[n] == getattr(found, n)
    p = found.profile()
    assert list(p) == ["x", "P", "dPdx", "H"]
    assert all(np.array_equal(p[n], getattr(found, n)) for n in p)
    f = found.profile(as_frame=True)
    assert isinstance(f, pd.DataFrame) and list(f.columns) == ["x", "P", "dPdx", "H"]
    assert len(f) == found.N + 1 and f["P"].to_numpy().tobytes() == found.P.tobytes()


def test_html_writes_numbers_as_the_viewer_does():
    html = rollcoater.solve()._repr_html_()
    # Hr = 0.1262964... cm, the viscosity 0.05 Pa.s: plain decimals between 1e-3 and 1e5.
    assert ">0.1263<" in html and ">0.05<" in html and ">Pa.s<" in html
    assert "<table" in html and "Hr" in html and "Pmax" in html
    power_law = rollcoater.solve(n=0.5, H0=0.2)._repr_html_()
    assert ">0.5<" in power_law and ">0.2</td><td>cm<" in power_law
    # Mu of a power-law liquid is its consistency K, in Pa.s^n.
    assert ">Mu (K)</th><td style='text-align:right'>0.05</td><td>Pa.s\u207f<" in power_law


# The viewer's own table of texts (its EngineeringText), and the notebook's cases.
@pytest.mark.parametrize("value, unit, text", [
    (28.844321821692905, "Pa", "28.84 Pa"), (0.09999999999999969, "cm", "0.1 cm"),
    (-25.777862050948347, "cm/s", "-25.78 cm/s"), (50, "cm/s", "50 cm/s"), (0.25, "", "0.25"), (0, "Pa", "0 Pa"),
    (-0.0, "", "0"), (0.001, "", "0.001"), (0.00099996, "", "0.001"), (0.00099994, "", "999.9e-6"),
    (12.5e-6, "Pa", "12.5e-6 Pa"), (-2.906e-07, "Pa", "-290.6e-9 Pa"), (99994, "", "99990"), (99996, "", "100e3"),
    (1234567, "N/m", "1.235e6 N/m"), (-4.0e9, "", "-4e9"), (6.31476, "cm3/s.cm", "6.315 cm3/s.cm"),
    (1e-300, "", "1e-300"), (float("nan"), "Pa", "\u2014 Pa"), (float("-inf"), "", "-\u221e"),
    (0.5, "", "0.5"), (0.2, "cm", "0.2 cm"),
])
def test_numbers_for_people(value, unit, text):
    from rollcoater._text import engineering_text
    assert engineering_text(value, unit) == text


def test_equality_is_every_number_bit_for_bit(found):
    a = rollcoater.solve()
    assert a == rollcoater.solve() and a == pickle.loads(pickle.dumps(a)) and found == copy.deepcopy(found)
    assert a != rollcoater.solve(U1=50.0 + 1e-12) and a != found and a != "a Solution"
    assert rollcoater.Solution.__hash__ is None
    with pytest.raises(TypeError, match="unhashable"):
        {a}
    # A NaN equals a NaN at the same place: a case whose profile holds one.
    state = list(a._state())
    data = np.frombuffer(state[9], dtype=np.float64).copy()
    data[3] = np.nan
    state[9] = data.tobytes()
    b = rollcoater._rollcoater.solution_from_state(tuple(state))
    assert b == rollcoater._rollcoater.solution_from_state(tuple(state)) and b != a


@pytest.mark.parametrize("value", [np.array(50.0), np.float32(50.0), np.int64(50), np.array(50)])
def test_numpy_scalars_and_0d_arrays_are_numbers(value):
    assert rollcoater.solve(U1=value) == rollcoater.solve()
    assert rollcoater.solve_for("Hr", 0.12, "U2", (-20, -5), U1=value).U1 == 50.0


def test_help_lists_public_names_only():
    import pydoc
    text = pydoc.render_doc(rollcoater.Solution, renderer=pydoc.plaintext)
    for private in ("_profile", "_to_dict", "_write", "_state", "_repr_html"):
        assert private not in text, private
    assert " profile(self, as_frame=False)" in text and " write(self, path, decimal_mark='.')" in text


@pytest.mark.parametrize("call", [
    lambda v: rollcoater.solve(R2=v),
    lambda v: rollcoater.solve_for("Hr", 0.1, "U2", (-20, -5), R2=v),
    lambda v: rollcoater.sweep(R2=v),
    lambda v: rollcoater.solve_many(R2=v),
])
@pytest.mark.parametrize("value", ["5", b"5", {"a": 1}, None, object()])
def test_one_wording_for_what_is_not_a_number(call, value):
    with pytest.raises(TypeError, match=r"^\w+\(\) argument R2 must be a number( or an array-like of numbers)?, "
                                        rf"not {type(value).__name__}$"):
        call(value)


def test_unknown_keyword_and_positional_misuse():
    for f in (rollcoater.solve, rollcoater.sweep, rollcoater.solve_many, rollcoater.sensitivity):
        args = ("Hr",) if f is rollcoater.sensitivity else ()
        with pytest.raises(TypeError, match=rf"^{f.__name__}\(\) got an unexpected keyword argument 'R3'$"):
            f(*args, R3=1.0)
    with pytest.raises(TypeError):
        rollcoater.solve_many(1.0)
    with pytest.raises(TypeError):
        rollcoater.solve(*range(9))


@pytest.mark.parametrize("threads", [0, -1, 4097, 2**70, -2**70])
def test_threads_out_of_range(threads):
    for f in (rollcoater.sweep, rollcoater.solve_many):
        with pytest.raises(ValueError, match=r"argument threads must be from 1 to 4096$"):
            f(threads=threads)


# ---- bounded memory ----

def test_table_larger_than_max_bytes_is_refused_before_any_case():
    with pytest.raises(MemoryError, match=r"more than max_bytes=1000000\..*rollcoater-sweep -o FILE"):
        rollcoater.sweep(U2=np.linspace(-1, -40, 2000), X2=np.linspace(-1, -4, 1000), max_bytes=10**6)
    with pytest.raises(MemoryError, match=r"rollcoater-sweep -o FILE"):
        rollcoater.solve_many(U2=np.linspace(-1, -40, 10**5), max_bytes=10**6)
    # The same study fits once the limit is raised.
    assert len(rollcoater.solve_many(U2=np.linspace(-1, -40, 50), max_bytes=10**6)["U2"]) == 50


@pytest.mark.parametrize("values", [
    range(-1, -150_000_001, -1),
    range(10**30),
    np.zeros(10**5),
])
def test_sized_input_over_the_limit_is_refused_unread(values):
    # max_bytes of 10**6 allows a few thousand rows.
    with pytest.raises(MemoryError, match="argument U2 holds"):
        rollcoater.sweep(U2=values, max_bytes=10**6)


def test_endless_iterable_is_read_one_past_the_limit():
    taken = itertools.count()
    with pytest.raises(MemoryError, match="argument U2 holds more than"):
        rollcoater.sweep(U2=(-1.0 - i for i in taken), max_bytes=10**6)
    rows = 10**6 // rollcoater.ROW_BYTES
    assert next(taken) == rows + 1


def test_ctrl_c_while_an_endless_iterable_is_read(interrupted):
    script = (
        "import itertools, rollcoater\n"
        "def values():\n"
        "    print('reading', flush=True)\n"
        "    for i in itertools.count():\n"
        "        yield float(i)\n"
        "rollcoater.sweep(U2=values(), max_bytes=2**62)\n"
    )
    assert interrupted(script, "reading") == 5


# ---- progress ----

def test_progress_is_called_on_the_calling_thread_and_ends_at_the_total():
    calls = []
    caller = threading.get_ident()
    rollcoater.solve_many(U2=np.linspace(-1, -40, 200), threads=2,
                          progress=lambda done, total: calls.append((done, total, threading.get_ident())))
    assert calls[0][:2] == (0, 200) and calls[-1][:2] == (200, 200)
    assert all(t == caller for _, _, t in calls)
    assert [d for d, _, _ in calls] == sorted(d for d, _, _ in calls)


def test_an_exception_in_progress_stops_the_run():
    class Stop(Exception):
        pass

    def progress(done, total):
        if done > 0:
            raise Stop

    with pytest.raises(Stop):
        rollcoater.sweep(U2=np.linspace(-1, -40, 400), threads=2, progress=progress)
    with pytest.raises(TypeError, match="argument progress must be callable or None, not int"):
        rollcoater.sweep(progress=1)
