"""Tolerance studies: Monte-Carlo samples of the inputs, their summary, and
local sensitivities.

monte_carlo() draws the samples in chunks of CHUNK_SIZE, chunk i with its own
generators seeded by the i-th child of numpy.random.SeedSequence(seed), so the
same (samples, seed) gives the same numbers on one machine or on any Dask
cluster, whatever the order in which the chunks run.
"""

import csv
import inspect
import io
import math
import numbers
import operator
from collections.abc import Iterable, Mapping
from itertools import islice
from typing import Any, Callable, Dict, Iterator, List, Optional, Sequence, Tuple, Union, cast

import numpy as np
import numpy.typing as npt

import rollcoater

from . import _args
from ._text import engineering_text

__all__ = ["monte_carlo", "summarize", "sensitivity", "Summary", "StudyTable", "Sensitivities", "CHUNK_SIZE",
           "QUANTITIES", "PROBABILITIES", "RESOLUTION", "SMOOTH_STEP", "STAIR_STEP"]

_INPUTS = _args.INPUTS
FloatArray = npt.NDArray[np.float64]
Entropy = Union[int, Tuple[int, ...]]
Stats = rollcoater.Stats

# Samples a chunk holds: part of what makes the numbers, so it never changes with the machine.
CHUNK_SIZE = 10_000
# The quantities a summary covers and the probabilities of its quantiles, by default.
QUANTITIES = ("Hr", "Qr", "Pmax", "F")
PROBABILITIES = (0.05, 0.5, 0.95)
# Relative width of the streamed histograms' bins: bin b covers
# |x| in [(1 + RESOLUTION)^b, (1 + RESOLUTION)^(b + 1)), one set per sign.
RESOLUTION = 1e-4
_LOG_STEP = math.log1p(RESOLUTION)
# Distinct failure messages kept per status; the rest are counted together.
_MESSAGES_KEPT = 20
_OTHER_MESSAGES = "(other messages)"


# ---- the inputs' spreads ----

class _Fixed:
    def __init__(self, value: float) -> None:
        self.value = value

    def draw(self, rng: np.random.Generator, n: int) -> Union[float, FloatArray]:
        return self.value


class _Normal:
    def __init__(self, nominal: float, sd: float) -> None:
        self.nominal, self.sd = nominal, sd

    def draw(self, rng: np.random.Generator, n: int) -> Union[float, FloatArray]:
        return rng.normal(self.nominal, self.sd, n)


class _Frozen:
    def __init__(self, name: str, dist: Any) -> None:
        self.name, self.dist = name, dist

    def draw(self, rng: np.random.Generator, n: int) -> Union[float, FloatArray]:
        drawn = self.dist.rvs(size=n, random_state=rng)
        try:
            a = np.asarray(drawn, dtype=np.float64)
        except (TypeError, ValueError):
            raise TypeError(f"monte_carlo() argument {self.name}: the distribution's rvs(size={n}) must return "
                            f"real numbers, not {type(drawn).__name__}") from None
        if a.size != n:
            raise ValueError(f"monte_carlo() argument {self.name}: the distribution's rvs(size={n}) returned "
                             f"{a.size} values (shape {a.shape}); expected {n}")
        return a.reshape(n)


_Spread = Union[_Fixed, _Normal, _Frozen]
# (entropy, spawn key, pool size) of a study's root SeedSequence.
_Root = Tuple[Entropy, Tuple[int, ...], int]


def _real(name: str, v: Any) -> float:
    if isinstance(v, np.ndarray) and v.ndim == 0:
        v = v[()]
    if isinstance(v, (str, bytes, bytearray)) or not isinstance(v, numbers.Real):
        raise TypeError(f"monte_carlo() argument {name} must be a number, a pair (nominal, sd) or a frozen "
                        f"distribution, not {type(v).__name__}")
    return _args.number("monte_carlo", name, v)


def _spread(name: str, v: Any) -> _Spread:
    if name not in _INPUTS:
        raise TypeError(f"monte_carlo() got an unexpected keyword argument '{name}'")
    if hasattr(v, "rvs"):
        return _Frozen(name, v)
    if isinstance(v, (tuple, list)):
        if len(v) != 2:
            raise ValueError(f"monte_carlo() argument {name} must be a pair (nominal, sd), not {len(v)} items")
        nominal, sd = _real(name, v[0]), _real(name, v[1])
        if not (math.isfinite(nominal) and math.isfinite(sd) and sd >= 0):
            raise ValueError(f"monte_carlo() argument {name}: the nominal value must be finite and the standard "
                             "deviation finite and not negative")
        return _Normal(nominal, sd)
    return _Fixed(_real(name, v))


