"""The arguments of the package's functions: the tables of inputs and results,
conversion to numbers and arrays, and the limits of a table. Every message
names the function and the argument."""

import inspect
import math
import numbers
import operator
import os
from collections.abc import Mapping, Set
from itertools import islice
from typing import Any, Dict, Iterable, List, Optional, Sequence, Tuple

import numpy as np
import numpy.typing as npt

from . import _rollcoater

FloatArray = npt.NDArray[np.float64]

# The inputs of a case, in order, with the program's default case.
INPUTS = tuple(name for name, _, _, _ in _rollcoater.INPUTS)
DEFAULTS = {name: default for name, default, _, _ in _rollcoater.INPUTS}
UNITS = {name: unit for name, _, unit, _ in _rollcoater.INPUTS}
DESCRIPTIONS = {name: text for name, _, _, text in _rollcoater.INPUTS}
OPTIONAL = _rollcoater.OPTIONAL_INPUTS
MIN_FLOW_INDEX, MAX_FLOW_INDEX = _rollcoater.FLOW_INDEX_RANGE

# The results, in the order of a table's columns.
RESULTS = tuple(name for name, *_ in _rollcoater.RESULTS)
RESULT_UNITS = {name: ascii_unit for name, _, ascii_unit, *_ in _rollcoater.RESULTS}
RESULT_DESCRIPTIONS = {name: text for name, _, _, text, *_ in _rollcoater.RESULTS}
COUNTS = tuple(name for name, _, _, _, count, *_ in _rollcoater.RESULTS if count)
# {result: (inputs in which it is smooth for n = 1, for n != 1)}.
SMOOTH = {name: (newtonian, power_law) for name, *_, newtonian, power_law in _rollcoater.RESULTS}
QUANTITIES = _rollcoater.TARGET_QUANTITIES
VARIED = _rollcoater.VARIED_INPUTS

# Bytes a row of a table takes at most: a float64 column per input and per
# result number, an int64 one per count, the status text, the message
# reference and the share of a failed row's own message text.
ROW_BYTES = 8 * (len(INPUTS) + len(RESULTS)) + 60 + 8 + 20

TEXTS = (str, bytes, bytearray)


def type_error(func: str, name: str, what: str, value: object) -> TypeError:
    return TypeError(f"{func}() argument {name} must be {what}, not {type(value).__name__}")


def bind(func: str, signature: inspect.Signature, *args: Any, **kwargs: Any) -> inspect.BoundArguments:
    """signature.bind(), its errors naming the function as Python's own do."""
    try:
        return signature.bind(*args, **kwargs)
    except TypeError as e:
        raise TypeError(f"{func}() {e}") from None


def unknown(func: str, name: object) -> TypeError:
    return TypeError(f"{func}() got an unexpected keyword argument '{name}'")


def one_of(names: Sequence[str]) -> str:
    """'"a", "b" or "c"' for the names a, b, c."""
    quoted = [f'"{n}"' for n in names]
    return ", ".join(quoted[:-1]) + " or " + quoted[-1]


def is_array_like(v: object) -> bool:
    return isinstance(v, np.ndarray) or (hasattr(v, "to_numpy") and hasattr(v, "dtype"))


def _is_complex(v: object) -> bool:
    return isinstance(v, numbers.Complex) and not isinstance(v, numbers.Real)


def number(func: str, name: str, v: Any) -> float:
    """One number as float() takes it (a NumPy scalar or 0-d array too): not a
    text, an array-like or a complex number."""
    if isinstance(v, float):
        return v
    if isinstance(v, np.ndarray) and v.ndim == 0:
        v = v[()]
    if (isinstance(v, TEXTS) or is_array_like(v) or _is_complex(v)
            or not (hasattr(v, "__float__") or hasattr(v, "__index__"))):
        raise type_error(func, name, "a number", v)
    try:
        return float(v)
    except TypeError:
        raise type_error(func, name, "a number", v) from None
    except OverflowError:
        raise OverflowError(f"{func}() argument {name} is too large for a float: {v!r}") from None


def number_of(func: str, name: str, x: Any) -> float:
    """An item of an input's values."""
    if isinstance(x, TEXTS) or is_array_like(x) and not isinstance(x, np.generic):
        raise type_error(func, name, "a number or an array-like of numbers", x)
    try:
        return number(func, name, x)
    except TypeError:
        raise type_error(func, name, "a number or an array-like of numbers", x) from None


