"""The nutation series in vector lanes: the AVX2 kernel against the portable
(baseline instruction set) one, timed from Python through epochra.linspace,
which runs the series four instants at a time.

    python benchmarks/bench_nutation_kernels.py [--sizes 100000 1000000] [--pairs 15]

The kernel is chosen once per process, so every timing runs in a process of
its own: EPOCHRA_NUTATION_KERNEL=portable forces the portable kernel, and
without it the module takes AVX2 where the CPU has it.  The two run in
alternating pairs (the order swapped from pair to pair), each process
reporting the median of a few linspace calls; the figure is the median over
the pairs of the ratio AVX2 / portable, with its quartiles.  Both kernels
give the same bits (tests/cpp/batched_setup_test.cpp), so only time differs.
"""

from __future__ import annotations

import argparse
import json
import os
import platform
import statistics
import subprocess
import sys

CHILD = """
import statistics, sys, time
import epochra
n, repeat = int(sys.argv[1]), int(sys.argv[2])
a, b = epochra.DateTime(1990, 1, 1), epochra.DateTime(2030, 1, 1)
epochra.linspace(a, b, n)  # warm: pages, tables, the kernel chosen
times = []
for _ in range(repeat):
    start = time.perf_counter()
    epochra.linspace(a, b, n)
    times.append(time.perf_counter() - start)
print(statistics.median(times))
"""


def timed(kernel: str, n: int, repeat: int) -> float:
    env = dict(os.environ)
    env.pop("EPOCHRA_NUTATION_KERNEL", None)
    if kernel == "portable":
        env["EPOCHRA_NUTATION_KERNEL"] = "portable"
    out = subprocess.run([sys.executable, "-c", CHILD, str(n), str(repeat)], env=env,
                         check=True, capture_output=True, text=True).stdout
    return float(out)


def quartiles(values: list[float]) -> tuple[float, float]:
    q = statistics.quantiles(values, n=4) if len(values) > 1 else [values[0]] * 3
    return q[0], q[2]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sizes", type=int, nargs="+", default=[100_000, 1_000_000])
    parser.add_argument("--pairs", type=int, default=15)
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()
    print(f"nutation kernels, AVX2 / portable, through epochra.linspace "
          f"({platform.machine()}, {os.cpu_count()} CPUs; medians of {args.pairs} "
          "alternating pairs of processes)")
    print(f"{'instants':>10} {'portable s':>11} {'AVX2 s':>9} {'ratio':>7} {'quartiles':>15}")
    report = {}
    for n in args.sizes:
        times: dict[str, list[float]] = {"portable": [], "avx2": []}
        ratios = []
        for pair in range(args.pairs):
            order = ("portable", "avx2") if pair % 2 == 0 else ("avx2", "portable")
            got = {kernel: timed(kernel, n, args.repeat) for kernel in order}
            for kernel, seconds in got.items():
                times[kernel].append(seconds)
            ratios.append(got["avx2"] / got["portable"])
        low, high = quartiles(ratios)
        row = {"portable_s": statistics.median(times["portable"]),
               "avx2_s": statistics.median(times["avx2"]),
               "ratio": statistics.median(ratios), "ratio_q1": low, "ratio_q3": high,
               "ratio_min": min(ratios), "ratio_max": max(ratios)}
        report[n] = row
        print(f"{n:>10} {row['portable_s']:>11.4f} {row['avx2_s']:>9.4f} {row['ratio']:>7.3f} "
              f"{low:>7.3f}-{high:.3f}")
    print(json.dumps(report))
    return 0


if __name__ == "__main__":
    sys.exit(main())