def _seed(seed: Any) -> _Root:
    """(entropy, spawn_key, pool_size) of the study's root SeedSequence: fresh
    entropy for None, the int itself, a SeedSequence's own, or 128 bits drawn
    from a Generator (which NumPy 1.24 cannot spawn from)."""
    if seed is None:
        seed = np.random.SeedSequence()
    elif isinstance(seed, np.random.Generator):
        seed = np.random.SeedSequence(int.from_bytes(seed.bytes(16), "little"))
    elif isinstance(seed, (list, tuple)):  # the entropy of a SeedSequence made from a sequence
        if not 0 < len(seed) <= 1000:
            raise ValueError("monte_carlo() argument seed must hold from 1 to 1000 ints when it is a sequence")
        try:
            seed = np.random.SeedSequence(tuple(_args.whole("monte_carlo", "seed", v) for v in seed))
        except ValueError as e:
            raise ValueError(f"monte_carlo() argument seed: {e}") from None
    if isinstance(seed, np.random.SeedSequence):
        given = seed.entropy
        entropy: Entropy = given if isinstance(given, int) else tuple(cast(Sequence[int], given))
        return entropy, tuple(seed.spawn_key), seed.pool_size
    what = "None, an int (0 or more), a numpy.random.SeedSequence or a numpy.random.Generator"
    if isinstance(seed, (bool, float)):
        raise _args.type_error("monte_carlo", "seed", what, seed)
    entropy = _args.whole("monte_carlo", "seed", seed, what)
    if entropy < 0:
        raise ValueError(f"monte_carlo() argument seed must be an int (0 or more), not {entropy}")
    return entropy, (), 4


def _chunk_inputs(spreads: Mapping[str, _Spread], seed: _Root, chunk: int,
                  samples: int) -> Tuple[Dict[str, Union[float, FloatArray]], int]:
    """The inputs of chunk `chunk`: input j (of R1 ... n) drawn by a generator
    of its own, from child j of the chunk's child of the root SeedSequence. So a
    spread added to a study leaves the others' numbers as they were, and the
    first samples of a chunk do not depend on how many it holds."""
    entropy, key, pool = seed
    n = min(CHUNK_SIZE, samples - chunk * CHUNK_SIZE)
    return {name: spreads[name].draw(np.random.default_rng(
        np.random.SeedSequence(entropy, spawn_key=key + (chunk, j), pool_size=pool)), n)
            for j, name in enumerate(_INPUTS) if name in spreads}, n


def _chunk_table(spreads: Mapping[str, _Spread], seed: _Root, chunk: int, samples: int,
                 threads: Optional[int]) -> Dict[str, Any]:
    columns, n = _chunk_inputs(spreads, seed, chunk, samples)
    # A fixed input stays one value, which solve_many gives to every row; with
    # nothing drawn, R1 at its value is the column that sets the rows.
    if all(np.ndim(v) == 0 for v in columns.values()):
        first = _INPUTS[0]
        columns[first] = np.full(n, columns.get(first, _args.DEFAULTS[first]))
    # Each column is one value or a chunk's array, which the stub's types of an input do not say apart.
    run: Any = rollcoater.solve_many
    table: Dict[str, Any] = run(threads=threads, **columns)
    return table


def _chunk_summary(spreads: Mapping[str, _Spread], seed: _Root, chunk: int, samples: int, threads: Optional[int],
                   quantities: Tuple[str, ...]) -> "_Partial":
    return _Partial.of(_chunk_table(spreads, seed, chunk, samples, threads), quantities)


class StudyTable(Dict[str, npt.NDArray[Any]]):
    """monte_carlo()'s table: solve_many's columns, and `entropy`, the entropy of
    the study's root SeedSequence, so that monte_carlo(samples, seed=entropy)
    draws the same numbers again."""

    entropy: Entropy = 0

    def __repr__(self) -> str:
        return f"StudyTable({dict.__repr__(self)}, entropy={self.entropy!r})"


# ---- summaries ----

