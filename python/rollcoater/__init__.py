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
from typing import Any, Callable, Dict, Hashable, Iterable, Literal, Protocol, Sequence, Tuple, TypedDict, Union

import numpy as np
import numpy.typing as npt

from . import _args, _rollcoater
from ._args import DEFAULTS as _DEFAULTS, INPUTS as _INPUTS, ROW_BYTES
from ._text import engineering_text as _engineering_text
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
    "Progress", "SweepTable", "ResultsFile", "ROW_BYTES", "InputName", "ResultName", "Frame", "Entropy", "Seed",
    "Stats", "StudyTable", "Sensitivities", "Quantities", "Quantiles",
]



def __dir__():
    return sorted(__all__ + ["__version__"])


# ---- names for annotations (the stub __init__.pyi spells them out) ----

Number = Union[float, int]
Values = Union[Number, Iterable[Number], npt.ArrayLike]
TargetQuantity = Literal[_args.QUANTITIES]  # type: ignore[valid-type]
VariedInput = Literal[_args.VARIED]  # type: ignore[valid-type]
FloatArray = npt.NDArray[np.float64]
IntArray = npt.NDArray[np.int64]
TextArray = npt.NDArray[np.str_]
ObjectArray = npt.NDArray[np.object_]
Progress = Callable[[int, int], object]
InputName = Literal[_INPUTS]  # type: ignore[valid-type]
ResultName = Literal[_args.RESULTS]  # type: ignore[valid-type]


class Frame(Protocol):
    """What the functions read of a pandas DataFrame (pandas has no types of its own here)."""

    @property
    def columns(self) -> Any: ...
    @property
    def attrs(self) -> Dict[Hashable, Any]: ...
    def __getitem__(self, key: Any) -> Any: ...
    def __len__(self) -> int: ...


# An input of monte_carlo(): fixed, (nominal, sd), or a frozen distribution.
Spread = Union[Number, Tuple[Number, Number], Sequence[Number], Any]
Entropy = Union[int, Tuple[int, ...]]
Seed = Union[None, int, Sequence[int], np.random.SeedSequence, np.random.Generator]
Stats = TypedDict("Stats", {"n": int, "mean": float, "sd": float, "quantiles": Dict[float, float]})
Quantities = Union[None, ResultName, Iterable[ResultName]]
Quantiles = Union[float, Iterable[float]]
_COLUMN_TYPES = {"status": TextArray, "message": ObjectArray, **{c: IntArray for c in _args.COUNTS}}
# n is a column only of the tables of calls that give it (total=False would say so for every key).
SweepTable = TypedDict("SweepTable", {c: _COLUMN_TYPES.get(c, FloatArray) for c in _rollcoater.COLUMNS
                                      if c not in _args.OPTIONAL})
ResultsFile = TypedDict("ResultsFile", {
    **{n: float for n in _INPUTS}, "decimal_mark": str,
    "x": FloatArray, "P": FloatArray, "dPdx": FloatArray, "H": FloatArray, "U": FloatArray,
    "inlet_j": IntArray, "inlet_y": FloatArray, "inlet_U": FloatArray, "Qr": float, "Hr": float})


def _signature(leading, inputs_default, trailing, returns):
    """A signature whose keyword-only inputs come from the input table."""
    kw = inspect.Parameter.KEYWORD_ONLY
    params = list(leading)
    params += [inspect.Parameter(n, kw, default=inputs_default(n)) for n in _INPUTS]
    params += [inspect.Parameter(n, kw, default=d) for n, d in trailing]
    return inspect.Signature(params, return_annotation=returns)


def _range(lo, hi):
    return f"{lo:g} <= n <= {hi:g}"


def _input_lines(names):
    """One line per input: "R1: radius of roll 1 (cm)"."""
    return "\n".join(f"{n}: {_args.DESCRIPTIONS[n]}" + (f" ({_args.UNITS[n]})" if _args.UNITS[n] else "")
                     for n in names)


