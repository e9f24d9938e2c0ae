#!/usr/bin/python3
"""What solve() costs next to the C++ calculation of the same case.

Run from the top of the source tree after a build:

    PYTHONPATH=build/python /usr/bin/python3 python/benchmark.py

The C++ figure is the Calculation benchmark of build/bin/rollcoater-bench
(film-split search and flow field into a reused grid). Both sides are measured
as CPU time of the calculating thread, in rounds that alternate between them;
the smallest figure of the rounds counts, which keeps the noise of other work on
the machine out. With the sweep in the module, it also times one sweep on one
and on two threads (wall-clock time).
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


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default=os.path.join(here, "..", "build", "bin", "rollcoater-bench"),
                        help="the C++ benchmark program (default: build/bin/rollcoater-bench)")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--min-time", type=float, default=0.5, help="seconds per measurement")
    args = parser.parse_args()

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


if __name__ == "__main__":
    main()