def _numbers_array(func: str, name: str, a: FloatArray, given: object) -> FloatArray:
    if a.dtype.kind == "O" and a.ndim <= 1:  # numbers held as Python objects
        try:
            a = np.array([number_of(func, name, x) for x in a.reshape(-1)], dtype=np.float64)
        except TypeError:
            raise type_error(func, name, "a number or an array-like of numbers", given) from None
    if a.dtype.kind not in "biuf":
        raise type_error(func, name, "a number or an array-like of real numbers", given)
    if a.ndim > 1:
        raise ValueError(f"{func}() argument {name} must have one dimension, not {a.ndim}")
    with np.errstate(over="raise"):
        try:
            return np.ascontiguousarray(a, dtype=np.float64).reshape(-1)
        except (FloatingPointError, OverflowError):
            raise OverflowError(f"{func}() argument {name} holds a value too large for a float") from None


def _too_many(func: str, name: str, count: Optional[int], limit: int) -> MemoryError:
    return MemoryError(
        f"{func}() argument {name} holds {'more than ' + str(limit) if count is None else count} values; "
        f"the table would take more than max_bytes allows ({limit} rows). Raise max_bytes= or stream "
        f"bigger studies to a file with `rollcoater-sweep -o FILE`")


_PLAIN = frozenset((float, int, bool))


def _block(func: str, name: str, block: List[Any]) -> FloatArray:
    if _PLAIN.issuperset(map(type, block)):
        try:
            return np.array(block, dtype=np.float64)
        except OverflowError:
            pass  # an int too large: the item by item conversion names it
    return np.array([number_of(func, name, x) for x in block], dtype=np.float64)


def values(func: str, name: str, v: Any, limit: int) -> FloatArray:
    """The values of one input as a float64 array: a number, a NumPy array or
    scalar, a pandas Series or Index, or any iterable of numbers. A sized input
    longer than `limit` is refused before it is read; an unsized one is read
    only up to limit + 1 values."""
    # Texts are not numbers; mappings and sets have no order of their values.
    if isinstance(v, TEXTS) or isinstance(v, (Mapping, Set)):
        raise type_error(func, name, "a number or an array-like of numbers", v)
    if isinstance(v, (np.ndarray, np.generic)):
        if isinstance(v, np.ndarray) and v.size > limit:
            raise _too_many(func, name, v.size, limit)
        return _numbers_array(func, name, np.asarray(v), v)
    if is_array_like(v):  # pandas Series and Index, and their kind
        try:
            size = len(v)
        except TypeError:
            size = None
        if size is not None and size > limit:
            raise _too_many(func, name, size, limit)
        try:
            a = np.asarray(v.to_numpy())
        except (TypeError, ValueError):
            raise type_error(func, name, "a number or an array-like of numbers", v) from None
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
        return np.array([number_of(func, name, v)], dtype=np.float64)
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
        blocks.append(_block(func, name, block))
        count += len(block)
        if count > limit:
            raise _too_many(func, name, None, limit)
    return np.concatenate(blocks) if blocks else np.empty(0)


def whole(func: str, name: str, v: Any, what: str = "an int") -> int:
    """An int argument (operator.index)."""
    try:
        return operator.index(v)
    except TypeError:
        raise type_error(func, name, what, v) from None


def threads(func: str, v: Any) -> int:
    if v is None:
        return 0
    n = whole(func, "threads", v, "an int or None")
    if not 1 <= n <= 4096:
        raise ValueError(f"{func}() argument threads must be from 1 to 4096")
    return n


def _physical_memory() -> int:
    try:
        return os.sysconf("SC_PAGE_SIZE") * os.sysconf("SC_PHYS_PAGES")
    except (ValueError, OSError, AttributeError):
        return 8 << 30