# ---- solve() ----

_SOLVE_SIGNATURE = inspect.Signature(
    [inspect.Parameter(n, inspect.Parameter.POSITIONAL_OR_KEYWORD, default=_DEFAULTS[n]) for n in _INPUTS],
    return_annotation="Solution")


def solve(*args, **kwargs):
    # Keywords alone are the common call; the signature binds everything else
    # (and words Python's own errors).
    given = kwargs
    if args or not kwargs.keys() <= _DEFAULTS.keys():
        given = _args.bind("solve", _SOLVE_SIGNATURE, *args, **kwargs).arguments
    return _rollcoater.solve([_args.number("solve", n, given[n]) if n in given else _DEFAULTS[n] for n in _INPUTS])


solve.__signature__ = _SOLVE_SIGNATURE
solve.__doc__ = f"""Calculates one case as rollcoater-cli does and returns a Solution.

{_input_lines(_INPUTS)}

The window's rules: U2 < 0 <= U1, U1 > |U2| and X2 < 0; then
{_range(_args.MIN_FLOW_INDEX, _args.MAX_FLOW_INDEX)} (a power-law liquid, tau = K |du/dy|^(n-1) du/dy,
whose consistency K is Mu, in Pa.s^n; n = 1 is the Newtonian liquid); and
R1, R2, H0 and Mu positive. The defaults are the program's default case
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
    return _args.target_arguments(func, quantity, value, name, (lo, hi))


def _table(func, zipped, threads, progress, max_bytes, target, vary, inputs, part=None):
    """The table of the cases (a dict of arrays); the columns of the inputs
    given, the required ones and the varied one, then the results."""
    threads = _args.threads(func, threads)
    part = _args.part(func, part)
    progress = _args.progress(func, progress)
    _args.input_names(func, inputs)
    goal = _target(func, target, vary)
    if goal is not None and goal[2] in inputs:
        raise TypeError(f"{func}() got the varied input '{goal[2]}' as a keyword argument; "
                        "its values come from vary")
    max_bytes, limit = _args.row_limit(func, max_bytes)
    columns = [_args.values(func, n, inputs[n], limit) if n in inputs else np.array([_DEFAULTS[n]]) for n in _INPUTS]
    # The rows, for the size check; run_table checks that the columns have values and agree.
    if zipped:
        rows = max(len(c) for c in columns)
    else:
        rows = math.prod(len(c) for c in columns)
        if part is not None and rows <= _rollcoater.MAX_CASES:
            rows = _rollcoater.part_range(rows, *part)[1]
    _args.check_size(func, rows, max_bytes)
    return _rollcoater.run_table(func, columns, list(inputs), zipped, threads, progress, goal, part)


_RESULT_LINES = "\n".join(f"{n}: {_args.RESULT_DESCRIPTIONS[n]}" + (f" ({_args.RESULT_UNITS[n]})" if _args.RESULT_UNITS[n]
                                                                  else " (int64)") for n in _args.RESULTS)
_TABLE_OPTIONS = (("threads", None), ("as_frame", False), ("progress", None), ("max_bytes", None))
_TABLE_DOC = f"""
Units: {", ".join(f"{n} in {_args.UNITS[n]}" for n in _INPUTS if _args.UNITS[n])}.
Each case runs as solve() and rollcoater-cli run it, on `threads` worker
threads (None: one per hardware thread) with the GIL released; the rows come
in case order whatever the number of threads. An input's values are a number
or an array-like of numbers: a list, tuple, range, generator or other iterable,
a NumPy array (at most one dimension) or scalar, a pandas Series or Index.
Anything else is a TypeError that names the argument.

Returns a dict of NumPy arrays (a pandas DataFrame with as_frame=True), one
entry per case, under the column names of rollcoater-sweep's CSV: the inputs
{", ".join(n for n in _INPUTS if n not in _args.OPTIONAL)} (and {", ".join(_args.OPTIONAL)} when given or varied; float64),
status (str: "ok", "input", "split-not-found", "range-too-long",
"float-error", "no-target"), message (object array of str; rows with the same
message share one str; "" when ok), then the results (NaN when not ok;
N is then -1, and trials counts the marches of a failed search). A failed
case does not raise.

