#!/usr/bin/python3
"""A sweep on a Dask cluster of worker processes next to the in-process sweep.

Run from the top of the source tree after a build:

    PYTHONPATH=build/python /usr/bin/python3 -P python/benchmark_distributed.py [--cases N]

(-P: the package from build/python, not the sources beside this script.)

Times (wall clock) the same N default-like cases three ways: rollcoater.sweep
on one thread in this process, rollcoater.distributed.sweep on a LocalCluster
of one worker process, and on a LocalCluster of two worker processes (one
thread each, slices of --chunk-size cases). The one-worker cluster against the
in-process sweep is the cluster's overhead, in wall-clock time and in the CPU
time of client, scheduler and workers together (which other work on the
machine does not inflate); two workers against one is its speed-up. The
clusters are started before the clock runs.
"""

import argparse
import math
import time

import numpy as np


def cases(n):
    """About n cases round the default one, all of them complete: U2 by X2."""
    side = max(1, math.isqrt(n))
    return dict(U2=np.linspace(-5.0, -15.0, side), X2=np.linspace(-3.0, -4.5, max(1, n // side)))


def timed(run):
    start = time.perf_counter()
    out = run()
    return time.perf_counter() - start, out


def cpu_seconds(client):
    """CPU time so far of this process, the scheduler and the workers."""
    return (time.process_time() + client.run_on_scheduler(time.process_time)
            + sum(client.run(time.process_time).values()))


def main():
    import rollcoater
    import rollcoater.distributed as rd
    from distributed import Client, LocalCluster

    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cases", type=int, default=1_000_000)
    ap.add_argument("--chunk-size", type=int, default=rd.CHUNK_SIZE)
    args = ap.parse_args()
    values = cases(args.cases)
    n = len(values["U2"]) * len(values["X2"])
    print(f"{n} cases (U2 by X2 round the default case), slices of {args.chunk_size}")

    cpu = time.process_time()
    local, table = timed(lambda: rollcoater.sweep(threads=1, **values))
    local_cpu = time.process_time() - cpu
    print(f"in-process sweep, 1 thread:     {local:8.2f} s  {n / local:9.0f} cases/s  CPU {local_cpu:8.2f} s")
    results = {}
    for workers in (1, 2):
        with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                          dashboard_address=None) as cluster, Client(cluster) as client:
            client.wait_for_workers(workers)
            cpu = cpu_seconds(client)
            t, frame = timed(lambda: rd.sweep(client, chunk_size=args.chunk_size, **values))
            cpu = cpu_seconds(client) - cpu
        assert np.array_equal(frame["Hr"].to_numpy(), table["Hr"], equal_nan=True)
        results[workers] = t, cpu
        print(f"Dask, {workers} worker process{'es' if workers > 1 else '':2}:      {t:8.2f} s  {n / t:9.0f} cases/s"
              f"  CPU {cpu:8.2f} s")
    print(f"cluster overhead (1 worker against in-process): {100 * (results[1][0] / local - 1):+.1f} % wall clock, "
          f"{100 * (results[1][1] / local_cpu - 1):+.1f} % CPU (client, scheduler and workers)")
    print(f"speed-up of 2 worker processes over 1:          {results[1][0] / results[2][0]:.2f}x")


if __name__ == "__main__":
    main()
