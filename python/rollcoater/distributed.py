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

try:
    import distributed  # noqa: F401  (the scheduler's client side, for the client handed in)
    import pandas as pd
except ImportError as e:
    raise ImportError(
        "rollcoater.distributed needs Dask's distributed scheduler and pandas: install the Debian "
        "packages python3-distributed and python3-pandas (or `pip install distributed pandas`)") from e

import rollcoater

from . import _args

__all__ = ["sweep", "solve_many", "CHUNK_SIZE"]

# Cases a task runs by default: a few seconds of work, so the scheduler's
# cost per task (milliseconds) stays well under 1 %.
CHUNK_SIZE = 20_000


def _chunk_size(func, chunk_size):
    n = _args.whole(func, "chunk_size", chunk_size)
    if n < 1:
        raise ValueError(f"{func}() argument chunk_size must be at least 1")
    return n


def _columns(func, values, limit):
    """Each input's values as a float64 array, read as rollcoater reads them (a
    generator once, an endless one only up to the row limit)."""
    _args.input_names(func, values)
    return {n: _args.values(func, n, v, limit) for n, v in values.items()}


def _sweep_part(k, m, values):
    return pd.DataFrame(rollcoater.sweep(threads=1, part=(k, m), **values))


def _solve_rows(columns):
    return pd.DataFrame(rollcoater.solve_many(threads=1, **columns))


def _solve_frame(frame):
    return rollcoater.solve_many(frame, threads=1)


def _gather_frames(client, futures, keep_index=False):
    frames = client.gather(futures)
    if keep_index:
        return pd.concat(frames) if len(frames) > 1 else frames[0]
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
    client = _args.client("sweep", client)
    chunk_size = _chunk_size("sweep", chunk_size)
    max_bytes, limit = _args.row_limit("sweep", max_bytes)
    values = _columns("sweep", values, limit)
    cases = math.prod(len(v) for v in values.values())
    _args.check_size("sweep", cases, max_bytes)
    # The values checked as rollcoater.sweep checks them, no case run: its empty last part.
    rollcoater.sweep(threads=1, part=(cases + 1, cases + 1), **values)
    parts = -(-cases // chunk_size)
    [shared] = client.scatter([values], hash=False)
    futures = client.map(_sweep_part, range(1, parts + 1), m=parts, values=shared, pure=False)
    return _gather_frames(client, futures)


def solve_many(client, frame_or_columns, chunk_size=CHUNK_SIZE, max_bytes=None):
    """Runs rollcoater.solve_many() of zipped columns on the cluster of `client`.

    frame_or_columns is a pandas DataFrame, a dask DataFrame or a dict of
    columns named as inputs (R1 ... Mu, n; a number or a column of one value
    serves every row, as in rollcoater.solve_many). The rows are cut into
    slices of at most chunk_size, each one single-threaded
    rollcoater.solve_many() in a worker. A pandas DataFrame gives the frame
    rollcoater.solve_many(frame) gives (its index, its other columns first and
    unchanged), a dict the frame pandas.DataFrame(rollcoater.solve_many(**columns)),
    row for row and bit for bit.

    A dask DataFrame gives a dask DataFrame: each partition is solved as one
    task when the result is computed (its partitions are the slices, so
    chunk_size and max_bytes do not apply), with the same index and columns.
    """
    client = _args.client("solve_many", client)
    chunk_size = _chunk_size("solve_many", chunk_size)
    if type(frame_or_columns).__module__.startswith("dask."):
        from dask.dataframe.utils import make_meta
        ddf = frame_or_columns
        return ddf.map_partitions(_solve_frame, meta=_solve_frame(make_meta(ddf)))
    max_bytes, limit = _args.row_limit("solve_many", max_bytes)
    if isinstance(frame_or_columns, pd.DataFrame):
        frame = frame_or_columns
        # The columns checked as rollcoater.solve_many checks them, no case run.
        _solve_frame(frame[:0])
        _args.check_size("solve_many", len(frame), max_bytes)
        for name in frame.columns:
            if name in _args.DEFAULTS:
                _args.values("solve_many", name, frame[name], limit)
        slices = [frame.iloc[a:a + chunk_size] for a in range(0, len(frame), chunk_size)] or [frame]
        futures = client.map(_solve_frame, client.scatter(slices, hash=False), pure=False)
        return _gather_frames(client, futures, keep_index=True)
    if not isinstance(frame_or_columns, dict):
        raise _args.type_error("solve_many", "frame_or_columns", "a DataFrame or a dict of columns",
                               frame_or_columns)
    columns = _columns("solve_many", frame_or_columns, limit)
    lengths = {len(v) for v in columns.values()} - {1}
    if len(lengths) > 1 or any(len(v) == 0 for v in columns.values()):
        return _solve_rows(columns)  # raises rollcoater.solve_many's error
    rows = lengths.pop() if lengths else 1
    _args.check_size("solve_many", rows, max_bytes)

    def piece(a, b):
        return {n: v[a:b] if len(v) == rows else v for n, v in columns.items()}

    pieces = [piece(a, min(a + chunk_size, rows)) for a in range(0, rows, chunk_size)]
    futures = client.map(_solve_rows, client.scatter(pieces, hash=False), pure=False)
    return _gather_frames(client, futures)