{_RESULT_LINES}

progress(done, total), when given, is called from the calling thread at least
every 0.2 s while the cases run; an exception it raises, like Ctrl+C, stops
the run and is raised. The table's size is checked before any case runs: more
than max_bytes (default: a quarter of the physical memory; about {ROW_BYTES} bytes a
row) raises MemoryError, as does an iterable that holds more values than that
allows (read only up to one value past the limit).
"""


def sweep(*args, **kwargs):
    bound = _args.bind("sweep", _SWEEP_SIGNATURE, *args, **kwargs)
    a = dict(bound.arguments)
    inputs = {n: a.pop(n) for n in list(a) if n in _DEFAULTS}
    a.pop("kwargs", None)
    table = _table("sweep", False, a.get("threads"), a.get("progress"), a.get("max_bytes"), a.get("target"),
                   a.get("vary"), inputs, a.get("part"))
    return _args.frame(table) if a.get("as_frame", False) else table


_SWEEP_SIGNATURE = _signature(
    [inspect.Parameter("threads", inspect.Parameter.POSITIONAL_OR_KEYWORD, default=None)],
    lambda n: _DEFAULTS[n], _TABLE_OPTIONS[1:] + (("target", None), ("vary", None), ("part", None)), "dict")
sweep.__signature__ = _SWEEP_SIGNATURE
sweep.__doc__ = f"""Runs every combination of the values given for the inputs.

The cases come in the order {", ".join(_INPUTS)} with the last
varying fastest; an input not given keeps the default of solve().

Target mode: with target=(quantity, value) and vary=(input, lo, hi) every case
of the product of the other inputs is solved for the input ({", ".join(_args.VARIED)})
in [lo, hi] whose complete run gives the quantity ({", ".join(_args.QUANTITIES)})
that value, as rollcoater-sweep --target QTY=VALUE --vary NAME=LO:HI does;
the row is that of the found case, or status "no-target" with the reason.

part=(K, M) runs only the K-th of M contiguous parts of the cases (their
sizes differ by one at most; a part may be empty), as rollcoater-sweep
--part K/M does: the parts' rows joined in order are the whole sweep's rows.
""" + _TABLE_DOC


def _is_frame(v):
    return type(v).__module__.startswith("pandas.") and type(v).__name__ == "DataFrame"


def _solve_frame(frame, keywords):
    """solve_many() of a pandas DataFrame: its input columns (with the input
    keywords) zipped; its other columns first and unchanged, its index kept."""
    names = list(frame.columns)
    if len(set(names)) != len(names):
        twice = next(n for n in names if names.count(n) > 1)
        raise ValueError(f"solve_many() frame has the column {twice!r} more than once")
    others = _args.input_names("solve_many", names, others=True)
    given = [n for n in names if n in _DEFAULTS]
    both = [n for n in given if n in keywords]
    if both:
        raise TypeError(f"solve_many() got the input '{both[0]}' both as a column of the frame and as a keyword")
    inputs = {**{n: frame[n] for n in given}, **{n: keywords.pop(n) for n in list(keywords) if n in _DEFAULTS}}
    options = (keywords.get("threads"), keywords.get("progress"), keywords.get("max_bytes"))
    if len(frame) == 0:  # the columns of such a table, without a row
        one = _table("solve_many", True, *options, None, None, {n: _DEFAULTS[n] for n in inputs})
        table = {k: v[:0] for k, v in one.items()}
    else:
        first = _INPUTS[0]  # a required input: its column sets the number of rows
        if first not in inputs:
            inputs[first] = np.full(len(frame), _DEFAULTS[first])
        table = _table("solve_many", True, *options, None, None, inputs)
    out = _args.frame(table, index=frame.index)
    for position, name in enumerate(others):
        out.insert(position, name, frame[name].array)
    return out


def solve_many(*args, **kwargs):
    if args:
        if len(args) > 1:
            raise TypeError(f"solve_many() takes at most 1 positional argument (a pandas DataFrame), "
                            f"but {len(args)} were given")
        if not _is_frame(args[0]):
            raise _args.type_error("solve_many", "frame", "a pandas DataFrame", args[0])
        bound = _args.bind("solve_many", _SOLVE_MANY_SIGNATURE, **kwargs)
        if "as_frame" in bound.arguments:
            raise TypeError("solve_many() of a DataFrame returns a DataFrame; as_frame does not apply")
        return _solve_frame(args[0], dict(bound.arguments))
    bound = _args.bind("solve_many", _SOLVE_MANY_SIGNATURE, **kwargs)
    a = dict(bound.arguments)
    inputs = {n: a.pop(n) for n in list(a) if n in _DEFAULTS}
    table = _table("solve_many", True, a.get("threads"), a.get("progress"), a.get("max_bytes"), None, None, inputs)
    return _args.frame(table) if a.get("as_frame", False) else table


_SOLVE_MANY_SIGNATURE = _signature([], lambda n: _DEFAULTS[n], _TABLE_OPTIONS, "dict")
solve_many.__signature__ = _signature(
    [inspect.Parameter("frame", inspect.Parameter.POSITIONAL_ONLY, default=None)],
    lambda n: _DEFAULTS[n], _TABLE_OPTIONS, "dict")
solve_many.__doc__ = """Runs a list of cases: the inputs' values zipped row by row.

