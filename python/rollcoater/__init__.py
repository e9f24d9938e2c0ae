"""The flow of a liquid in the gap of a reverse roll coater.

Roll 1 (radius R1, surface speed U1 > 0) carries the liquid into the gap, roll 2
(R2, U2 < 0) turns the other way. The one-dimensional Reynolds equation is solved
from the inlet stagnation point X2 to the film-split point X1 on a 0.01 cm grid.
Units: cm, cm/s, Pa, Pa.s.

solve() calculates one case, Solution holds the result as NumPy arrays and
writes the program's results file; sweep() runs the product of value lists and
solve_many() a list of cases, on threads; solve_for() finds the input that
gives a wanted result; read_results() reads a results file back.
"""

import inspect
import math
import operator
import os
from collections.abc import Mapping, Set
from itertools import islice
from typing import Any, Callable, Iterable, Literal, Tuple, TypedDict, Union

import numpy as np
import numpy.typing as npt

from . import _rollcoater
from ._rollcoater import (
    CalculationError,
    FloatError,
    InputError,
    RangeTooLong,
    ResultsFileError,
    Solution,
    SplitNotFound,
    __version__,
)

__all__ = [
    "CalculationError", "FloatError", "InputError", "RangeTooLong", "ResultsFileError", "Solution",
    "SplitNotFound", "read_results", "solve", "solve_for", "solve_many", "sweep",
    "monte_carlo", "summarize", "sensitivity", "Summary", "Spread",
    "Number", "Values", "TargetQuantity", "VariedInput", "FloatArray", "IntArray", "TextArray", "ObjectArray",
    "Progress", "SweepTable", "ResultsFile", "ROW_BYTES",
]



def __dir__():
    return sorted(__all__ + ["__version__"])


# The inputs of a case, in order, with the program's default case.
_INPUTS = tuple(name for name, _, _ in _rollcoater.INPUTS)
_DEFAULTS = {name: default for name, default, _ in _rollcoater.INPUTS}
_UNITS = {name: unit for name, _, unit in _rollcoater.INPUTS}
_QUANTITIES = _rollcoater.TARGET_QUANTITIES
_VARIED = _rollcoater.VARIED_INPUTS
_OPTIONAL = _rollcoater.OPTIONAL_INPUTS

# Bytes a row of a sweep's table takes at most: 19 float64 and 2 int64 columns,
# the status text, the message reference and the share of a failed row's own
# message text.
ROW_BYTES = 21 * 8 + 60 + 8 + 20


# ---- names for annotations (the stub __init__.pyi spells them out) ----

Number = Union[float, int]
Values = Union[Number, Iterable[Number], npt.ArrayLike]
TargetQuantity = Literal["Hr", "Qr", "H1", "X1", "Pmax", "F"]
VariedInput = Literal["U2", "X2", "U1", "H0", "n"]
FloatArray = npt.NDArray[np.float64]
IntArray = npt.NDArray[np.int64]
TextArray = npt.NDArray[np.str_]
ObjectArray = npt.NDArray[np.object_]
Progress = Callable[[int, int], object]
# An input of monte_carlo(): fixed, (nominal, sd), or a frozen distribution.
Spread = Union[Number, Tuple[Number, Number], Any]
_COLUMN_TYPES = {"status": TextArray, "message": ObjectArray, "trials": IntArray, "N": IntArray}
# n is a column only of the tables of calls that give it (total=False would say so for every key).
SweepTable = TypedDict("SweepTable", {c: _COLUMN_TYPES.get(c, FloatArray) for c in _rollcoater.COLUMNS
                                      if c not in _rollcoater.OPTIONAL_INPUTS})
ResultsFile = TypedDict("ResultsFile", {
    **{n: float for n in _INPUTS}, "decimal_mark": str,
    "x": FloatArray, "P": FloatArray, "dPdx": FloatArray, "H": FloatArray, "U": FloatArray,
    "inlet_j": IntArray, "inlet_y": FloatArray, "inlet_U": FloatArray, "Qr": float, "Hr": float})


# ---- arguments ----

def _type_error(func, name, what, value):
    return TypeError(f"{func}() argument {name} must be {what}, not {type(value).__name__}")