def row_limit(func: str, max_bytes: Any) -> Tuple[int, int]:
    """(max_bytes, the rows it allows); None: a quarter of the physical memory."""
    if max_bytes is None:
        max_bytes = _physical_memory() // 4
    else:
        max_bytes = whole(func, "max_bytes", max_bytes, "an int or None")
    return max_bytes, max(1, min(max_bytes // ROW_BYTES, _rollcoater.MAX_CASES))


def check_size(func: str, rows: int, max_bytes: int) -> None:
    if rows > _rollcoater.MAX_CASES:
        raise ValueError(f"{func}() would run {rows} cases, more than {_rollcoater.MAX_CASES}")
    if rows * ROW_BYTES > max_bytes:
        raise MemoryError(
            f"{func}() would build a table of {rows} cases, about {rows * ROW_BYTES / 1e6:.0f} MB, more than "
            f"max_bytes={max_bytes}. Raise max_bytes= or stream bigger studies to a file with "
            f"`rollcoater-sweep -o FILE`")


def progress(func: str, v: Any) -> Any:
    if v is not None and not callable(v):
        raise type_error(func, "progress", "callable or None", v)
    return v


def client(func: str, v: Any) -> Any:
    """A distributed.Client (anything with its scatter, submit and nthreads) or None."""
    if v is not None and not all(callable(getattr(v, a, None)) for a in ("scatter", "submit", "nthreads")):
        raise type_error(func, "client", "a distributed.Client or None", v)
    return v


def target_arguments(func: str, quantity: Any, target: Any, vary: Any,
                     bracket: Any) -> Tuple[str, float, str, float, float]:
    if quantity not in QUANTITIES:
        raise ValueError(f"{func}() quantity must be {one_of(QUANTITIES)}, not {quantity!r}")
    if vary not in VARIED:
        raise ValueError(f"{func}() vary must be {one_of(VARIED)}, not {vary!r}")
    target = number(func, "target", target)
    if not math.isfinite(target):
        raise ValueError(f"{func}() argument target must be finite")
    # The bracket unpacks as `lo, hi = bracket` would.
    if isinstance(bracket, TEXTS) or not hasattr(bracket, "__iter__"):
        raise type_error(func, "bracket", "a pair of numbers", bracket)
    ends = list(islice(iter(bracket), 3))
    if len(ends) != 2:
        more = "not more" if len(ends) > 2 else f"not {len(ends)}"
        raise ValueError(f"{func}() argument bracket must hold two numbers, {more}")
    lo, hi = (number(func, "bracket", e) for e in ends)
    if not (math.isfinite(lo) and math.isfinite(hi)):
        error = _rollcoater.InputError(f"{func}() argument bracket must have finite ends, not ({lo!r}, {hi!r})")
        error.inputs, error.values = (vary,), (lo if not math.isfinite(lo) else hi,)
        raise error
    return quantity, target, vary, lo, hi


def part(func: str, v: Any) -> Optional[Tuple[int, int]]:
    """part=(K, M): whole numbers with 1 <= K <= M, or None."""
    if v is None:
        return None
    what = "None or a pair (K, M) of ints with 1 <= K <= M"
    if not isinstance(v, (tuple, list)) or len(v) != 2:
        raise type_error(func, "part", what, v)
    try:
        k, m = (operator.index(x) for x in v)
    except TypeError:
        raise type_error(func, "part", what, v) from None
    if not 1 <= k <= m < 2 ** 64:
        raise ValueError(f"{func}() argument part must be {what}, not {(k, m)}")
    return k, m


# The columns a table has after the inputs.
OUTPUTS = frozenset(("status", "message") + RESULTS)


def input_names(func: str, given: Iterable[Any], others: bool = False) -> List[Any]:
    """Checks the names of `given`: each an input's, or with `others` any other
    name (returned, in order) but a column of the table's own. A name that is
    an input's but for letter case ("h0") is a ValueError naming both."""
    folded = {n.casefold(): n for n in INPUTS}
    rest = []
    for name in given:
        if name in DEFAULTS:
            continue
        if others and name in OUTPUTS:
            raise ValueError(f"{func}() frame has a column {name!r}, which the result has too; drop or rename it")
        if isinstance(name, str) and name not in OUTPUTS and name.casefold() in folded:
            raise ValueError(f"{func}() column {name!r} differs from the input {folded[name.casefold()]!r} "
                             "only in letter case; rename it")
        if not others:
            raise unknown(func, name)
        rest.append(name)
    return rest


def frame(table: Mapping[str, Any], index: Any = None) -> Any:
    import pandas as pd  # type: ignore[import]
    return pd.DataFrame(table, index=index, copy=False)
