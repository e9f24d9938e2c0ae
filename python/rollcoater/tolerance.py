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
from collections.abc import Iterable, Mapping

import numpy as np

import rollcoater

from . import _args

__all__ = ["monte_carlo", "summarize", "sensitivity", "Summary", "CHUNK_SIZE", "QUANTITIES", "PROBABILITIES",
           "RESOLUTION"]

_INPUTS = _args.INPUTS

# Samples a chunk holds: part of what makes the numbers, so it never changes with the machine.
CHUNK_SIZE = 10_000
# The quantities a summary covers and the probabilities of its quantiles.
QUANTITIES = ("Hr", "Qr", "Pmax", "F")
PROBABILITIES = (0.001, 0.01, 0.5, 0.99, 0.999)
# Relative width of the streamed histograms' bins: bin b covers
# |x| in [(1 + RESOLUTION)^b, (1 + RESOLUTION)^(b + 1)), one set per sign.
RESOLUTION = 1e-4
_LOG_STEP = math.log1p(RESOLUTION)
# Distinct failure messages kept per status; the rest are counted together.
_MESSAGES_KEPT = 20
_OTHER_MESSAGES = "(other messages)"


# ---- the inputs' spreads ----

class _Fixed:
    def __init__(self, value):
        self.value = value

    def draw(self, rng, n):
        return self.value


class _Normal:
    def __init__(self, nominal, sd):
        self.nominal, self.sd = nominal, sd

    def draw(self, rng, n):
        return rng.normal(self.nominal, self.sd, n)


class _Frozen:
    def __init__(self, name, dist):
        self.name, self.dist = name, dist

    def draw(self, rng, n):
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


def _real(name, v):
    if isinstance(v, (str, bytes, bytearray)) or not isinstance(v, numbers.Real):
        raise TypeError(f"monte_carlo() argument {name} must be a number, a pair (nominal, sd) or a frozen "
                        f"distribution, not {type(v).__name__}")
    return _args.number("monte_carlo", name, v)


def _spread(name, v):
    if name not in _INPUTS:
        raise TypeError(f"monte_carlo() got an unexpected keyword argument '{name}'")
    if hasattr(v, "rvs"):
        return _Frozen(name, v)
    if isinstance(v, tuple):
        if len(v) != 2:
            raise ValueError(f"monte_carlo() argument {name} must be a pair (nominal, sd), not {len(v)} items")
        nominal, sd = _real(name, v[0]), _real(name, v[1])
        if not (math.isfinite(nominal) and math.isfinite(sd) and sd >= 0):
            raise ValueError(f"monte_carlo() argument {name}: the nominal value must be finite and the standard "
                             "deviation finite and not negative")
        return _Normal(nominal, sd)
    return _Fixed(_real(name, v))


def _chunk_inputs(spreads, seed, chunk, samples):
    """The inputs of chunk `chunk`: input j (of R1 ... n) drawn by a generator
    of its own, from child j of the chunk's child of SeedSequence(seed). So a
    spread added to a study leaves the others' numbers as they were, and the
    first samples of a chunk do not depend on how many it holds."""
    n = min(CHUNK_SIZE, samples - chunk * CHUNK_SIZE)
    return {name: spreads[name].draw(np.random.default_rng(np.random.SeedSequence(seed, spawn_key=(chunk, j))), n)
            for j, name in enumerate(_INPUTS) if name in spreads}, n


def _chunk_table(spreads, seed, chunk, samples, threads):
    columns, n = _chunk_inputs(spreads, seed, chunk, samples)
    # A fixed input stays one value, which solve_many gives to every row; with
    # nothing drawn, R1 at its value is the column that sets the rows.
    if all(np.ndim(v) == 0 for v in columns.values()):
        first = _INPUTS[0]
        columns[first] = np.full(n, columns.get(first, _args.DEFAULTS[first]))
    return rollcoater.solve_many(threads=threads, **columns)


def _chunk_summary(spreads, seed, chunk, samples, threads=1):
    return _Partial.of(_chunk_table(spreads, seed, chunk, samples, threads))


# ---- summaries ----

