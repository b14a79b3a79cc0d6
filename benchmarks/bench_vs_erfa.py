"""Side-by-side timings of epochra and pyerfa on the same instants.

    python benchmarks/bench_vs_erfa.py [--sizes 100000 1000000] [--repeat 7]

Every comparison runs both sides in this one process, alternately, on the same
UTC Julian Dates; the figure reported is the median over the repetitions of
the ratio epochra / peer, with the median times beside it.  A table goes to
standard output, followed by one line of JSON with every figure.

1. make      epochra.linspace(a, b, N)  vs  pyerfa computing the same
             quantities for the same dates (utctai, taitt, utcut1 with UT1 - UTC
             interpolated from the same daily table, obl80, gmst82, nut80,
             eqeq94, polar motion with numpy.interp)
2. floor     the same linspace  vs  pyerfa's nut80 alone (one nutation
             evaluation per instant, the dominant cost of making an instant)
3. scalar    arr.gmst()  vs  numpy.ndarray.tolist() of as many floats
4. frame     arr.itrf_to_j2000()  vs  pyerfa's chain (pmat76, nutm80, rz by
             GMST plus the equation of the equinoxes, pom00, products, transpose)
5. memory    peak resident-set growth of linspace of 1 000 000 instants, per instant
"""

from __future__ import annotations

import argparse
import csv
import json
import math
import pathlib
import platform
import statistics
import subprocess
import sys
import time
import warnings

import erfa
import numpy as np

import epochra
from epochra import DateTime

ROOT = pathlib.Path(__file__).resolve().parent.parent
ARCSEC = math.pi / 180 / 3600
MJD0 = 2400000.5

TARGETS = {  # the largest acceptable median ratio, epochra / peer
    "make": 0.10,
    "floor": 0.25,
    "scalar": 1.5,
    "frame": 0.08,
}
MEMORY_TARGET = 200.0  # bytes per instant
RECORD_BYTES = 176


def daily_table():
    with open(ROOT / "data" / "eop_daily.csv", newline="") as f:
        rows = np.array([[float(v) for v in row[:4]] for row in list(csv.reader(f))[1:]])
    return rows[:, 0], rows[:, 1], rows[:, 2], rows[:, 3]


EOP_MJD, EOP_X, EOP_Y, EOP_DUT1 = daily_table()


def erfa_bundle(mjd_utc):
    """What a DateTime holds, computed by pyerfa for two-part UTC dates."""
    tai = erfa.utctai(MJD0, mjd_utc)
    tt = erfa.taitt(*tai)
    dut1 = np.interp(mjd_utc, EOP_MJD, EOP_DUT1)
    ut1 = erfa.utcut1(MJD0, mjd_utc, dut1)
    obliquity = erfa.obl80(*tt)
    gmst = erfa.gmst82(*ut1)
    dpsi, deps = erfa.nut80(*tt)
    gast = gmst + erfa.eqeq94(*tt)
    px = np.interp(mjd_utc, EOP_MJD, EOP_X)
    py = np.interp(mjd_utc, EOP_MJD, EOP_Y)
    return tt, ut1, obliquity, gmst, dpsi, deps, gast, px, py


def erfa_itrf_to_j2000(tt, ut1, px, py):
    precession = erfa.pmat76(*tt)
    nutation = erfa.nutm80(*tt)
    earth = erfa.rz(erfa.gmst82(*ut1) + erfa.eqeq94(*tt), np.eye(3))
    polar = erfa.pom00(px * ARCSEC, py * ARCSEC, 0.0)
    return np.swapaxes(polar @ earth @ nutation @ precession, -1, -2)


def timed(function):
    start = time.perf_counter()
    function()
    return time.perf_counter() - start


def compare(ours, peer, repeat):
    """Median ratio and median times of alternate runs of the two sides."""
    ours(), peer()  # warm caches, page in, import lazily loaded code
    ratios, our_times, peer_times = [], [], []
    for _ in range(repeat):
        a, b = timed(ours), timed(peer)
        our_times.append(a)
        peer_times.append(b)
        ratios.append(a / b)
    return {"ratio": statistics.median(ratios), "epochra_s": statistics.median(our_times),
            "peer_s": statistics.median(peer_times)}