class _Moments:
    """Count, mean and sum of squared deviations, merged by Chan's formula."""

    def __init__(self, n: int = 0, mean: float = 0.0, m2: float = 0.0) -> None:
        self.n, self.mean, self.m2 = n, mean, m2

    @classmethod
    def of(cls, x: FloatArray) -> "_Moments":
        if len(x) == 0:
            return cls()
        mean = float(np.mean(x))
        return cls(len(x), mean, float(np.sum((x - mean) ** 2)))

    def merge(self, o: "_Moments") -> None:
        if o.n == 0:
            return
        if self.n == 0:
            self.n, self.mean, self.m2 = o.n, o.mean, o.m2
            return
        n = self.n + o.n
        delta = o.mean - self.mean
        self.mean += delta * o.n / n
        self.m2 += o.m2 + delta * delta * self.n * o.n / n
        self.n = n


# Keeps the bin numbers of every finite double positive before the sign is applied.
_OFFSET = 1 << 24


def _bins(x: FloatArray) -> npt.NDArray[np.int64]:
    """Signed bin numbers of finite values: 0 for zero, +-(b + 1) for |x| in bin b."""
    a = np.abs(x)
    b = np.zeros(len(x), dtype=np.int64)
    nz = a > 0
    b[nz] = (np.floor(np.log(a[nz]) / _LOG_STEP).astype(np.int64) + _OFFSET) * np.sign(x[nz]).astype(np.int64)
    return b


def _histogram(x: FloatArray) -> Dict[int, int]:
    keys, counts = np.unique(_bins(x), return_counts=True)
    return dict(zip(keys.tolist(), counts.tolist()))


def _bin_value(key: int) -> float:
    """The middle (geometric) of a bin."""
    if key == 0:
        return 0.0
    b = abs(key) - _OFFSET
    return math.copysign(math.exp((b + 0.5) * _LOG_STEP), key)


class _Partial:
    """What a chunk leaves for the summary: moments, sparse histograms, failures."""

    def __init__(self, quantities: Tuple[str, ...]) -> None:
        self.samples = 0
        self.quantities = quantities
        self.moments = {q: _Moments() for q in quantities}
        self.histograms: Dict[str, Dict[int, int]] = {q: {} for q in quantities}
        self.failures: Dict[str, Dict[str, int]] = {}  # status -> {message: count}

    @classmethod
    def of(cls, table: Any, quantities: Tuple[str, ...]) -> "_Partial":
        p = cls(quantities)
        status = np.asarray(table["status"])
        p.samples = len(status)
        for q in quantities:
            x = _complete(table, q, status)
            p.moments[q] = _Moments.of(x)
            p.histograms[q] = _histogram(x)
        p._fail_rows(table, status)
        return p

    def _fail_rows(self, table: Any, status: npt.NDArray[Any]) -> None:
        messages = np.asarray(table["message"])
        for i in np.flatnonzero(status != "ok"):
            self._fail(str(status[i]), str(messages[i]), 1)

    def _fail(self, status: str, message: str, count: int) -> None:
        messages = self.failures.setdefault(status, {})
        if message not in messages and len(messages) >= _MESSAGES_KEPT:
            message = _OTHER_MESSAGES
        messages[message] = messages.get(message, 0) + count

    def merge(self, o: "_Partial") -> None:
        self.samples += o.samples
        for q in self.quantities:
            self.moments[q].merge(o.moments[q])
            h = self.histograms[q]
            for k, c in o.histograms[q].items():
                h[k] = h.get(k, 0) + c
        for status, messages in o.failures.items():
            for message, count in messages.items():
                self._fail(status, message, count)

    def summary(self, probabilities: Tuple[float, ...], entropy: Optional[Entropy]) -> "Summary":
        stats: Dict[str, Stats] = {}
        for q in self.quantities:
            m = self.moments[q]
            # Sorted keys: negative values by falling magnitude, zero, positive by rising magnitude.
            keys = sorted(self.histograms[q])
            counts = np.array([self.histograms[q][k] for k in keys], dtype=np.int64)
            cumulative = np.cumsum(counts)
            quantiles: List[float] = []
            for p in probabilities:
                if m.n == 0:
                    quantiles.append(math.nan)
                    continue
                # The bin of the order statistic of rank floor(p (n - 1)), from 0.
                rank = math.floor(p * (m.n - 1))
                quantiles.append(_bin_value(keys[int(np.searchsorted(cumulative, rank + 1))]))
            stats[q] = _stats(m.n, m.mean if m.n else math.nan,
                              math.sqrt(m.m2 / (m.n - 1)) if m.n > 1 else math.nan, probabilities, quantiles)
        return Summary(self.samples, stats, self.failures, RESOLUTION, entropy)


