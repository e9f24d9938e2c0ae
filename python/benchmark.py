#!/usr/bin/python3
"""What solve() costs next to the C++ calculation of the same case.

Run from the top of the source tree after a build:

    PYTHONPATH=build/python /usr/bin/python3 -P python/benchmark.py

The C++ figure is the Calculation benchmark of build/bin/rollcoater-bench
(film-split search and flow field into a reused grid). Both sides are measured
as CPU time of the calculating thread, in rounds that alternate between them;
the smallest figure of the rounds counts, which keeps the noise of other work on
the machine out. It also times one sweep on one and on two threads, and
solve_many() on 10^4 default-like cases on one and two threads against sweep()
of the same cases (wall-clock time).
"""

import argparse
import json
import os
import subprocess
import time

import rollcoater

CASES = {
    "default_case": {},
    "long_case_R50_X2_m40": {"R1": 50.0, "R2": 50.0, "X2": -40.0},
}


def cxx_times(bench, min_time):
    """CPU time per calculation of each case in microseconds, from rollcoater-bench."""
    out = subprocess.run(
        [bench, "--benchmark_filter=^Calculation/", "--benchmark_format=json",
         f"--benchmark_min_time={min_time}"],
        check=True, capture_output=True, text=True).stdout
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    times = {}
    for b in json.loads(out)["benchmarks"]:
        times[b["name"].split("/", 1)[1]] = b["cpu_time"] * scale[b["time_unit"]]
    return times


def python_time(kwargs, min_time):
    """CPU time per solve() in microseconds, over at least min_time seconds."""
    rollcoater.solve(**kwargs)
    calls, spent = 0, 0
    start = time.thread_time_ns()
    while spent < min_time * 1e9:
        for _ in range(10):
            rollcoater.solve(**kwargs)
        calls += 10
        spent = time.thread_time_ns() - start
    return spent / calls / 1e3


def sweep_times(cases, rounds):
    """Wall-clock seconds of one U2 sweep on 1 and on 2 threads, smallest of the rounds."""
    u2 = [-1.0 - 48.0 * i / (cases - 1) for i in range(cases)]
    result = {1: float("inf"), 2: float("inf")}
    for _ in range(rounds):
        for threads in result:
            start = time.perf_counter()
            rollcoater.sweep(U2=u2, threads=threads)
            result[threads] = min(result[threads], time.perf_counter() - start)
    return result


def batch_times(side, rounds):
    """Wall-clock seconds of solve_many() on side**2 default-like cases (a grid of
    U2 and X2 given as a list) on 1 and 2 threads, and of sweep() on the same
    grid on 2 threads; smallest of the rounds."""
    import numpy as np
    u2_values = np.linspace(-1.0, -45.0, side)
    x2_values = np.linspace(-2.0, -4.5, side)
    u2, x2 = (a.ravel() for a in np.meshgrid(u2_values, x2_values, indexing="ij"))
    runs = {
        "solve_many, 1 thread": lambda: rollcoater.solve_many(U2=u2, X2=x2, threads=1),
        "solve_many, 2 threads": lambda: rollcoater.solve_many(U2=u2, X2=x2, threads=2),
        "sweep, 2 threads": lambda: rollcoater.sweep(U2=u2_values, X2=x2_values, threads=2),
    }
    result = {name: float("inf") for name in runs}
    for _ in range(rounds):
        for name, run in runs.items():
            start = time.perf_counter()
            run()
            result[name] = min(result[name], time.perf_counter() - start)
    return result


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default=os.path.join(here, "..", "build", "bin", "rollcoater-bench"),
                        help="the C++ benchmark program (default: build/bin/rollcoater-bench)")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--min-time", type=float, default=0.5, help="seconds per measurement")
    parser.add_argument("--batch-only", action="store_true", help="only solve_many() against sweep()")
    args = parser.parse_args()

    if args.batch_only:
        report_batch(args.rounds)
        return

    best_cxx = {name: float("inf") for name in CASES}
    best_py = dict(best_cxx)
    for _ in range(args.rounds):
        for name, t in cxx_times(args.bench, args.min_time).items():
            if name in best_cxx:
                best_cxx[name] = min(best_cxx[name], t)
        for name, kwargs in CASES.items():
            best_py[name] = min(best_py[name], python_time(kwargs, args.min_time))

    print(f"{'case':<24}{'C++ (us)':>12}{'solve() (us)':>14}{'ratio':>8}")
    for name in CASES:
        print(f"{name:<24}{best_cxx[name]:>12.1f}{best_py[name]:>14.1f}{best_py[name] / best_cxx[name]:>8.3f}")

    if hasattr(rollcoater, "sweep"):
        t = sweep_times(400, args.rounds)
        print(f"sweep of 400 cases: 1 thread {t[1]:.3f} s, 2 threads {t[2]:.3f} s, "
              f"speed-up {t[1] / t[2]:.2f}")
    report_batch(args.rounds)


def report_batch(rounds):
    t = batch_times(100, rounds)
    for name, seconds in t.items():
        print(f"{name} on 10^4 cases: {seconds:.3f} s")
    print(f"solve_many: 2 threads {t['solve_many, 1 thread'] / t['solve_many, 2 threads']:.2f}x one thread, "
          f"{t['solve_many, 2 threads'] / t['sweep, 2 threads']:.3f} of sweep's time")


if __name__ == "__main__":
    main()
