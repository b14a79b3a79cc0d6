"""The IERS 2010 chain (IAU 2006/2000A) of epochra_numpy, side by side with
pyerfa and astropy.

    python benchmarks/bench_modern_frames.py [--spread 1000000] [--dense 8640 1000000]
                                             [--astropy-sample 10000] [--repeat 3]

- spread   N instants at random over 1992-2027, from datetime64:
           Instants(t).matrix("itrs", "gcrs")
           against pyerfa's c2t06a fed the same two-part TT and UT1 and pole
           (from Instants.two_part_jd, outside the timing), and against
           astropy's ITRS -> GCRS of positions from two-part UTC dates, with
           its own IERS tables, offline (only where astropy is installed).
           astropy takes about 100 us an instant, minutes at 10^6, so it runs
           on the first `astropy-sample` of the N instants (drawn at random
           over the whole span, so as spread) and its time is scaled by
           N / sample: its cost is per instant, the same series at each.
           The table's peer column then says "astropy*"; 0 runs it on all N.
- dense    N instants 10 s (8640) or 0.1 s (10^6) apart from 2020-01-01, from
           datetime64: Instants(t).transform("teme", "gcrs", r, v)
           against pyerfa doing TEME -> ITRS as bench_states.py does, then the
           transpose of c2t06a

Each comparison runs the sides alternately in this one process, one thread
each; the figure is the median over the repetitions of the ratio epochra /
peer.  A table goes to standard output, then one line of JSON.  The targets
are those set for the chain, reported, not yet required: the exit status
is 0.
"""

from __future__ import annotations

import argparse
import json
import pathlib
import platform
import sys
import warnings

import erfa
import numpy as np

from epochra_numpy import Instants

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from bench_numpy_vs_erfa import machine  # noqa: E402
from bench_states import erfa_task as erfa_teme_to_itrf  # noqa: E402
from bench_vs_erfa import compare  # noqa: E402

ARCSECOND = 4.848136811095359935899141e-6
TARGETS = {("spread", "pyerfa"): 0.02, ("spread", "astropy"): 0.005, ("dense", "pyerfa"): 0.01}


def spread_times(n):
    rng = np.random.default_rng(n)
    start = np.datetime64("1992-01-01", "ns").astype(np.int64)
    stop = np.datetime64("2028-01-01", "ns").astype(np.int64)
    return rng.integers(start, stop, n).astype("datetime64[ns]")


def dense_times(n):
    step = np.timedelta64(10, "s") if n <= 8640 else np.timedelta64(100, "ms")
    return np.datetime64("2020-01-01", "ns") + np.arange(n) * step


def erfa_inputs(times):
    t = Instants.from_datetime64(times)
    return (*t.two_part_jd("tt"), *t.two_part_jd("ut1"), t.px * ARCSECOND, t.py * ARCSECOND)


def astropy_itrs_to_gcrs():
    try:
        import astropy.units as u
        from astropy.coordinates import GCRS, ITRS, CartesianRepresentation
        from astropy.time import Time
        from astropy.utils import iers
    except ImportError:
        return None
    iers.conf.auto_download = False

    def task(jd1, jd2, r):
        time = Time(jd1, jd2, format="jd", scale="utc")
        itrs = ITRS(CartesianRepresentation(r.T * u.km), obstime=time)
        return itrs.transform_to(GCRS(obstime=time)).cartesian.xyz.to_value(u.km).T

    return task


def run(spread, dense, repeat, astropy_sample):
    rows = []
    for n in spread:
        times = spread_times(n)
        inputs = erfa_inputs(times)
        rows.append(("spread", n, "pyerfa", compare(
            lambda: Instants.from_datetime64(times).matrix("itrs", "gcrs"),
            lambda: erfa.c2t06a(*inputs), repeat)))
        astropy = astropy_itrs_to_gcrs()
        if astropy is not None:
            sample = n if astropy_sample <= 0 else min(n, astropy_sample)
            jd = Instants.from_datetime64(times[:sample]).two_part_jd("utc")
            r = np.tile([7000.0, 0.0, 0.0], (n, 1))
            row = compare(
                lambda: Instants.from_datetime64(times).transform("itrs", "gcrs", r),
                lambda: astropy(*jd, r[:sample]), repeat)
            if sample < n:
                # The peer's time per instant, over all N.
                scale = n / sample
                row = {**row, "peer_s": row["peer_s"] * scale, "ratio": row["ratio"] / scale,
                       "peer_sample": sample}
            rows.append(("spread", n, "astropy", row))
    for n in dense:
        times = dense_times(n)
        rng = np.random.default_rng(n)
        r = rng.normal(size=(n, 3))
        r *= 7000.0 / np.linalg.norm(r, axis=1)[:, None]
        v = rng.normal(size=(n, 3))

        def peer():
            # pyerfa: TEME -> ITRS, then GCRS <- ITRS by c2t06a's transpose;
            # the two-part dates are formed inside, as a user would.
            r_itrs = erfa_teme_to_itrf(times, r)
            c2t = erfa.c2t06a(*erfa_inputs(times))
            return erfa.rxp(np.transpose(c2t, (0, 2, 1)), r_itrs)

        rows.append(("dense", n, "pyerfa", compare(
            lambda: Instants.from_datetime64(times).transform("teme", "gcrs", r, v),
            peer, repeat)))
    return rows


def report(rows, repeat):
    print(f"IERS 2010 chain: epochra_numpy vs pyerfa {erfa.__version__}, numpy {np.__version__}, "
          f"Python {platform.python_version()}, {machine()}")
    print(f"medians of {repeat} alternate runs, one thread; ratio = epochra / peer\n")
    print(f"{'task':<7} {'N':>9}  {'peer':<8} {'epochra':>10} {'peer':>10} {'ratio':>7}  target")
    out = []
    for task, n, peer, row in rows:
        target = TARGETS[(task, peer)]
        met = row["ratio"] <= target
        label = peer + ("*" if "peer_sample" in row else "")
        print(f"{task:<7} {n:>9}  {label:<8} {row['epochra_s'] * 1e3:>8.1f}ms "
              f"{row['peer_s'] * 1e3:>8.1f}ms {row['ratio']:>7.3f}  <= {target} "
              f"{'met' if met else 'not met'}")
        out.append({"task": task, "n": n, "peer": peer, **row, "target": target})
    for task, n, peer, row in rows:
        if "peer_sample" in row:
            print(f"* {peer} timed on {row['peer_sample']} of the {n} instants, its time "
                  f"scaled by {n / row['peer_sample']:g}")
    print(json.dumps({"repeat": repeat, "rows": out}))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--spread", type=int, nargs="*", default=[1_000_000])
    parser.add_argument("--dense", type=int, nargs="*", default=[8640, 1_000_000])
    parser.add_argument("--astropy-sample", type=int, default=10_000,
                        help="instants astropy runs on, its time scaled to N (0: all N)")
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args(argv)
    warnings.simplefilter("ignore", erfa.ErfaWarning)
    report(run(args.spread, args.dense, args.repeat, args.astropy_sample), args.repeat)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
