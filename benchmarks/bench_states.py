"""The satellite task end to end: datetime64 instants and (N, 3) TEME positions in,
(N, 3) ITRF positions out, side by side with pyerfa and astropy.

    python benchmarks/bench_states.py [--sizes 8640 1000000] [--repeat 7]

- epochra    Instants.from_datetime64(t).transform("teme", "itrf", r)
- pyerfa     two-part UTC Julian Dates from the datetime64 values, UT1 - UTC and
             the pole interpolated (numpy.interp) in the same daily table,
             utcut1, gmst82, rz, pom00 and two rxp
- astropy    the same two-part UTC Julian Dates, its fastest documented way in
             (Time(jd1, jd2, format="jd", scale="utc"), not the datetime64
             values, which it parses far more slowly), then
             TEME(r, obstime=t).transform_to(ITRS(obstime=t)), with its own
             IERS tables, offline; only where astropy is installed

Each comparison runs the sides alternately in this one process, one thread
each; the figure is the median over the repetitions of the ratio epochra /
peer, with the median times beside it.  A table goes to standard output,
followed by one line of JSON with every figure.  The exit status is 1 when a
target (at 1 000 000 instants) is missed.
"""

from __future__ import annotations

import argparse
import json
import math
import pathlib
import platform
import sys
import warnings

import erfa
import numpy as np

from epochra_numpy import Instants

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
# The same daily table, and the same alternating timing, as the epochra benchmark.
from bench_vs_erfa import EOP_DUT1, EOP_MJD, EOP_X, EOP_Y, compare  # noqa: E402

ARCSEC = math.pi / 180 / 3600
UNIX_EPOCH_JD = 2440587.5
NS_PER_DAY = 86_400_000_000_000
TARGET_SIZE = 1_000_000
TARGETS = {"pyerfa": 0.25, "astropy": 0.20}   # the largest acceptable median ratio at 10^6


def epochra_task(times, r_teme):
    return Instants.from_datetime64(times).transform("teme", "itrf", r_teme)


def two_part_utc_jd(times):
    """datetime64[ns] values as UTC Julian Dates in two parts: whole days, and
    the fraction of the day (exact to the nanosecond's rounding)."""
    ns = times.astype(np.int64)
    days = ns // NS_PER_DAY
    return UNIX_EPOCH_JD + days, (ns - days * NS_PER_DAY) / NS_PER_DAY


def erfa_task(times, r_teme):
    jd1, jd2 = two_part_utc_jd(times)
    mjd = (jd1 - 2400000.5) + jd2
    ut1 = erfa.utcut1(jd1, jd2, np.interp(mjd, EOP_MJD, EOP_DUT1))
    earth = erfa.rz(erfa.gmst82(*ut1), np.broadcast_to(np.eye(3), (len(times), 3, 3)))
    polar = erfa.pom00(np.interp(mjd, EOP_MJD, EOP_X) * ARCSEC,
                       np.interp(mjd, EOP_MJD, EOP_Y) * ARCSEC, 0.0)
    return erfa.rxp(polar, erfa.rxp(earth, r_teme))


def astropy_task():
    """The astropy side, or None when astropy is not installed."""
    try:
        import astropy.units as u
        from astropy.coordinates import ITRS, TEME, CartesianRepresentation
        from astropy.time import Time
        from astropy.utils import iers
    except ImportError:
        return None
    iers.conf.auto_download = False

    def task(times, r_teme):
        jd1, jd2 = two_part_utc_jd(times)
        obstime = Time(jd1, jd2, format="jd", scale="utc")
        teme = TEME(CartesianRepresentation(r_teme.T * u.km), obstime=obstime)
        itrs = teme.transform_to(ITRS(obstime=obstime))
        return itrs.cartesian.xyz.to_value(u.km).T

    return task


def states(n):
    """n instants 10 s apart from 2020-01-01, and LEO positions in km."""
    times = np.datetime64("2020-01-01", "ns") + np.arange(n) * np.timedelta64(10, "s")
    rng = np.random.default_rng(n)
    r = rng.normal(size=(n, 3))
    return times, 7000.0 * r / np.linalg.norm(r, axis=1)[:, None]


def run(sizes, repeat):
    peers = {"pyerfa": erfa_task, "astropy": astropy_task()}
    results = {"sizes": {}}
    for n in sizes:
        times, r_teme = states(n)
        # The sides agree (astropy within the differences of its own IERS
        # values and models, a few metres), so the same job is timed.
        ours = epochra_task(times, r_teme)
        agreement = {"pyerfa_m": float(np.abs(erfa_task(times, r_teme) - ours).max() * 1e3)}
        rows = {}
        for name, peer in peers.items():
            if peer is None:
                continue
            if name == "astropy":
                agreement["astropy_m"] = float(np.abs(peer(times[:1000], r_teme[:1000])
                                                      - ours[:1000]).max() * 1e3)
            rows[name] = compare(lambda: epochra_task(times, r_teme),
                                 lambda peer=peer: peer(times, r_teme), repeat)
        results["sizes"][n] = {"rows": rows, "largest_difference": agreement}
    return results


def report(results, repeat):
    print(f"TEME -> ITRF from datetime64: epochra_numpy vs pyerfa {erfa.__version__}"
          f"{'' if 'astropy' in next(iter(results['sizes'].values()))['rows'] else ' (astropy not installed)'}, "
          f"numpy {np.__version__}, Python {platform.python_version()}, {platform.machine()}")
    print(f"medians of {repeat} alternate runs, one thread; ratio = epochra / peer "
          f"(target at N = {TARGET_SIZE})\n")
    print(f"{'N':>9}  {'peer':<8} {'epochra':>10} {'peer':>10} {'ratio':>7}  target")
    failures = []
    for n, size in results["sizes"].items():
        for name, row in size["rows"].items():
            line = (f"{n:>9}  {name:<8} {row['epochra_s'] * 1e3:>8.1f}ms "
                    f"{row['peer_s'] * 1e3:>8.1f}ms {row['ratio']:>7.3f}")
            if n == TARGET_SIZE:
                ok = row["ratio"] <= TARGETS[name]
                failures += [] if ok else [f"{name} at N={n}"]
                line += f"  [<= {TARGETS[name]}] {'ok' if ok else 'MISSED'}"
            print(line)
        print(f"{'':>9}  largest position difference: "
              + ", ".join(f"{k[:-2]} {v:.3g} m" for k, v in size["largest_difference"].items()))
    print(json.dumps({"repeat": repeat, **results, "targets": TARGETS, "missed": failures}))
    return failures


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sizes", type=int, nargs="+", default=[8640, TARGET_SIZE])
    parser.add_argument("--repeat", type=int, default=7)
    args = parser.parse_args(argv)
    warnings.simplefilter("ignore", erfa.ErfaWarning)
    failures = report(run(args.sizes, args.repeat), args.repeat)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