_TEXTS = (str, bytes, bytearray)


def _is_array_like(v):
    return isinstance(v, np.ndarray) or (hasattr(v, "to_numpy") and hasattr(v, "dtype"))


def _number(func, name, v):
    """One number as float() takes it: not a text, not an array-like."""
    if isinstance(v, float):
        return v
    if isinstance(v, _TEXTS) or _is_array_like(v) or not (hasattr(v, "__float__") or hasattr(v, "__index__")):
        raise _type_error(func, name, "a number", v)
    try:
        return float(v)
    except TypeError:
        raise _type_error(func, name, "a number", v) from None


def _numbers_array(func, name, a, given):
    if a.dtype.kind == "O" and a.ndim <= 1:  # numbers held as Python objects
        try:
            a = np.array([_number_of(func, name, x) for x in a.reshape(-1)], dtype=np.float64)
        except TypeError:
            raise _type_error(func, name, "a number or an array-like of numbers", given) from None
    if a.dtype.kind not in "biuf":
        raise _type_error(func, name, "a number or an array-like of numbers", given)
    if a.ndim > 1:
        raise ValueError(f"{func}() argument {name} must have one dimension, not {a.ndim}")
    return np.ascontiguousarray(a, dtype=np.float64).reshape(-1)


def _too_many(func, name, count, limit):
    return MemoryError(
        f"{func}() argument {name} holds {'more than ' + str(limit) if count is None else count} values; "
        f"the table would take more than max_bytes allows ({limit} rows). Raise max_bytes= or stream "
        f"bigger studies to a file with `rollcoater-sweep -o FILE`")


_PLAIN = frozenset((float, int, bool))


def _values(func, name, v, limit):
    """The values of one input as a float64 array: a number, a NumPy array or
    scalar, a pandas Series or Index, or any iterable of numbers. A sized input
    longer than `limit` is refused before it is read; an unsized one is read
    only up to limit + 1 values."""
    # Texts are not numbers; mappings and sets have no order of their values.
    if isinstance(v, _TEXTS) or isinstance(v, (Mapping, Set)):
        raise _type_error(func, name, "a number or an array-like of numbers", v)
    if isinstance(v, (np.ndarray, np.generic)):
        if isinstance(v, np.ndarray) and v.size > limit:
            raise _too_many(func, name, v.size, limit)
        return _numbers_array(func, name, np.asarray(v), v)
    if _is_array_like(v):  # pandas Series and Index, and their kind
        try:
            size = len(v)
        except TypeError:
            size = None
        if size is not None and size > limit:
            raise _too_many(func, name, size, limit)
        try:
            a = np.asarray(v.to_numpy())
        except (TypeError, ValueError):
            raise _type_error(func, name, "a number or an array-like of numbers", v) from None
        return _numbers_array(func, name, a, v)
    if isinstance(v, range):
        try:
            size = len(v)
        except OverflowError:
            size = None
        if size is None or size > limit:
            raise _too_many(func, name, size, limit)
        if all(-2**62 < e < 2**62 for e in (v.start, v.stop, v.step)):
            return np.arange(v.start, v.stop, v.step, dtype=np.int64).astype(np.float64)
    if not hasattr(v, "__iter__"):
        return np.array([_number_of(func, name, v)], dtype=np.float64)
    if hasattr(v, "__len__"):
        try:
            size = len(v)
        except (TypeError, OverflowError):
            size = None
        if size is not None and size > limit:
            raise _too_many(func, name, size, limit)
    # Read in blocks, so that Ctrl+C is seen between them and an endless
    # iterable stops one value past the limit.
    it = iter(v)
    blocks, count = [], 0
    while True:
        block = list(islice(it, min(65536, limit + 1 - count)))
        if not block:
            break
        if not _PLAIN.issuperset(map(type, block)):
            block = [_number_of(func, name, x) for x in block]
        blocks.append(np.array(block, dtype=np.float64))
        count += len(block)
        if count > limit:
            raise _too_many(func, name, None, limit)
    return np.concatenate(blocks) if blocks else np.empty(0)