def _complete(table: Any, q: str, status: npt.NDArray[Any]) -> FloatArray:
    """The quantity's finite values on the complete rows, as float64."""
    x: FloatArray = np.asarray(table[q], dtype=np.float64)
    complete: FloatArray = x[(status == "ok") & np.isfinite(x)]
    return complete


def _stats(n: int, mean: float, sd: float, probabilities: Tuple[float, ...], quantiles: List[float]) -> Stats:
    return {"n": n, "mean": mean, "sd": sd, "quantiles": dict(zip(probabilities, quantiles))}


def _quantities(func: str, quantities: Any) -> Tuple[str, ...]:
    """The result names of a summary: QUANTITIES for None, one name, or an iterable of them (read once)."""
    if quantities is None:
        return QUANTITIES
    if isinstance(quantities, str):
        quantities = (quantities,)
    elif not isinstance(quantities, Iterable) or isinstance(quantities, (bytes, bytearray)):
        raise _args.type_error(func, "quantities", "a result's name, an iterable of names or None", quantities)
    names = []
    for q in islice(quantities, 4 * len(_args.RESULTS) + 1):
        if q not in _args.RESULTS:
            raise ValueError(f"{func}() quantities must name results among {', '.join(_args.RESULTS)}, not {q!r}")
        if q not in names:
            names.append(q)
    if len(names) == 0:
        raise ValueError(f"{func}() quantities must name at least one result")
    return tuple(names)


_MAX_QUANTILES = 1000


def _probabilities(func: str, quantiles: Any) -> Tuple[float, ...]:
    """The probabilities of the quantiles: one number or an iterable of at most 1000, each in [0, 1]."""
    if isinstance(quantiles, numbers.Real) or (isinstance(quantiles, np.ndarray) and quantiles.ndim == 0):
        quantiles = (quantiles,)
    if isinstance(quantiles, _args.TEXTS) or not isinstance(quantiles, Iterable):
        raise _args.type_error(func, "quantiles", "a probability or an iterable of them", quantiles)
    ps, count = [], 0
    for p in islice(quantiles, _MAX_QUANTILES + 1):
        p = _args.number(func, "quantiles", p)
        if not 0 <= p <= 1:
            raise ValueError(f"{func}() argument quantiles must hold probabilities from 0 to 1, not {p!r}")
        if p not in ps:
            ps.append(p)
        count += 1
    if count > _MAX_QUANTILES:
        raise ValueError(f"{func}() argument quantiles holds more than {_MAX_QUANTILES} probabilities")
    return tuple(ps)


def _number_text(v: Union[int, float]) -> str:
    return repr(v) if isinstance(v, float) else str(v)