class _Moments:
    """Count, mean and sum of squared deviations, merged by Chan's formula."""

    def __init__(self, n=0, mean=0.0, m2=0.0):
        self.n, self.mean, self.m2 = n, mean, m2

    @classmethod
    def of(cls, x):
        if len(x) == 0:
            return cls()
        mean = float(np.mean(x))
        return cls(len(x), mean, float(np.sum((x - mean) ** 2)))

    def merge(self, o):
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


def _bins(x):
    """Signed bin numbers of finite values: 0 for zero, +-(b + 1) for |x| in bin b."""
    a = np.abs(x)
    b = np.zeros(len(x), dtype=np.int64)
    nz = a > 0
    b[nz] = (np.floor(np.log(a[nz]) / _LOG_STEP).astype(np.int64) + _OFFSET) * np.sign(x[nz]).astype(np.int64)
    return b


def _histogram(x):
    keys, counts = np.unique(_bins(x), return_counts=True)
    return dict(zip(keys.tolist(), counts.tolist()))


def _bin_value(key):
    """The middle (geometric) of a bin."""
    if key == 0:
        return 0.0
    b = abs(key) - _OFFSET
    return math.copysign(math.exp((b + 0.5) * _LOG_STEP), key)


class _Partial:
    """What a chunk leaves for the summary: moments, sparse histograms, failures."""

    def __init__(self):
        self.samples = 0
        self.moments = {q: _Moments() for q in QUANTITIES}
        self.histograms = {q: {} for q in QUANTITIES}
        self.failures = {}  # status -> {message: count}

    @classmethod
    def of(cls, table):
        p = cls()
        status = np.asarray(table["status"])
        p.samples = len(status)
        for q in QUANTITIES:
            x = np.asarray(table[q], dtype=np.float64)
            x = x[np.isfinite(x)]
            p.moments[q] = _Moments.of(x)
            p.histograms[q] = _histogram(x)
        failed = np.flatnonzero(status != "ok")
        for i in failed:
            p._fail(str(status[i]), str(table["message"][i]), 1)
        return p

    def _fail(self, status, message, count):
        messages = self.failures.setdefault(status, {})
        if message not in messages and len(messages) >= _MESSAGES_KEPT:
            message = _OTHER_MESSAGES
        messages[message] = messages.get(message, 0) + count

    def merge(self, o):
        self.samples += o.samples
        for q in QUANTITIES:
            self.moments[q].merge(o.moments[q])
            h = self.histograms[q]
            for k, c in o.histograms[q].items():
                h[k] = h.get(k, 0) + c
        for status, messages in o.failures.items():
            for message, count in messages.items():
                self._fail(status, message, count)

    def summary(self):
        stats = {}
        for q in QUANTITIES:
            m = self.moments[q]
            # Sorted keys: negative values by falling magnitude, zero, positive by rising magnitude.
            keys = sorted(self.histograms[q])
            counts = np.array([self.histograms[q][k] for k in keys], dtype=np.int64)
            cumulative = np.cumsum(counts)
            quantiles = []
            for p in PROBABILITIES:
                if m.n == 0:
                    quantiles.append(math.nan)
                    continue
                # The bin of the order statistic of rank floor(p (n - 1)), from 0.
                rank = math.floor(p * (m.n - 1))
                quantiles.append(_bin_value(keys[int(np.searchsorted(cumulative, rank + 1))]))
            stats[q] = _stats(m.n, m.mean if m.n else math.nan,
                              math.sqrt(m.m2 / (m.n - 1)) if m.n > 1 else math.nan, quantiles)
        return Summary(self.samples, stats, self.failures, RESOLUTION)


def _stats(n, mean, sd, quantiles):
    return {"n": n, "mean": mean, "sd": sd, "quantiles": dict(zip(PROBABILITIES, quantiles))}