def _number_of(func, name, x):
    """An item of an input's values."""
    if isinstance(x, _TEXTS) or _is_array_like(x) and not isinstance(x, np.generic):
        raise _type_error(func, name, "a number or an array-like of numbers", x)
    try:
        return _number(func, name, x)
    except TypeError:
        raise _type_error(func, name, "a number or an array-like of numbers", x) from None


def _threads(func, threads):
    if threads is None:
        return 0
    try:
        n = operator.index(threads)
    except TypeError:
        raise _type_error(func, "threads", "an int or None", threads) from None
    if not 1 <= n <= 4096:
        raise ValueError(f"{func}() argument threads must be from 1 to 4096")
    return n


def _physical_memory():
    try:
        return os.sysconf("SC_PAGE_SIZE") * os.sysconf("SC_PHYS_PAGES")
    except (ValueError, OSError, AttributeError):
        return 8 << 30


def _row_limit(func, max_bytes):
    if max_bytes is None:
        max_bytes = _physical_memory() // 4
    else:
        try:
            max_bytes = operator.index(max_bytes)
        except TypeError:
            raise _type_error(func, "max_bytes", "an int or None", max_bytes) from None
    return max_bytes, max(1, min(max_bytes // ROW_BYTES, _rollcoater.MAX_CASES))


def _check_size(func, rows, max_bytes):
    if rows > _rollcoater.MAX_CASES:
        raise ValueError(f"{func}() would run {rows} cases, more than {_rollcoater.MAX_CASES}")
    if rows * ROW_BYTES > max_bytes:
        raise MemoryError(
            f"{func}() would build a table of {rows} cases, about {rows * ROW_BYTES / 1e6:.0f} MB, more than "
            f"max_bytes={max_bytes}. Raise max_bytes= or stream bigger studies to a file with "
            f"`rollcoater-sweep -o FILE`")


def _progress(func, progress):
    if progress is not None and not callable(progress):
        raise _type_error(func, "progress", "callable or None", progress)
    return progress


def _unknown(func, name):
    return TypeError(f"{func}() got an unexpected keyword argument '{name}'")


def _signature(leading, inputs_default, trailing, returns):
    """A signature whose keyword-only inputs come from the input table."""
    kw = inspect.Parameter.KEYWORD_ONLY
    params = list(leading)
    params += [inspect.Parameter(n, kw, default=inputs_default(n)) for n in _INPUTS]
    params += [inspect.Parameter(n, kw, default=d) for n, d in trailing]
    return inspect.Signature(params, return_annotation=returns)


def _frame(table):
    import pandas as pd
    return pd.DataFrame(table, copy=False)


# ---- solve() ----

_SOLVE_SIGNATURE = inspect.Signature(
    [inspect.Parameter(n, inspect.Parameter.POSITIONAL_OR_KEYWORD, default=_DEFAULTS[n]) for n in _INPUTS],
    return_annotation="Solution")


def solve(*args, **kwargs):
    # Keywords alone are the common call; the signature binds everything else
    # (and words Python's own errors).
    given = kwargs
    if args or not kwargs.keys() <= _DEFAULTS.keys():
        given = _SOLVE_SIGNATURE.bind(*args, **kwargs).arguments
    return _rollcoater.solve([_number("solve", n, given[n]) if n in given else _DEFAULTS[n] for n in _INPUTS])


solve.__signature__ = _SOLVE_SIGNATURE
solve.__doc__ = f"""Calculates one case as rollcoater-cli does and returns a Solution.

R1, R2: roll radii (cm); U1, U2: roll surface speeds (cm/s), U2 < 0 <= U1 and
U1 > |U2|; H0: minimum gap (cm); X2: inlet stagnation point (cm), X2 < 0;
Mu: viscosity (Pa.s); n: flow behaviour index of a power-law liquid,
tau = K |du/dy|^(n-1) du/dy, 0.2 <= n <= 2, with Mu its consistency K
(Pa.s^n); n = 1 is the Newtonian liquid. The defaults are the program's default case
({", ".join(f"{n}={_DEFAULTS[n]!r}" for n in _INPUTS)}).

Raises InputError for inputs the program rejects, SplitNotFound or
RangeTooLong when the search fails, FloatError when an invalid operation,
a division by zero or an overflow ends the calculation (for instance when
|X2| is larger than the smaller radius). The GIL is released while it runs.
"""


# ---- sweep() and solve_many() ----

def _target(func, target, vary):
    """sweep()'s target mode: target=(quantity, value), vary=(input, lo, hi)."""
    if target is None and vary is None:
        return None
    if target is None or vary is None:
        raise TypeError(f"{func}() needs both target and vary, or neither")
    try:
        quantity, value = target
        name, lo, hi = vary
    except (TypeError, ValueError):
        raise TypeError(f"{func}() argument target must be (quantity, value) and vary (input, lo, hi)") from None
    quantity, value, name, lo, hi = _target_arguments(func, quantity, value, name, (lo, hi))
    return quantity, value, name, lo, hi


def _one_of(names):
    """'"a", "b" or "c"' for the names a, b, c."""
    quoted = [f'"{n}"' for n in names]
    return ", ".join(quoted[:-1]) + " or " + quoted[-1]


def _target_arguments(func, quantity, target, vary, bracket):
    if quantity not in _QUANTITIES:
        raise ValueError(f"{func}() quantity must be {_one_of(_QUANTITIES)}, not {quantity!r}")
    if vary not in _VARIED:
        raise ValueError(f"{func}() vary must be {_one_of(_VARIED)}, not {vary!r}")
    target = _number(func, "target", target)
    if not math.isfinite(target):
        raise ValueError(f"{func}() argument target must be finite")
    # The bracket unpacks as `lo, hi = bracket` would.
    if isinstance(bracket, _TEXTS) or not hasattr(bracket, "__iter__"):
        raise _type_error(func, "bracket", "a pair of numbers", bracket)
    ends = list(islice(iter(bracket), 3))
    if len(ends) != 2:
        more = "not more" if len(ends) > 2 else f"not {len(ends)}"
        raise ValueError(f"{func}() argument bracket must hold two numbers, {more}")
    lo, hi = (_number(func, "bracket", e) for e in ends)
    if not (math.isfinite(lo) and math.isfinite(hi)):
        error = InputError(f"{func}() argument bracket must have finite ends, not ({lo!r}, {hi!r})")
        error.inputs, error.values = (vary,), (lo if not math.isfinite(lo) else hi,)
        raise error
    return quantity, target, vary, lo, hi


def _part(func, part):
    """part=(K, M): whole numbers with 1 <= K <= M, or None."""
    if part is None:
        return None
    what = "None or a pair (K, M) of ints with 1 <= K <= M"
    if not isinstance(part, (tuple, list)) or len(part) != 2:
        raise _type_error(func, "part", what, part)
    try:
        k, m = (operator.index(x) for x in part)
    except TypeError:
        raise _type_error(func, "part", what, part) from None
    if not 1 <= k <= m < 2 ** 64:
        raise ValueError(f"{func}() argument part must be {what}, not {(k, m)}")
    return k, m


def _table(func, zipped, threads, as_frame, progress, max_bytes, target, vary, inputs, part=None):
    threads = _threads(func, threads)
    part = _part(func, part)
    progress = _progress(func, progress)
    for name in inputs:
        if name not in _DEFAULTS:
            raise _unknown(func, name)
    goal = _target(func, target, vary)
    if goal is not None and goal[2] in inputs:
        raise TypeError(f"{func}() got the varied input '{goal[2]}' as a keyword argument; "
                        "its values come from vary")
    max_bytes, limit = _row_limit(func, max_bytes)
    columns = []
    for n in _INPUTS:
        columns.append(_values(func, n, inputs[n], limit) if n in inputs else np.array([_DEFAULTS[n]]))
    for n, c in zip(_INPUTS, columns):
        if len(c) == 0:
            raise ValueError(f"{func}() argument {n} holds no values")
    if zipped:
        lengths = {len(c) for c in columns} - {1}
        if len(lengths) > 1:
            given = ", ".join(f"{n}: {len(c)}" for n, c in zip(_INPUTS, columns) if len(c) != 1)
            raise ValueError(f"{func}() columns must have the same length or one value, not ({given})")
        rows = lengths.pop() if lengths else 1
    else:
        rows = math.prod(len(c) for c in columns)
        if part is not None and rows <= _rollcoater.MAX_CASES:
            rows = _rollcoater.part_range(rows, *part)[1]
    _check_size(func, rows, max_bytes)
    table = _rollcoater.run_table(columns, zipped, threads, progress, goal, part)
    # As in rollcoater-sweep's CSV: n only when the call gives or varies it.
    for n in _OPTIONAL:
        if n not in inputs and (goal is None or goal[2] != n):
            del table[n]
    return _frame(table) if as_frame else table


_TABLE_OPTIONS = (("threads", None), ("as_frame", False), ("progress", None), ("max_bytes", None))
_TABLE_DOC = """
Units: R1, R2, H0, X2 in cm, U1, U2 in cm/s, Mu in Pa.s. Each case runs as solve() and rollcoater-cli run it, on `threads` worker
threads (None: one per hardware thread) with the GIL released; the rows come
in case order whatever the number of threads. An input's values are a number
or an array-like of numbers: a list, tuple, range, generator or other iterable,
a NumPy array (at most one dimension) or scalar, a pandas Series or Index.
Anything else is a TypeError that names the argument.

Returns a dict of NumPy arrays (a pandas DataFrame with as_frame=True), one
entry per case, under the column names of rollcoater-sweep's CSV: R1 ... Mu
(and n when given or varied),
status (str: "ok", "input", "split-not-found", "range-too-long",
"float-error", "no-target"), message (object array of str; rows with the same
message share one str; "" when ok), trials (int64; also the marches of a
failed search), N (int64, -1 when not ok), X1, H1, Qr, Hr, Q, Pmax, xPmax,
Pmin, xPmin, F, Tau1max, Tau2max (float64, NaN when not ok). A failed case
does not raise.

progress(done, total), when given, is called from the calling thread at least
every 0.2 s while the cases run; an exception it raises, like Ctrl+C, stops
the run and is raised. The table's size is checked before any case runs: more
than max_bytes (default: a quarter of the physical memory; about {row} bytes a
row) raises MemoryError, as does an iterable that holds more values than that
allows (read only up to one value past the limit).
""".replace("{row}", str(ROW_BYTES))


def sweep(*args, **kwargs):
    bound = _SWEEP_SIGNATURE.bind(*args, **kwargs)
    a = dict(bound.arguments)
    inputs = {n: a.pop(n) for n in list(a) if n in _DEFAULTS}
    a.pop("kwargs", None)
    return _table("sweep", False, a.get("threads"), a.get("as_frame", False), a.get("progress"),
                  a.get("max_bytes"), a.get("target"), a.get("vary"), inputs, a.get("part"))


_SWEEP_SIGNATURE = _signature(
    [inspect.Parameter("threads", inspect.Parameter.POSITIONAL_OR_KEYWORD, default=None)],
    lambda n: _DEFAULTS[n], _TABLE_OPTIONS[1:] + (("target", None), ("vary", None), ("part", None)), "dict")
sweep.__signature__ = _SWEEP_SIGNATURE
sweep.__doc__ = """Runs every combination of the values given for the inputs.

The cases come in the order R1, R2, U1, U2, H0, X2, Mu, n with the last
varying fastest; an input not given keeps the default of solve().

Target mode: with target=(quantity, value) and vary=(input, lo, hi) every case
of the product of the other inputs is solved for the input (U2, X2, U1, H0 or n)
in [lo, hi] whose complete run gives the quantity (Hr, Qr, H1, X1, Pmax or F)
that value, as rollcoater-sweep --target QTY=VALUE --vary NAME=LO:HI does;
the row is that of the found case, or status "no-target" with the reason.

part=(K, M) runs only the K-th of M contiguous parts of the cases (their
sizes differ by one at most; a part may be empty), as rollcoater-sweep
--part K/M does: the parts' rows joined in order are the whole sweep's rows.
""" + _TABLE_DOC


def solve_many(**kwargs):
    bound = _SOLVE_MANY_SIGNATURE.bind(**kwargs)
    a = dict(bound.arguments)
    inputs = {n: a.pop(n) for n in list(a) if n in _DEFAULTS}
    return _table("solve_many", True, a.get("threads"), a.get("as_frame", False), a.get("progress"),
                  a.get("max_bytes"), None, None, inputs)


_SOLVE_MANY_SIGNATURE = _signature([], lambda n: _DEFAULTS[n], _TABLE_OPTIONS, "dict")
solve_many.__signature__ = _SOLVE_MANY_SIGNATURE
solve_many.__doc__ = """Runs a list of cases: the inputs' values zipped row by row.

Each input given is a column of values; a single number serves every row, and
the columns given with more than one value must agree in length. An input not
given keeps the default of solve(). Row i is the case made of the i-th values,
as solve() would calculate it, but a failed case fills its row (status and
message) instead of raising.
""" + _TABLE_DOC


# ---- solve_for() ----

def solve_for(quantity, target, vary, bracket, **kwargs):
    bound = _SOLVE_FOR_SIGNATURE.bind(quantity, target, vary, bracket, **kwargs)
    a = bound.arguments
    quantity, target, vary, lo, hi = _target_arguments("solve_for", quantity, target, vary, bracket)
    if vary in a:
        raise TypeError(f"solve_for() got the varied input '{vary}' as a keyword argument; "
                        "its values come from the bracket")
    fixed = [_number("solve_for", n, a[n]) if n in a else _DEFAULTS[n] for n in _INPUTS]
    rtol = _number("solve_for", "rtol", a.get("rtol", _rollcoater.TARGET_TOLERANCE))
    xtol = _number("solve_for", "xtol", a.get("xtol", 0.0))
    if not (rtol >= 0 and math.isfinite(rtol)) or not (xtol >= 0 and math.isfinite(xtol)):
        raise ValueError("solve_for() arguments rtol and xtol must be finite and not negative")
    return _rollcoater.solve_for(quantity, target, vary, lo, hi, fixed, rtol, xtol)


_SOLVE_FOR_SIGNATURE = _signature(
    [inspect.Parameter(n, inspect.Parameter.POSITIONAL_OR_KEYWORD) for n in ("quantity", "target", "vary", "bracket")],
    lambda n: _DEFAULTS[n], (("rtol", _rollcoater.TARGET_TOLERANCE), ("xtol", 0.0)), "Solution")
solve_for.__signature__ = _SOLVE_FOR_SIGNATURE
solve_for.__doc__ = """Finds the input value that gives a wanted result and returns its Solution.

Varies the input `vary` ("U2", "X2", "U1", "H0" or "n") inside `bracket` (lo, hi in
either order) until a complete run gives `target` for `quantity` ("Hr", "Qr",
"H1", "X1", "Pmax" or "F") within rtol relative (default 1e-10), by Brent's
method on the full calculation. With xtol > 0 (in the varied input's units,
cm or cm/s) the search also stops once the bracket round the target is
narrower than xtol, with the better end's run. The Solution's inputs say the
value found and its `runs` the calculations the search made. The other inputs
are keywords with the defaults of solve(); the varied one is not given.

For a Newtonian liquid (n = 1) the quantities are smooth in U1 and U2. Over
X2, H0 and n, and for a power-law liquid (n != 1) over U1 and U2 too, they
move in small steps, as the film-split search stops at the first trial whose
inlet pressure changes sign: a target inside a step has no solution, and the
error says where the quantity jumps over it.

Raises CalculationError with the message when the bracket holds no
solution: both ends on the same side of the target, a run at an end or
inside that fails or breaks an input rule, or a jump over the target.
Raises InputError for a bracket end that is not finite; ValueError for an
unknown quantity or input name, a target that is not finite or a bracket of
other than two items; TypeError for the varied input given as a keyword, an
unknown keyword, or a target, bracket or input that is not a number. The GIL
is released while it runs.
"""


# ---- Solution: dict, profile, notebook display ----

_SCALARS = ("X1", "H1", "N", "Qr", "Hr", "trials", "runs", "Pmax", "xPmax", "Pmin", "xPmin", "F", "Q",
            "Tau1max", "Tau2max")
_PROFILE = ("x", "P", "dPdx", "H")
_RESULT_UNITS = {"X1": "cm", "H1": "cm", "Qr": "cm3/s per cm", "Hr": "cm", "Q": "cm3/s per cm", "Pmax": "Pa",
                 "xPmax": "cm", "Pmin": "Pa", "xPmin": "cm", "F": "N/m", "Tau1max": "Pa", "Tau2max": "Pa"}


def _to_dict(self):
    """The inputs, the scalar results and the arrays x, P, dPdx, H, U as a dict."""
    d = {n: getattr(self, n) for n in _INPUTS}
    d.update((n, getattr(self, n)) for n in _SCALARS)
    d.update((n, getattr(self, n)) for n in _PROFILE + ("U",))
    return d


def _profile(self, as_frame=False):
    """x (cm), P (Pa), dPdx (Pa/cm) and H (cm) along the gap as columns: a dict
    of arrays, or a pandas DataFrame with as_frame=True."""
    columns = {n: getattr(self, n) for n in _PROFILE}
    return _frame(columns) if as_frame else columns


def _engineering(v, digits=5):
    """A number with an exponent that is a multiple of three: 1.2630e-1 -> 126.30e-3."""
    if v == 0 or not math.isfinite(v):
        return repr(float(v)) if not math.isfinite(v) else "0"
    exp = math.floor(math.log10(abs(v)) / 3) * 3
    mantissa = v / 10.0 ** exp
    if abs(float(f"{mantissa:.{digits}g}")) >= 1000:  # rounding carried into the next group
        exp += 3
        mantissa /= 1000
    text = f"{mantissa:.{digits}g}"
    return text if exp == 0 else f"{text}e{exp}"


def _repr_html(self):
    import html
    rows = [(n, _engineering(getattr(self, n)), _UNITS[n]) for n in _INPUTS]
    results = [(n, _engineering(getattr(self, n)), _RESULT_UNITS[n]) for n in _RESULT_UNITS]
    results += [("N", str(self.N), "grid intervals"), ("trials", str(self.trials), "marches")]

    def table(title, items):
        body = "".join(f"<tr><th style='text-align:left'>{html.escape(n)}</th>"
                       f"<td style='text-align:right'>{html.escape(v)}</td><td>{html.escape(u)}</td></tr>"
                       for n, v, u in items)
        return f"<table><caption>{title}</caption>{body}</table>"

    return ("<div><b>rollcoater.Solution</b><div style='display:flex;gap:2em'>"
            + table("inputs", rows) + table("results", results) + "</div></div>")


def _write(self, path, decimal_mark="."):
    """Writes the results file, byte for byte what rollcoater-cli writes for the same
    inputs: CR LF line ends, the viscosity label's mu in Shift_JIS. decimal_mark is
    "." or ",". Raises OSError when the file cannot be written."""
    self._write(path, decimal_mark)


def read_results(path):
    """Reads a results file as the program writes it (CR LF or LF line ends, "." or
    "," as its decimal mark) and returns a dict: the inputs R1 ... Mu and n (floats;
    n is 1.0 for a file of a Newtonian run),
    decimal_mark, the table as NumPy arrays x, P, dPdx, H and U (shape (rows, 11):
    the velocities at y = H * j / 20 for j = 0, 2, ..., 20), the inlet profile
    inlet_j, inlet_y, inlet_U (21 each), and Qr and Hr. The numbers are those the
    file shows, rounded as it shows them. Raises OSError when the file cannot be
    read and ResultsFileError when it is not a complete results file (also when it
    is not a regular file or larger than 16 MiB)."""
    return _rollcoater.read_results(path)


def _solution(state):
    """Unpickles a Solution: its saved numbers, not a new calculation."""
    return _rollcoater.solution_from_state(state)


def _reduce(self):
    return _solution, (self._state(),)


Solution.__reduce__ = _reduce
Solution.write = _write
Solution.to_dict = _to_dict
Solution.profile = _profile
Solution._repr_html_ = _repr_html
del _reduce, _write, _to_dict, _profile, _repr_html


# Tolerance studies, on the functions above.
from .tolerance import Summary, monte_carlo, sensitivity, summarize  # noqa: E402