class Summary:
    """The summary of a tolerance table.

    samples: the number of rows; stats[q] for each quantity q summarized (the
    names of the table's columns, in the order asked): n (complete rows), mean,
    sd (n - 1 in the denominator) and quantiles {p: value} for each
    probability p asked; failures: {status: {message: count}}; resolution: 0
    when the quantiles are exact (numpy.quantile of the table's values, linear
    between order statistics), else the relative width of the histogram bins
    they come from (a streamed quantile is the middle of the bin that holds
    the order statistic of rank floor(p (n - 1)), within RESOLUTION / 2 of it,
    relative); entropy: that of the study's root SeedSequence when it comes
    from monte_carlo(summary_only=True), else None.
    """

    def __init__(self, samples: int, stats: Dict[str, Stats], failures: Dict[str, Dict[str, int]],
                 resolution: float, entropy: Optional[Entropy] = None) -> None:
        self.samples, self.stats, self.failures, self.resolution = samples, stats, failures, resolution
        self.entropy = entropy

    @property
    def quantities(self) -> Tuple[str, ...]:
        """The names of the quantities summarized, in order."""
        return tuple(self.stats)

    @property
    def probabilities(self) -> Tuple[float, ...]:
        """The probabilities of the quantiles, in order."""
        first = next(iter(self.stats.values()), None)
        return tuple(first["quantiles"]) if first else ()

    @property
    def failed(self) -> float:
        """The fraction of the samples whose run failed."""
        count = sum(sum(m.values()) for m in self.failures.values())
        return count / self.samples if self.samples else 0.0

    def failed_by_status(self) -> Dict[str, float]:
        """{status: fraction of the samples}."""
        return {s: sum(m.values()) / self.samples for s, m in self.failures.items()}

    def _rows(self) -> List[Tuple[str, List[Union[int, float]]]]:
        """(label, one value per quantity) for each statistic, as to_csv writes them."""
        qs = self.quantities
        rows: List[Tuple[str, List[Union[int, float]]]] = [
            ("samples", [self.samples] * len(qs)), ("n", [self.stats[q]["n"] for q in qs]),
            ("mean", [float(self.stats[q]["mean"]) for q in qs]), ("sd", [float(self.stats[q]["sd"]) for q in qs])]
        rows += [(f"q{p * 100:g}%", [float(self.stats[q]["quantiles"][p]) for q in qs]) for p in self.probabilities]
        rows.append(("resolution", [float(self.resolution)] * len(qs)))
        rows.append(("failed", [self.failed] * len(qs)))
        for status in sorted(self.failures):
            for message, count in sorted(self.failures[status].items()):
                rows.append((f"failed {status}: {message}", [count / self.samples] * len(qs)))
        return rows

    def to_csv(self) -> str:
        """One row per statistic, the quantities as columns under the sweep's column names:

            statistic,Hr,Qr,Pmax,F
            samples,...          every row of the table
            n,...                the complete ones
            mean,... sd,... q5%,... q50%,... q95%,...   (the quantiles asked)
            resolution,...       0: exact; else the relative bin width of the quantiles
            failed,...           the fraction of failed samples (none of them has a quantity)
            failed split-not-found: Film split point can not be found!,...   one row per status and message

        Numbers are the shortest text that reads back to the same double.
        """
        out = io.StringIO()
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["statistic", *self.quantities])
        for label, values in self._rows():
            w.writerow([label, *map(_number_text, values)])
        return out.getvalue()

    def to_frame(self) -> Any:
        """The rows of to_csv() as a pandas DataFrame: the statistics as its index
        (named "statistic"), the quantities as columns of float64."""
        import pandas as pd  # type: ignore[import]
        rows = self._rows()
        frame = pd.DataFrame([values for _, values in rows], columns=list(self.quantities),
                             index=pd.Index([label for label, _ in rows], name="statistic"), dtype=np.float64)
        if self.entropy is not None:
            frame.attrs["entropy"] = self.entropy
        return frame

    def _repr_html_(self) -> str:
        import html
        head = "".join(f"<th>{html.escape(q)} ({html.escape(_args.RESULT_UNITS[q] or 'count')})</th>"
                       for q in self.quantities)
        body = "".join(
            f"<tr><th style='text-align:left'>{html.escape(label)}</th>"
            + "".join(f"<td style='text-align:right'>{html.escape(_text(label, v))}</td>" for v in values)
            + "</tr>" for label, values in self._rows())
        return (f"<div><b>rollcoater.Summary</b> of {self.samples} samples<table><tr><th></th>{head}</tr>"
                f"{body}</table></div>")

    def __repr__(self) -> str:
        parts = ", ".join(f"{q} mean {self.stats[q]['mean']!r} sd {self.stats[q]['sd']!r}" for q in self.quantities[:1])
        return f"<rollcoater.Summary of {self.samples} samples: {parts}, failed {self.failed:.3g}>"


def _text(label: str, v: Union[int, float]) -> str:
    """A cell of the notebook view: counts whole, fractions and results as the viewer writes numbers."""
    if label in ("samples", "n"):
        return str(v)
    return engineering_text(v)


def _columns_of(table: Any, quantities: Tuple[str, ...]) -> npt.NDArray[Any]:
    """The status column of a table of runs, after checking that it has the columns a summary reads."""
    expected = ("a table of runs (a dict of arrays or a DataFrame from monte_carlo, sweep or solve_many) "
                f"with the columns status, message, {', '.join(quantities)}")
    if isinstance(table, Summary) or not (isinstance(table, Mapping) or hasattr(table, "columns")):
        raise _args.type_error("summarize", "table", expected, table)
    missing = [c for c in ("status", "message", *quantities) if c not in table]
    if missing:
        raise ValueError(f"summarize() argument table must be {expected}; it has no {', '.join(missing)}")
    status = np.asarray(table["status"])
    for c in ("message", *quantities):
        if len(table[c]) != len(status):
            raise ValueError(f"summarize() argument table must have columns of one length: status has "
                             f"{len(status)} rows, {c} {len(table[c])}")
    return status