Each input given is a column of values; a single number serves every row, and
the columns given with more than one value must agree in length. An input not
given keeps the default of solve(). Row i is the case made of the i-th values,
as solve() would calculate it, but a failed case fills its row (status and
message) instead of raising.

A pandas DataFrame as the one positional argument gives its columns named as
inputs (input keywords may add the others, as numbers or columns); the result
is then a DataFrame with the frame's index, its other columns first and
unchanged (a case id, say), then the table's. A column named as an input but
for letter case ("h0") raises ValueError.
""" + _TABLE_DOC


# ---- solve_for() ----

def solve_for(quantity, target, vary, bracket, **kwargs):
    bound = _args.bind("solve_for", _SOLVE_FOR_SIGNATURE, quantity, target, vary, bracket, **kwargs)
    a = bound.arguments
    quantity, target, vary, lo, hi = _args.target_arguments("solve_for", quantity, target, vary, bracket)
    if vary in a:
        raise TypeError(f"solve_for() got the varied input '{vary}' as a keyword argument; "
                        "its values come from the bracket")
    fixed = [_args.number("solve_for", n, a[n]) if n in a else _DEFAULTS[n] for n in _INPUTS]
    rtol = _args.number("solve_for", "rtol", a.get("rtol", _rollcoater.TARGET_TOLERANCE))
    xtol = _args.number("solve_for", "xtol", a.get("xtol", 0.0))
    if not (rtol >= 0 and math.isfinite(rtol)) or not (xtol >= 0 and math.isfinite(xtol)):
        raise ValueError("solve_for() arguments rtol and xtol must be finite and not negative")
    return _rollcoater.solve_for(quantity, target, vary, lo, hi, fixed, rtol, xtol)


_SOLVE_FOR_SIGNATURE = _signature(
    [inspect.Parameter(n, inspect.Parameter.POSITIONAL_OR_KEYWORD) for n in ("quantity", "target", "vary", "bracket")],
    lambda n: _DEFAULTS[n], (("rtol", _rollcoater.TARGET_TOLERANCE), ("xtol", 0.0)), "Solution")
solve_for.__signature__ = _SOLVE_FOR_SIGNATURE
solve_for.__doc__ = f"""Finds the input value that gives a wanted result and returns its Solution.