def peak_memory_per_instant(n):
    """Peak RSS growth of linspace(n), measured in a fresh interpreter.

    The peak is the kernel's high-water mark of this process image (VmHWM);
    getrusage's ru_maxrss would carry the parent's peak over the exec."""
    script = (
        "import epochra\n"
        "def peak_kib():\n"
        "    for line in open('/proc/self/status'):\n"
        "        if line.startswith('VmHWM:'):\n"
        "            return int(line.split()[1])\n"
        "a, b = epochra.DateTime(2000, 1, 1), epochra.DateTime(2020, 1, 1)\n"
        "epochra.linspace(a, b, 10)\n"
        "before = peak_kib()\n"
        f"arr = epochra.linspace(a, b, {n})\n"
        f"print((peak_kib() - before) * 1024 / {n})\n"
    )
    out = subprocess.run([sys.executable, "-c", script], check=True, capture_output=True, text=True)
    return float(out.stdout)


def run(sizes, repeat):
    start, end = DateTime(2000, 1, 1), DateTime(2020, 1, 1)
    results = {"sizes": {}}
    for n in sizes:
        arr = epochra.linspace(start, end, n)
        mjd_utc = np.array(arr.mjd_utc())
        tt = (np.full(n, MJD0), np.array(arr.mjd_tt()))
        ut1 = (np.full(n, MJD0), np.array(arr.mjd_ut1()))
        px, py = np.array(arr.px()), np.array(arr.py())
        floats = np.array(arr.gmst())
        results["sizes"][n] = {
            "make": compare(lambda: epochra.linspace(start, end, n),
                            lambda: erfa_bundle(mjd_utc), repeat),
            "floor": compare(lambda: epochra.linspace(start, end, n),
                             lambda: erfa.nut80(*tt), repeat),
            "scalar": compare(arr.gmst, floats.tolist, repeat),
            "frame": compare(arr.itrf_to_j2000, lambda: erfa_itrf_to_j2000(tt, ut1, px, py),
                             repeat),
        }
        del arr
    results["memory_bytes_per_instant"] = peak_memory_per_instant(1_000_000)
    return results


def report(results, repeat):
    print(f"epochra vs pyerfa {erfa.__version__}, numpy {np.__version__}, "
          f"Python {platform.python_version()}, {platform.machine()}, {platform.processor() or ''}")
    print(f"medians of {repeat} alternate runs; ratio = epochra / peer (target in brackets)\n")
    print(f"{'N':>9}  {'comparison':<10} {'epochra':>10} {'peer':>10} {'ratio':>7}  target")
    failures = []
    for n, rows in results["sizes"].items():
        for name, row in rows.items():
            ok = row["ratio"] <= TARGETS[name]
            failures += [] if ok else [f"{name} at N={n}"]
            print(f"{n:>9}  {name:<10} {row['epochra_s'] * 1e3:>8.1f}ms {row['peer_s'] * 1e3:>8.1f}ms "
                  f"{row['ratio']:>7.3f}  [<= {TARGETS[name]}] {'ok' if ok else 'MISSED'}")
    memory = results["memory_bytes_per_instant"]
    ok = memory <= MEMORY_TARGET
    failures += [] if ok else ["memory"]
    print(f"\npeak memory of linspace(1 000 000): {memory:.1f} bytes per instant "
          f"(record {RECORD_BYTES} bytes) [<= {MEMORY_TARGET:.0f}] {'ok' if ok else 'MISSED'}")
    print(json.dumps({"repeat": repeat, **results, "targets": TARGETS,
                      "memory_target": MEMORY_TARGET, "missed": failures}))
    return failures


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sizes", type=int, nargs="+", default=[100_000, 1_000_000])
    parser.add_argument("--repeat", type=int, default=7)
    args = parser.parse_args(argv)
    warnings.simplefilter("ignore", erfa.ErfaWarning)
    failures = report(run(args.sizes, args.repeat), args.repeat)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