class Summary:
    """The summary of a tolerance table.

    samples: the number of rows; stats[q] for q in QUANTITIES: n (complete
    rows), mean, sd (n - 1 in the denominator) and quantiles {p: value} for p in
    PROBABILITIES; failures: {status: {message: count}}; resolution: 0 when
    the quantiles are exact (numpy.quantile of the table's values, linear
    between order statistics), else the relative width of the histogram bins
    they come from (a streamed quantile is the middle of the bin that holds
    the order statistic of rank floor(p (n - 1)), within RESOLUTION / 2 of it,
    relative).
    """

    def __init__(self, samples, stats, failures, resolution):
        self.samples, self.stats, self.failures, self.resolution = samples, stats, failures, resolution

    @property
    def failed(self):
        """The fraction of the samples whose run failed."""
        count = sum(sum(m.values()) for m in self.failures.values())
        return count / self.samples if self.samples else 0.0

    def failed_by_status(self):
        """{status: fraction of the samples}."""
        return {s: sum(m.values()) / self.samples for s, m in self.failures.items()}

    def to_csv(self):
        """One row per statistic, the quantities as columns under the sweep's column names:

            statistic,Hr,Qr,Pmax,F
            samples,...          every row of the table
            n,...                the complete ones
            mean,... sd,... q0.1%,... q1%,... q50%,... q99%,... q99.9%,...
            resolution,...       0: exact; else the relative bin width of the quantiles
            failed,...           the fraction of failed samples (none of them has a quantity)
            failed split-not-found: Film split point can not be found!,...   one row per status and message

        Numbers are the shortest text that reads back to the same double.
        """
        out = io.StringIO()
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["statistic", *QUANTITIES])
        w.writerow(["samples", *[self.samples] * len(QUANTITIES)])
        w.writerow(["n", *[self.stats[q]["n"] for q in QUANTITIES]])
        for key in ("mean", "sd"):
            w.writerow([key, *[repr(self.stats[q][key]) for q in QUANTITIES]])
        for p in PROBABILITIES:
            w.writerow([f"q{p * 100:g}%", *[repr(self.stats[q]["quantiles"][p]) for q in QUANTITIES]])
        w.writerow(["resolution", *[repr(float(self.resolution))] * len(QUANTITIES)])
        w.writerow(["failed", *[repr(self.failed)] * len(QUANTITIES)])
        for status in sorted(self.failures):
            for message, count in sorted(self.failures[status].items()):
                w.writerow([f"failed {status}: {message}", *[repr(count / self.samples)] * len(QUANTITIES)])
        return out.getvalue()

    def __repr__(self):
        hr = self.stats["Hr"]
        return (f"<rollcoater.Summary of {self.samples} samples: Hr mean {hr['mean']!r} sd {hr['sd']!r}, "
                f"failed {self.failed:.3g}>")


def _columns_of(table):
    """The status column of a table of runs, after checking that it has the columns a summary reads."""
    expected = ("a table of runs (a dict of arrays or a DataFrame from monte_carlo, sweep or solve_many) "
                f"with the columns status, message, {', '.join(QUANTITIES)}")
    if isinstance(table, Summary) or not (isinstance(table, Mapping) or hasattr(table, "columns")):
        raise _args.type_error("summarize", "table", expected, table)
    missing = [c for c in ("status", "message", *QUANTITIES) if c not in table]
    if missing:
        raise ValueError(f"summarize() argument table must be {expected}; it has no {', '.join(missing)}")
    status = np.asarray(table["status"])
    for c in ("message", *QUANTITIES):
        if len(table[c]) != len(status):
            raise ValueError(f"summarize() argument table must have columns of one length: status has "
                             f"{len(status)} rows, {c} {len(table[c])}")
    return status


def summarize(table):
    """The summary of a table of runs (from monte_carlo, sweep or solve_many; a
    dict of arrays or a DataFrame): mean, standard deviation and the 0.1, 1,
    50, 99 and 99.9 % quantiles of Hr, Qr, Pmax and F over the complete runs,
    exact; the fraction of failed runs by status and message."""
    status = _columns_of(table)
    stats = {}
    for q in QUANTITIES:
        x = np.asarray(table[q], dtype=np.float64)
        x = x[np.isfinite(x)]
        n = len(x)
        quantiles = np.quantile(x, PROBABILITIES).tolist() if n else [math.nan] * len(PROBABILITIES)
        stats[q] = _stats(n, float(np.mean(x)) if n else math.nan, float(np.std(x, ddof=1)) if n > 1 else math.nan,
                          quantiles)
    partial = _Partial()
    for i in np.flatnonzero(status != "ok"):
        partial._fail(str(status[i]), str(np.asarray(table["message"])[i]), 1)
    return Summary(len(status), stats, partial.failures, 0.0)