def summarize(table: Any, quantities: Any = None, quantiles: Any = PROBABILITIES) -> Summary:
    """The summary of a table of runs (from monte_carlo, sweep or solve_many; a
    dict of arrays or a DataFrame): for each quantity (a result's column name,
    or an iterable of them; None: Hr, Qr, Pmax and F) the mean, the standard
    deviation and the quantiles at the probabilities `quantiles` over the
    complete runs, exact (numpy.quantile); the fraction of failed runs by
    status and message. The entropy of a monte_carlo() table comes along."""
    quantities = _quantities("summarize", quantities)
    probabilities = _probabilities("summarize", quantiles)
    status = _columns_of(table, quantities)
    stats = {}
    for q in quantities:
        x = _complete(table, q, status)
        n = len(x)
        values = np.quantile(x, probabilities).tolist() if n and probabilities else [math.nan] * len(probabilities)
        stats[q] = _stats(n, float(np.mean(x)) if n else math.nan, float(np.std(x, ddof=1)) if n > 1 else math.nan,
                          probabilities, values)
    partial = _Partial(quantities)
    partial._fail_rows(table, status)
    attrs = getattr(table, "attrs", None)
    entropy = getattr(table, "entropy", None) if attrs is None else attrs.get("entropy")
    return Summary(len(status), stats, partial.failures, 0.0, entropy)


# ---- monte_carlo ----

def _samples(samples: Any) -> int:
    n = _args.whole("monte_carlo", "samples", samples)
    if n < 1:
        raise ValueError("monte_carlo() argument samples must be at least 1")
    return n


def _in_order(client: Any, submit: Callable[[int], Any], count: int, window: int) -> Iterator[Any]:
    """The results of submit(i) for i < count, in order, with at most `window` tasks out at a time."""
    futures: Dict[int, Any] = {}
    for i in range(count):
        while len(futures) < window and i + len(futures) < count:
            j = i + len(futures)
            futures[j] = submit(j)
        yield futures.pop(i).result()


