"""Sweeps and lists of cases on a Dask cluster.

Each task is one slice of the cases run by one single-threaded call of
rollcoater.sweep(part=...) or rollcoater.solve_many() in a worker, never one
task per case; the slices come back in order, so the table is the one the
local call gives, row for row and bit for bit. A worker lost in the middle
costs only the re-run of its slices, which Dask schedules on another worker.

    from distributed import Client, LocalCluster
    import rollcoater.distributed as rd

    with LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None) as cluster, \\
            Client(cluster) as client:
        frame = rd.sweep(client, U2=np.linspace(-1, -45, 450), X2=np.linspace(-1, -8, 700))
"""

import math
import operator

try:
    import distributed  # noqa: F401  (the scheduler's client side, for the client handed in)
    import pandas as pd
except ImportError as e:
    raise ImportError(
        "rollcoater.distributed needs Dask's distributed scheduler and pandas: install the Debian "
        "packages python3-distributed and python3-pandas (or `pip install distributed pandas`)") from e

import rollcoater

__all__ = ["sweep", "solve_many", "CHUNK_SIZE"]

# Cases a task runs by default: a few seconds of work, so the scheduler's
# cost per task (milliseconds) stays well under 1 %.
CHUNK_SIZE = 20_000


def _chunk_size(func, chunk_size):
    try:
        n = operator.index(chunk_size)
    except TypeError:
        raise TypeError(f"{func}() argument chunk_size must be an int, not {type(chunk_size).__name__}") from None
    if n < 1:
        raise ValueError(f"{func}() argument chunk_size must be at least 1")
    return n


def _columns(func, values, limit):
    """Each input's values as a float64 array, read as rollcoater reads them (a
    generator once, an endless one only up to the row limit)."""
    for name in values:
        if name not in rollcoater._DEFAULTS:
            raise rollcoater._unknown(func, name)
    return {n: rollcoater._values(func, n, v, limit) for n, v in values.items()}


def _sweep_part(k, m, values):
    return pd.DataFrame(rollcoater.sweep(threads=1, part=(k, m), **values))


def _solve_rows(columns):
    return pd.DataFrame(rollcoater.solve_many(threads=1, **columns))


def _no_rows(names):
    """solve_many's table without rows for the inputs `names`: n is a column only when given."""
    return _solve_rows({n: rollcoater._DEFAULTS[n] for n in map(str, names)})[:0]


def _gather_frames(client, futures):
    frames = client.gather(futures)
    return pd.concat(frames, ignore_index=True) if len(frames) > 1 else frames[0].reset_index(drop=True)


def sweep(client, chunk_size=CHUNK_SIZE, max_bytes=None, **values):
    """Runs rollcoater.sweep(**values) on the cluster of `client`.

    The product's cases are cut into M = ceil(cases / chunk_size) contiguous
    slices of nearly equal size; each slice is one task, a single-threaded
    rollcoater.sweep(part=(K, M), **values) in a worker. Returns a pandas
    DataFrame equal, row for row and bit for bit, to
    pandas.DataFrame(rollcoater.sweep(**values)). The arguments are checked
    here, with the errors rollcoater.sweep() raises, before any task is sent;
    so is the size of the table against max_bytes (as in rollcoater.sweep).
    """
    chunk_size = _chunk_size("sweep", chunk_size)
    max_bytes, limit = rollcoater._row_limit("sweep", max_bytes)
    values = _columns("sweep", values, limit)
    cases = math.prod(len(v) for v in values.values())
    # An empty part: the values checked, no case run.
    rollcoater.sweep(threads=1, part=(cases + 1, cases + 1), **values)
    rollcoater._check_size("sweep", cases, max_bytes)
    parts = -(-cases // chunk_size)
    [shared] = client.scatter([values], hash=False)
    futures = client.map(_sweep_part, range(1, parts + 1), m=parts, values=shared, pure=False)
    return _gather_frames(client, futures)


def _solve_partition(part):
    if len(part) == 0:
        return _no_rows(part.columns).set_axis(part.index[:0])
    frame = _solve_rows({str(c): part[c].to_numpy() for c in part.columns})
    frame.index = part.index
    return frame


def solve_many(client, frame_or_columns, chunk_size=CHUNK_SIZE, max_bytes=None):
    """Runs rollcoater.solve_many() of zipped columns on the cluster of `client`.

    frame_or_columns is a pandas DataFrame or a dict of columns whose names
    are inputs (R1 ... Mu, n; a number or a column of one value serves every
    row, as in rollcoater.solve_many): the rows are cut into slices of at most
    chunk_size, each one single-threaded rollcoater.solve_many() in a worker,
    and the result is a pandas DataFrame equal, row for row and bit for bit,
    to pandas.DataFrame(rollcoater.solve_many(**columns)).

    A dask DataFrame gives a dask DataFrame: each partition is solved as one
    task when the result is computed (its partitions are the slices, so
    chunk_size and max_bytes do not apply), keeping the partitions' index.
    """
    chunk_size = _chunk_size("solve_many", chunk_size)
    if type(frame_or_columns).__module__.startswith("dask."):
        ddf = frame_or_columns
        for c in ddf.columns:
            if str(c) not in rollcoater._DEFAULTS:
                raise rollcoater._unknown("solve_many", str(c))
        return ddf.map_partitions(_solve_partition, meta=_no_rows(ddf.columns))
    if isinstance(frame_or_columns, pd.DataFrame):
        given = {str(c): frame_or_columns[c] for c in frame_or_columns.columns}
    elif isinstance(frame_or_columns, dict):
        given = frame_or_columns
    else:
        raise TypeError("solve_many() argument frame_or_columns must be a DataFrame or a dict of columns, "
                        f"not {type(frame_or_columns).__name__}")
    max_bytes, limit = rollcoater._row_limit("solve_many", max_bytes)
    columns = _columns("solve_many", given, limit)
    lengths = {len(v) for v in columns.values()} - {1}
    if len(lengths) > 1 or any(len(v) == 0 for v in columns.values()):
        return _solve_rows(columns)  # raises rollcoater.solve_many's error
    rows = lengths.pop() if lengths else 1
    rollcoater._check_size("solve_many", rows, max_bytes)

    def piece(a, b):
        return {n: v[a:b] if len(v) == rows else v for n, v in columns.items()}

    pieces = [piece(a, min(a + chunk_size, rows)) for a in range(0, rows, chunk_size)]
    futures = client.map(_solve_rows, client.scatter(pieces, hash=False), pure=False)
    return _gather_frames(client, futures)