# ---- monte_carlo ----

def _samples(samples):
    n = _args.whole("monte_carlo", "samples", samples)
    if n < 1:
        raise ValueError("monte_carlo() argument samples must be at least 1")
    return n


def _in_order(client, submit, count, window):
    """The results of submit(i) for i < count, in order, with at most `window` tasks out at a time."""
    futures = {}
    for i in range(count):
        while len(futures) < window and i + len(futures) < count:
            j = i + len(futures)
            futures[j] = submit(j)
        yield futures.pop(i).result()


def monte_carlo(samples, seed=0, client=None, summary_only=False, max_bytes=None, **inputs):
    """Runs `samples` cases whose inputs are drawn at random; returns the table or its summary.

    Each input R1 ... Mu, n is a number (fixed), a pair (nominal, sd) for a normal
    spread, or a frozen distribution (anything with .rvs(size=, random_state=),
    such as scipy.stats.uniform(-10.1, 0.2)); an input not given keeps the
    default of solve(). The samples are drawn in chunks of CHUNK_SIZE; in chunk
    i input j (0 for R1 ... 6 for Mu, 7 for n) is drawn by
    numpy.random.default_rng(SeedSequence(seed).spawn(i + 1)[i].spawn(j + 1)[j]):
    the same (samples, seed) gives the same numbers here and on any cluster,
    and adding a spread leaves the other inputs' numbers as they were.

    The chunks run through rollcoater.solve_many (on all local cores), or with
    `client` (a distributed.Client) as one single-threaded task per chunk on
    its workers. Returns solve_many's table of all samples (the drawn inputs
    and their results, in sample order); a table larger than max_bytes
    (default: a quarter of the physical memory) raises MemoryError before
    anything runs. With summary_only=True no table is held: each chunk is
    summarized where it ran and the summaries are merged in chunk order into
    a Summary whose quantiles come from fixed-bin histograms (see Summary).
    """
    samples = _samples(samples)
    seed = _args.whole("monte_carlo", "seed", seed, "an int (0 or more)")
    if seed < 0:
        raise ValueError(f"monte_carlo() argument seed must be an int (0 or more), not {seed}")
    client = _args.client("monte_carlo", client)
    spreads = {name: _spread(name, v) for name, v in inputs.items()}
    chunks = -(-samples // CHUNK_SIZE)
    if not summary_only:
        max_bytes, rows = _args.row_limit("monte_carlo", max_bytes)
        if samples > rows:
            raise MemoryError(f"monte_carlo() would build a table of {samples} samples, about "
                              f"{samples * _args.ROW_BYTES / 1e6:.0f} MB, more than the {rows} rows "
                              f"max_bytes={max_bytes} allows; summary_only=True merges chunk summaries instead")
    if client is None:
        if summary_only:
            parts = (_chunk_summary(spreads, seed, c, samples, threads=None) for c in range(chunks))
        else:
            parts = (_chunk_table(spreads, seed, c, samples, threads=None) for c in range(chunks))
    else:
        [shared] = client.scatter([spreads], hash=False)
        work = _chunk_summary if summary_only else _chunk_table
        window = 4 * max(1, sum(client.nthreads().values()))
        parts = _in_order(client, lambda c: client.submit(work, shared, seed, c, samples, 1, pure=False),
                          chunks, window)
    if summary_only:
        total = _Partial()
        for p in parts:
            total.merge(p)
        return total.summary()
    tables = list(parts)
    return {k: np.concatenate([t[k] for t in tables]) for k in tables[0]}


# ---- sensitivity ----

# Why a result is not smooth in an input, by input: whatever moves X1 and H1
# moves the results in steps, as the film-split search stops at the first
# trial whose inlet pressure changes sign. Where it is smooth comes from the
# table of results.
_WHY = {
    "U1": " for a power-law liquid (n != 1), whose X1 and H1 depend on the speed ratio U2/U1",
    "U2": " for a power-law liquid (n != 1), whose X1 and H1 depend on the speed ratio U2/U1",
    "n": ", on which X1 and H1 depend",
}
_STEPS = ("{q} is not a smooth function of {name}{why}: the film-split search stops at the first trial whose "
          "inlet pressure changes sign, so X1 and H1, and every result made from them, move in steps of about "
          "1e-5 cm as {name} changes; a central difference would measure a step, not a slope")
_STEP = 1e-4  # relative step of the central differences


def _smooth(quantity, name, n):
    """Whether the result is smooth in the input for a liquid of flow index n."""
    newtonian, power_law = _args.SMOOTH[quantity]
    return name in (newtonian if n == 1 else power_law)


def _wrt(wrt):
    """wrt as a tuple of names: one name, or any iterable of them (read once)."""
    if wrt is None:
        return None
    if isinstance(wrt, str):
        return (wrt,)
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


def _shifted(quantity, inputs, name, x, to):
    """The quantity at the case with input `name` moved from x to `to`; a
    failure there says that the shift caused it."""
    try:
        return getattr(rollcoater.solve(**dict(inputs, **{name: to})), quantity)
    except (rollcoater.InputError, rollcoater.CalculationError) as e:
        error = type(e)(f"sensitivity() moved {name} from {x!r} to {to!r} and the case there failed: {e}")
        for attribute in ("inputs", "values"):
            if hasattr(e, attribute):
                setattr(error, attribute, getattr(e, attribute))
        raise error from e


def sensitivity(quantity, wrt=None, **inputs):
    """Local sensitivities d(quantity)/d(input) at a case, by central differences.

    quantity is a result of a run (a column of a table after the message:
    "Hr", "Qr", "H1", "X1", "Pmax", "F", ...); inputs are the case's inputs (the
    defaults of solve() otherwise). wrt names the inputs (one name or any
    iterable of names); None: every input where the quantity is smooth: U1,
    U2 and Mu for a Newtonian liquid (n = 1), Mu (the consistency K) alone for
    a power-law liquid. Each derivative is (q(x + h) - q(x - h)) / 2h with
    h = 1e-4 |x| (1e-4 at x = 0); a step that rounds to nothing at x is a
    ValueError, and a failure at a shifted point names the input, the point
    and the shift. Asking for R1, R2, H0, X2 or n, or for U1 or U2 when n != 1,
    raises ValueError with the reason: X1 and H1 move in steps of about 1e-5 cm
    as they change. Returns {input: derivative}.
    """
    if not isinstance(quantity, str) or quantity not in _args.SMOOTH:
        raise ValueError(f"sensitivity() quantity must name a result among {', '.join(_args.RESULTS)}, "
                         f"not {quantity!r}")
    wrt = _wrt(wrt)
    base = rollcoater.solve(**inputs)
    if wrt is None:
        wrt = tuple(name for name in _INPUTS if _smooth(quantity, name, base.n))
    for name in wrt:
        if not _smooth(quantity, name, base.n):
            raise ValueError(_STEPS.format(q=quantity, name=name, why=_WHY.get(name, "")))
    out = {}
    for name in wrt:
        x = getattr(base, name)
        h = _STEP * abs(x) if x != 0 else _STEP
        width = (x + h) - (x - h)
        if not (width > 0 and math.isfinite(width)):
            raise ValueError(f"sensitivity() cannot differentiate in {name} at {name}={x!r}: the step "
                             f"{h!r} (1e-4 of it) is lost in rounding")
        up = _shifted(quantity, inputs, name, x, x + h)
        down = _shifted(quantity, inputs, name, x, x - h)
        out[name] = (up - down) / width
    return out


def _inputs_signature(func, leading):
    """func's signature: `leading`, then the inputs as keywords with solve()'s defaults."""
    kw = inspect.Parameter.KEYWORD_ONLY
    inputs = inspect.signature(rollcoater.solve).parameters.values()
    func.__signature__ = inspect.Signature([*leading, *(p.replace(kind=kw) for p in inputs)])


_POSITIONAL = inspect.Parameter.POSITIONAL_OR_KEYWORD
_inputs_signature(monte_carlo, [inspect.Parameter("samples", _POSITIONAL)] + [
    inspect.Parameter(n, _POSITIONAL, default=d)
    for n, d in (("seed", 0), ("client", None), ("summary_only", False), ("max_bytes", None))])
_inputs_signature(sensitivity, [inspect.Parameter("quantity", _POSITIONAL), inspect.Parameter("wrt", _POSITIONAL,
                                                                                               default=None)])