def monte_carlo(samples: int, seed: Any = None, client: Any = None, summary_only: bool = False,
                max_bytes: Optional[int] = None, *, as_frame: bool = False, quantities: Any = None,
                quantiles: Any = PROBABILITIES, **inputs: Any) -> Any:
    """Runs `samples` cases whose inputs are drawn at random; returns the table or its summary.

    Each input R1 ... Mu, n is a number (fixed), a pair (nominal, sd) (a tuple
    or a list) for a normal spread, or a frozen distribution (anything with
    .rvs(size=, random_state=), such as scipy.stats.uniform(-10.1, 0.2)); an
    input not given keeps the default of solve().

    seed, as NumPy takes it: None (the default: fresh entropy from the system),
    an int (0 or more), a numpy.random.SeedSequence, or a numpy.random.Generator
    (128 bits drawn from it make the seed). The samples are drawn in chunks of
    CHUNK_SIZE; in chunk i input j (0 for R1 ... 6 for Mu, 7 for n) is drawn by
    numpy.random.default_rng(root.spawn(i + 1)[i].spawn(j + 1)[j]) where root is
    SeedSequence(seed): the same (samples, seed) gives the same numbers here and
    on any cluster, and adding a spread leaves the other inputs' numbers as
    they were. The result carries the root's entropy (`.entropy`, or
    `.attrs["entropy"]` of a DataFrame): seed=entropy repeats the study.

    The chunks run through rollcoater.solve_many (on all local cores), or with
    `client` (a distributed.Client) as one single-threaded task per chunk on
    its workers. Returns solve_many's table of all samples (the drawn inputs
    and their results, in sample order) as a StudyTable (a dict of arrays), or
    a pandas DataFrame with as_frame=True; a table larger than max_bytes
    (default: a quarter of the physical memory) raises MemoryError before
    anything runs. With summary_only=True no table is held: each chunk is
    summarized where it ran and the summaries are merged in chunk order into
    a Summary of `quantities` at the probabilities `quantiles` (as
    summarize() takes them) whose quantiles come from fixed-bin histograms
    (see Summary).
    """
    samples = _samples(samples)
    seed = _seed(seed)
    client = _args.client("monte_carlo", client)
    spreads = {name: _spread(name, v) for name, v in inputs.items()}
    if summary_only:
        if as_frame:
            raise TypeError("monte_carlo() returns a Summary with summary_only=True; as_frame does not apply "
                            "(Summary.to_frame() gives its DataFrame)")
        quantities = _quantities("monte_carlo", quantities)
        probabilities = _probabilities("monte_carlo", quantiles)
    elif quantities is not None or quantiles is not PROBABILITIES:
        raise TypeError("monte_carlo() takes quantities and quantiles only with summary_only=True; "
                        "summarize() the table otherwise")
    chunks = -(-samples // CHUNK_SIZE)
    if not summary_only:
        max_bytes, rows = _args.row_limit("monte_carlo", max_bytes)
        if samples > rows:
            raise MemoryError(f"monte_carlo() would build a table of {samples} samples, about "
                              f"{samples * _args.ROW_BYTES / 1e6:.0f} MB, more than the {rows} rows "
                              f"max_bytes={max_bytes} allows; summary_only=True merges chunk summaries instead")
    parts: Iterator[Any]
    if client is None:
        if summary_only:
            parts = (_chunk_summary(spreads, seed, c, samples, None, quantities) for c in range(chunks))
        else:
            parts = (_chunk_table(spreads, seed, c, samples, None) for c in range(chunks))
    else:
        [shared] = client.scatter([spreads], hash=False)
        if summary_only:
            def submit(c: int) -> Any:
                return client.submit(_chunk_summary, shared, seed, c, samples, 1, quantities, pure=False)
        else:
            def submit(c: int) -> Any:  # noqa: F811 (one of the two is defined)
                return client.submit(_chunk_table, shared, seed, c, samples, 1, pure=False)
        parts = _in_order(client, submit, chunks, 4 * max(1, sum(client.nthreads().values())))
    entropy = seed[0]
    if summary_only:
        total = _Partial(quantities)
        for p in parts:
            total.merge(p)
        return total.summary(probabilities, entropy)
    tables = list(parts)
    table = StudyTable((k, np.concatenate([t[k] for t in tables])) for k in tables[0])
    table.entropy = entropy
    if as_frame:
        frame = _args.frame(table)
        frame.attrs["entropy"] = entropy
        return frame
    return table


# ---- sensitivity ----

# Relative steps of the central differences: where a result is smooth in an
# input, and where it moves in stairs. Whatever moves X1 and H1 moves the
# results in stairs of about 1e-5 cm, as the film-split search stops at the
# first trial whose inlet pressure changes sign; a step of 1 % spans many
# of them and measures the slope of the staircase. Which is which comes from
# the table of results.
SMOOTH_STEP = 1e-4
STAIR_STEP = 1e-2
# Below this a step on a stair input measures a single stair.
_STAIR_LIMIT = 1e-3


def _smooth(quantity: str, name: str, n: float) -> bool:
    """Whether the result is smooth in the input for a liquid of flow index n."""
    newtonian, power_law = _args.SMOOTH[quantity]
    return name in (newtonian if n == 1 else power_law)


def _wrt(wrt: Any) -> Tuple[str, ...]:
    """wrt as a tuple of names: one name, or any iterable of them (read once)."""
    if wrt is None:
        return _INPUTS
    if isinstance(wrt, str):
        wrt = (wrt,)
    if isinstance(wrt, (bytes, bytearray)) or not isinstance(wrt, Iterable):
        raise _args.type_error("sensitivity", "wrt", "an input's name, an iterable of names or None", wrt)
    names = []
    for name in wrt:
        if name not in _INPUTS:
            raise ValueError(f"sensitivity() wrt must name inputs among {', '.join(_INPUTS)}, not {name!r}")
        names.append(name)
        if len(names) > len(_INPUTS) * 4:
            raise ValueError(f"sensitivity() wrt names more inputs than there are ({len(_INPUTS)})")
    return tuple(names)


def _step(step: Any) -> Optional[float]:
    if step is None:
        return None
    value = _args.number("sensitivity", "step", step)
    if not (0 < value < 1):
        raise ValueError(f"sensitivity() argument step must be a relative step between 0 and 1, not {value!r}")
    return value


def _shifted(quantity: str, inputs: Mapping[str, Any], name: str, x: float, to: float) -> float:
    """The quantity at the case with input `name` moved from x to `to`; a
    failure there says that the shift caused it."""
    try:
        value: float = getattr(rollcoater.solve(**dict(inputs, **{name: to})), quantity)
        return value
    except (rollcoater.InputError, rollcoater.CalculationError) as e:
        error = type(e)(f"sensitivity() moved {name} from {x!r} to {to!r} and the case there failed: {e}")
        for attribute in ("inputs", "values"):
            if hasattr(e, attribute):
                setattr(error, attribute, getattr(e, attribute))
        raise error from e


class Sensitivities(Dict[str, float]):
    """sensitivity()'s {input: slope}, with `steps` {input: the relative step
    used} and `note`: "" or why some slopes measured a stair rather than a slope."""

    def __init__(self, *args: Any, **kwargs: Any) -> None:
        super().__init__(*args, **kwargs)
        self.steps: Dict[str, float] = {}
        self.note = ""

    def __repr__(self) -> str:
        return f"Sensitivities({dict.__repr__(self)}, note={self.note!r})"


def sensitivity(quantity: str, wrt: Any = None, *, step: Any = None, **inputs: Any) -> Sensitivities:
    """Local sensitivities d(quantity)/d(input) at a case, by central differences.

    quantity is a result of a run (a column of a table after the message:
    "Hr", "Qr", "H1", "X1", "Pmax", "F", ...); inputs are the case's inputs (the
    defaults of solve() otherwise). wrt names the inputs (one name or any
    iterable of names; None: every input). Each derivative is
    (q(x + h) - q(x - h)) / 2h with h = step |x| (step at x = 0). The relative
    step defaults to SMOOTH_STEP (1e-4) where the quantity is smooth in the
    input (U1, U2 and Mu for a Newtonian liquid, n = 1; Mu, the consistency K,
    alone for a power-law one) and STAIR_STEP (1e-2) where it moves in stairs:
    X1 and H1 step by about 1e-5 cm as R1, R2, H0, X2 or n change (and U1 and
    U2 when n != 1), and a step of 1 % measures the slope over many stairs. A
    step below 1e-3 on such an input still answers, and the result's `note`
    says that it measured a stair rather than a slope. A step that rounds to
    nothing at x is a ValueError, and a failure at a shifted point names the
    input, the point and the shift. Returns a Sensitivities: {input: slope},
    with the steps used and the note.
    """
    if not isinstance(quantity, str) or quantity not in _args.SMOOTH:
        raise ValueError(f"sensitivity() quantity must name a result among {', '.join(_args.RESULTS)}, "
                         f"not {quantity!r}")
    wrt = _wrt(wrt)
    step = _step(step)
    _args.input_names("sensitivity", inputs)
    base = rollcoater.solve(**inputs)
    out = Sensitivities()
    stairs = []
    for name in wrt:
        smooth = _smooth(quantity, name, base.n)
        relative = step if step is not None else SMOOTH_STEP if smooth else STAIR_STEP
        if not smooth and relative < _STAIR_LIMIT:
            stairs.append(name)
        x = getattr(base, name)
        h = relative * abs(x) if x != 0 else relative
        width = (x + h) - (x - h)
        if not (width > 0 and math.isfinite(width)):
            raise ValueError(f"sensitivity() cannot differentiate in {name} at {name}={x!r}: the step "
                             f"{h!r} ({relative:g} of it) is lost in rounding")
        up = _shifted(quantity, inputs, name, x, x + h)
        down = _shifted(quantity, inputs, name, x, x - h)
        out[name] = (up - down) / width
        out.steps[name] = relative
    if stairs:
        out.note = (f"{quantity} moves in stairs in {', '.join(stairs)}: the film-split search stops at the first "
                    f"trial whose inlet pressure changes sign, so X1 and H1 step by about 1e-5 cm; a step of "
                    f"{step:g} measured a stair rather than a slope (the default step there is {STAIR_STEP:g})")
    return out


def _inputs_signature(func: Callable[..., Any], leading: List[inspect.Parameter]) -> None:
    """func's signature: `leading`, then the inputs as keywords with solve()'s defaults."""
    kw = inspect.Parameter.KEYWORD_ONLY
    inputs = inspect.signature(rollcoater.solve).parameters.values()
    setattr(func, "__signature__", inspect.Signature([*leading, *(p.replace(kind=kw) for p in inputs)]))


_POSITIONAL = inspect.Parameter.POSITIONAL_OR_KEYWORD
_KEYWORD = inspect.Parameter.KEYWORD_ONLY
_inputs_signature(monte_carlo, [inspect.Parameter("samples", _POSITIONAL)] + [
    inspect.Parameter(n, _POSITIONAL, default=d)
    for n, d in (("seed", None), ("client", None), ("summary_only", False), ("max_bytes", None))] + [
    inspect.Parameter(n, _KEYWORD, default=d)
    for n, d in (("as_frame", False), ("quantities", None), ("quantiles", PROBABILITIES))])
_inputs_signature(sensitivity, [inspect.Parameter("quantity", _POSITIONAL),
                                inspect.Parameter("wrt", _POSITIONAL, default=None),
                                inspect.Parameter("step", _KEYWORD, default=None)])
