"""Side-by-side timings of epochra_numpy and pyerfa on the same instants.

    python benchmarks/bench_numpy_vs_erfa.py [--size 1000000] [--repeat 5]

Both sides run in this one process, alternately; the figure is the median
over the repetitions of the ratio epochra_numpy / peer, with the median times
beside it.  A table goes to standard output, then one line of JSON.

1. quantities  Instants(year, ..., nanosecond) and all fourteen float
               quantities read  vs  pyerfa computing the same (the bundle of
               bench_vs_erfa.py: utctai, taitt, utcut1, obl80, gmst82, nut80,
               eqeq94, numpy.interp of the daily table)
2. itrf_j2000  a new Instants(...).matrix("itrf", "j2000"), its columns
               included  vs  pyerfa's chain (pmat76, nutm80, rz, pom00,
               products, transpose) from the bundle's dates
3. teme_itrf   Instants.from_datetime64(values).matrix("teme", "itrf")  vs
               the same datetime64 values through pyerfa: two-part UTC dates
               by numpy, UT1 - UTC by numpy.interp, utcut1, gmst82, pom00,
               rz and the product
4. memory      peak resident-set growth of Instants.linspace(10^6) with every
               quantity read, per instant
"""

from __future__ import annotations

import argparse
import json
import pathlib
import platform
import subprocess
import sys
import warnings

import erfa
import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from bench_vs_erfa import ARCSEC, EOP_DUT1, EOP_MJD, EOP_X, EOP_Y, MJD0, compare, \
    erfa_bundle, erfa_itrf_to_j2000  # noqa: E402

import epochra  # noqa: E402
from epochra_numpy import Instants  # noqa: E402

QUANTITIES = ("jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "mjd_ut1", "mjd_tai", "mjd_tt",
              "gmst", "gast", "px", "py", "tai_minus_utc", "ut1_minus_utc")
FIELDS = ("year", "month", "day", "hour", "minute", "second", "nanosecond")
TARGETS = {"quantities": 0.055, "itrf_j2000": 0.05, "teme_itrf": 0.40}
MEMORY_TARGET = 160.0  # bytes per instant
NS_PER_DAY = 86_400 * 10**9


def machine():
    model = ""
    try:
        model = next(line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                     if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    return f"{platform.machine()} {model}".strip()


def erfa_teme_to_itrf(values):
    """What a pyerfa user writes for datetime64 values: two-part UTC dates,
    UT1 - UTC and the pole from the daily table, then W . G."""
    ns = values.astype("datetime64[ns]").astype(np.int64)
    days, ns_of_day = np.divmod(ns, NS_PER_DAY)
    utc1 = days + (MJD0 + 40587.0)
    utc2 = ns_of_day / NS_PER_DAY
    mjd = (days + 40587) + utc2
    ut1 = erfa.utcut1(utc1, utc2, np.interp(mjd, EOP_MJD, EOP_DUT1))
    earth = erfa.rz(erfa.gmst82(*ut1), np.eye(3))
    polar = erfa.pom00(np.interp(mjd, EOP_MJD, EOP_X) * ARCSEC,
                       np.interp(mjd, EOP_MJD, EOP_Y) * ARCSEC, 0.0)
    return polar @ earth


def peak_memory_per_instant(n):
    """Peak RSS growth (VmHWM) of Instants.linspace(n) with every quantity read,
    in a fresh interpreter."""
    script = (
        "import epochra, epochra_numpy\n"
        "def peak_kib():\n"
        "    for line in open('/proc/self/status'):\n"
        "        if line.startswith('VmHWM:'):\n"
        "            return int(line.split()[1])\n"
        "a, b = epochra.DateTime(2000, 1, 1), epochra.DateTime(2020, 1, 1)\n"
        "t = epochra_numpy.Instants.linspace(a, b, 10)\n"
        f"[getattr(t, q) for q in {QUANTITIES!r}]\n"
        "before = peak_kib()\n"
        f"t = epochra_numpy.Instants.linspace(a, b, {n})\n"
        f"[getattr(t, q) for q in {QUANTITIES!r}]\n"
        f"print((peak_kib() - before) * 1024 / {n})\n"
    )
    out = subprocess.run([sys.executable, "-c", script], check=True, capture_output=True, text=True)
    return float(out.stdout)


def run(n, repeat):
    grid = Instants.linspace(epochra.DateTime(2000, 1, 1), epochra.DateTime(2020, 1, 1), n)
    fields = [np.array(getattr(grid, f)) for f in FIELDS]
    mjd_utc = np.array(grid.mjd_utc)
    tt = (np.full(n, MJD0), np.array(grid.mjd_tt))
    ut1 = (np.full(n, MJD0), np.array(grid.mjd_ut1))
    px, py = np.array(grid.px), np.array(grid.py)
    values = grid.to_datetime64()
    del grid

    def quantities():
        t = Instants(*fields)
        for q in QUANTITIES:
            getattr(t, q)

    return {
        "size": n,
        "quantities": compare(quantities, lambda: erfa_bundle(mjd_utc), repeat),
        "itrf_j2000": compare(lambda: Instants(*fields).matrix("itrf", "j2000"),
                              lambda: erfa_itrf_to_j2000(tt, ut1, px, py), repeat),
        "teme_itrf": compare(lambda: Instants.from_datetime64(values).matrix("teme", "itrf"),
                             lambda: erfa_teme_to_itrf(values), repeat),
        "memory_bytes_per_instant": peak_memory_per_instant(1_000_000),
    }


def report(results, repeat):
    print(f"epochra_numpy vs pyerfa {erfa.__version__}, numpy {np.__version__}, "
          f"Python {platform.python_version()}, {machine()}")
    print(f"N = {results['size']}, medians of {repeat} alternate runs; "
          "ratio = epochra_numpy / peer (target in brackets)\n")
    print(f"{'comparison':<12} {'epochra_numpy':>14} {'peer':>10} {'ratio':>7}  target")
    failures = []
    for name, target in TARGETS.items():
        row = results[name]
        ok = row["ratio"] <= target
        failures += [] if ok else [name]
        print(f"{name:<12} {row['epochra_s'] * 1e3:>12.1f}ms {row['peer_s'] * 1e3:>8.1f}ms "
              f"{row['ratio']:>7.3f}  [<= {target}] {'ok' if ok else 'MISSED'}")
    memory = results["memory_bytes_per_instant"]
    ok = memory <= MEMORY_TARGET
    failures += [] if ok else ["memory"]
    print(f"\npeak memory of Instants.linspace(1 000 000) with all 14 quantities read: "
          f"{memory:.1f} bytes per instant [<= {MEMORY_TARGET:.0f}] {'ok' if ok else 'MISSED'}")
    print(json.dumps({"repeat": repeat, "machine": machine(), **results, "targets": TARGETS,
                      "memory_target": MEMORY_TARGET, "missed": failures}))
    return failures


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args(argv)
    warnings.simplefilter("ignore", erfa.ErfaWarning)
    return 1 if report(run(args.size, args.repeat), args.repeat) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