Varies the input `vary` ({_args.one_of(_args.VARIED)}) inside `bracket` (lo, hi in
either order) until a complete run gives `target` for `quantity`
({_args.one_of(_args.QUANTITIES)}) within rtol relative (default 1e-10), by Brent's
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


# ---- Solution: dict, profile, equality, notebook display ----

_SCALARS = _args.RESULTS + ("runs",)
_PROFILE = ("x", "P", "dPdx", "H")


def to_dict(self):
    """The inputs, the scalar results and the arrays x, P, dPdx, H, U as a dict."""
    d = {n: getattr(self, n) for n in _INPUTS}
    d.update((n, getattr(self, n)) for n in _SCALARS)
    d.update((n, getattr(self, n)) for n in _PROFILE + ("U",))
    return d


def profile(self, as_frame=False):
    """x (cm), P (Pa), dPdx (Pa/cm) and H (cm) along the gap as columns: a dict
    of arrays, or a pandas DataFrame with as_frame=True."""
    columns = {n: getattr(self, n) for n in _PROFILE}
    return _args.frame(columns) if as_frame else columns


def _same_numbers(a, b):
    """Float64 arrays equal bit for bit, a NaN equal to a NaN at the same place."""
    return a.shape == b.shape and bool(np.all((a.view(np.uint64) == b.view(np.uint64)) | (np.isnan(a) & np.isnan(b))))


def _numbers(state):
    """Every number of a Solution's state as one float64 array, and its counts."""
    _, inputs, x1, h1, n, qr, hr, trials, runs, data = state
    return np.concatenate([np.array([*inputs, x1, h1, qr, hr]), np.frombuffer(data, dtype=np.float64)]), (n, trials, runs)


def __eq__(self, other):
    """Every input and number equal bit for bit (a NaN equal to a NaN at the same place)."""
    if not isinstance(other, Solution):
        return NotImplemented
    a, a_counts = _numbers(self._state())
    b, b_counts = _numbers(other._state())
    return a_counts == b_counts and _same_numbers(a, b)


def _repr_html_(self):
    import html
    power_law = self.n != 1

    def input_row(n):
        unit = _rollcoater.POWER_LAW_UNITS.get(n, _args.UNITS[n]) if power_law else _args.UNITS[n]
        # Mu of a power-law liquid is its consistency K, in Pa.s^n.
        label = f"{n} (K)" if power_law and n in _rollcoater.POWER_LAW_UNITS else n
        return label, _engineering_text(getattr(self, n)), unit.replace("^n", "\u207f")

    rows = [input_row(n) for n in _INPUTS]
    numbers = [n for n in _args.RESULTS if n not in _args.COUNTS]
    results = [(n, _engineering_text(getattr(self, n)), _args.RESULT_UNITS[n]) for n in numbers]
    results += [(n, str(getattr(self, n)), "") for n in _args.COUNTS]

    def table(title, items):
        body = "".join(f"<tr><th style='text-align:left'>{html.escape(n)}</th>"
                       f"<td style='text-align:right'>{html.escape(v)}</td><td>{html.escape(u)}</td></tr>"
                       for n, v, u in items)
        return f"<table><caption>{title}</caption>{body}</table>"

    return ("<div><b>rollcoater.Solution</b><div style='display:flex;gap:2em'>"
            + table("inputs", rows) + table("results", results) + "</div></div>")


def write(self, path, decimal_mark="."):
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


for _method in (_reduce, write, to_dict, profile, __eq__, _repr_html_):
    _name = "__reduce__" if _method is _reduce else _method.__name__
    _method.__qualname__ = f"Solution.{_name}"
    setattr(Solution, _name, _method)
# Equal Solutions need not be the same object, and a Solution is no key.
Solution.__hash__ = None
del _reduce, write, to_dict, profile, __eq__, _repr_html_, _method, _name


# Tolerance studies, on the functions above.
from .tolerance import Sensitivities, StudyTable, Summary, monte_carlo, sensitivity, summarize  # noqa: E402
