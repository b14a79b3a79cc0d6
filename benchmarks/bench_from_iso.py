"""Side-by-side timings of Instants.from_iso against NumPy's and astropy's parse.

    python benchmarks/bench_from_iso.py [--size 1000000] [--repeat 5]

The same ISO 8601 strings ("2026-12-16T12:34:56.123456789", random instants
of 1990 .. 2030 to the nanosecond) are parsed in this one process,
alternately; each figure is the median over the repetitions of the ratio
epochra_numpy / peer, with the median times beside it.  A table goes to
standard output, then one line of JSON; the exit status is 1 when a ratio
misses its target.

1. array    Instants.from_iso(a) on a NumPy str array  vs  a.astype("datetime64[ns]")
2. list     Instants.from_iso(lst) on a list of str  vs  numpy.array(lst, "datetime64[ns]")
3. astropy  Instants.from_iso(b)  vs  astropy.time.Time(b, format="isot", scale="utc"),
            its documented way in for such text, both given the same text as a
            NumPy bytes array b (dtype "S"): astropy's fast parser reads bytes
            about 1.6 times as fast as str, and so does from_iso
"""

from __future__ import annotations

import argparse
import json
import pathlib
import sys

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from bench_numpy_vs_erfa import machine  # noqa: E402
from bench_vs_erfa import compare  # noqa: E402

from epochra_numpy import Instants  # noqa: E402

TARGETS = {"array": 0.1, "list": 0.5, "astropy": 0.01}


def strings(n):
    rng = np.random.default_rng(2026)
    start = np.datetime64("1990-01-01", "ns").astype(np.int64)
    stop = np.datetime64("2030-01-01", "ns").astype(np.int64)
    return np.datetime_as_string(rng.integers(start, stop, n).view("M8[ns]"), unit="ns")


def run(n, repeat):
    text = strings(n)
    as_list = text.tolist()
    results = {
        "array": compare(lambda: Instants.from_iso(text),
                         lambda: text.astype("datetime64[ns]"), repeat),
        "list": compare(lambda: Instants.from_iso(as_list),
                        lambda: np.array(as_list, dtype="datetime64[ns]"), repeat),
    }
    try:
        from astropy.time import Time
    except ImportError:
        print("astropy is not installed (pip install astropy, or make bench): skipped")
    else:
        as_bytes = text.astype("S")
        results["astropy"] = compare(lambda: Instants.from_iso(as_bytes),
                                     lambda: Time(as_bytes, format="isot", scale="utc"), repeat)
    return results


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args(argv)
    results = run(args.size, args.repeat)
    print(f"from_iso, {args.size} strings, median of {args.repeat} alternating runs, "
          f"{machine()}")
    print(f"{'task':<9} {'epochra_numpy':>14} {'peer':>10} {'ratio':>7} {'target':>7}")
    missed = []
    for task, r in results.items():
        target = TARGETS[task]
        print(f"{task:<9} {r['epochra_s'] * 1e9 / args.size:>11.1f} ns {r['peer_s'] * 1e9 / args.size:>7.1f} ns "
              f"{r['ratio']:>7.3f} {target:>7}")
        if r["ratio"] > target:
            missed.append(task)
    print(json.dumps({"size": args.size, "machine": machine(), "results": results}))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
