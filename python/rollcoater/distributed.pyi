"""Sweeps and lists of cases on a Dask cluster: each task a slice of the cases,
the slices gathered in order into the table the local call gives."""

from typing import Any, Mapping

from . import Frame, Values

CHUNK_SIZE: int
"""Cases a task runs by default."""

def sweep(
    client: Any,
    chunk_size: int = 20000,
    max_bytes: int | None = None,
    *,
    R1: Values = ...,
    R2: Values = ...,
    U1: Values = ...,
    U2: Values = ...,
    H0: Values = ...,
    X2: Values = ...,
    Mu: Values = ...,
    n: Values = ...,
) -> Any:
    """rollcoater.sweep(**values) on the cluster of `client` (a distributed.Client), as a pandas DataFrame."""

def solve_many(
    client: Any,
    frame_or_columns: Frame | Mapping[str, Values],
    chunk_size: int = 20000,
    max_bytes: int | None = None,
) -> Any:
    """rollcoater.solve_many() of a DataFrame, a dask DataFrame or a dict of columns, on the cluster of `client`."""
