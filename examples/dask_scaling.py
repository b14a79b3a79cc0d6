"""A long span of instants spread over a Dask cluster of local worker processes.

The span is cut into slices of whole days.  Each task gets a slice as plain
numbers (first and last UTC Julian Date and a count), makes its instants there
with epochra.linspace and returns NumPy arrays.  epochra's objects are not
sent between processes at all: a DateTime or DateTimeArray does not pickle,
by design, so only Julian-date ranges go to the workers and only arrays come
back.

The result is checked against the same slices computed in this one process:
it must be identical, bit for bit.

Needs dask.distributed (pip install '.[examples]').

    python examples/dask_scaling.py                       # the daily table's span, hourly
    python examples/dask_scaling.py --days 30 --per-day 24 --slices 4
"""

import time

import numpy as np

import epochra
from _options import OptionParser, int_between, table_range   # beside this file

STATION_ITRF = np.array([3904379.031, 301776.019, 5017604.053])   # metres
TABLE = table_range()
FIRST_JD = epochra.DateTime(TABLE.first.year, TABLE.first.month, TABLE.first.day).jd_utc
LAST_JD = epochra.DateTime(TABLE.last.year, TABLE.last.month, TABLE.last.day).jd_utc
# A century of days at most, and at most this many instants in all: each
# instant costs a few hundred bytes, twice (cluster and single process).
MAX_DAYS = 36525
MAX_INSTANTS = 5_000_000


def slice_quantities(first_jd, last_jd, count, keep_last):
    """Runs on a worker: count instants from first_jd to last_jd, ends included,
    less the last one unless keep_last (it is the next slice's first).

    Takes and returns only plain numbers and NumPy arrays."""
    instants = epochra.linspace(epochra.jd_to_datetime(first_jd),
                                epochra.jd_to_datetime(last_jd), count)
    end = count if keep_last else count - 1
    to_j2000 = np.array(instants.itrf_to_j2000()[:end])            # (end, 3, 3)
    return {
        "jd_utc": np.array(instants.jd_utc()[:end]),
        "gmst": np.array(instants.gmst()[:end]),
        "ut1_minus_utc": np.array(instants.ut1_minus_utc()[:end]),
        "station_j2000": to_j2000 @ STATION_ITRF,                  # (end, 3), metres
    }


def slices(first_jd, days, per_day, slice_count):
    """The tasks: (first JD, last JD, count, keep_last) for slices of whole days.

    Every slice runs from 00:00 UTC to 00:00 UTC, so its ends are exact in a
    double Julian Date and its step is the same double as every other's; the
    shared end instant is kept only by the last slice."""
    bounds = np.linspace(0, days, slice_count + 1).round().astype(int)
    return [(first_jd + int(a), first_jd + int(b), int(b - a) * per_day + 1, k == slice_count - 1)
            for k, (a, b) in enumerate(zip(bounds[:-1], bounds[1:]))]


def concatenate(parts):
    return {name: np.concatenate([p[name] for p in parts]) for name in parts[0]}


def main():
    parser = OptionParser(__doc__.splitlines()[0])
    parser.add_argument("--days", type=int_between(1, MAX_DAYS), default=int(LAST_JD - FIRST_JD),
                        help=f"length of the span from {TABLE.first}, days, 1 .. {MAX_DAYS}; "
                             f"the default reaches the table's last day, {TABLE.last}")
    parser.add_argument("--per-day", type=int_between(1, 86400), default=24,
                        help="instants per day, 1 .. 86400")
    parser.add_argument("--slices", type=int_between(1, 1000), default=16,
                        help="tasks to cut the span into, 1 .. 1000 and at most --days")
    parser.add_argument("--workers", type=int_between(1, 64), default=2,
                        help="worker processes, 1 .. 64")
    args = parser.parse_args()
    if args.days * args.per_day > MAX_INSTANTS:
        parser.error(f"--days {args.days} times --per-day {args.per_day} is more than "
                     f"{MAX_INSTANTS} instants")
    if args.slices > args.days:
        parser.error(f"argument --slices: {args.slices} slices of whole days need "
                     f"--days {args.slices} or more")

    from dask.distributed import Client, LocalCluster

    work = slices(FIRST_JD, args.days, args.per_day, args.slices)
    total = sum(count - (not keep) for _, _, count, keep in work)
    print(f"{total} instants from {epochra.jd_to_datetime(work[0][0])} to "
          f"{epochra.jd_to_datetime(work[-1][1])} UTC in {len(work)} slices")

    # Worker processes, one thread each: the module's calls hold the GIL, so
    # processes, not threads, are what runs them side by side.
    with LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        started = time.perf_counter()
        futures = [client.submit(slice_quantities, *w, pure=False) for w in work]
        distributed = concatenate(client.gather(futures))
        elapsed = time.perf_counter() - started
        print(f"{args.workers} worker processes: {elapsed:.2f} s")

    started = time.perf_counter()
    single = concatenate([slice_quantities(*w) for w in work])
    print(f"one process:        {time.perf_counter() - started:.2f} s")

    for name in single:
        if not np.array_equal(distributed[name], single[name]):
            raise SystemExit(f"{name} differs between the cluster and the single process")
    jd = distributed["jd_utc"]
    steps = np.diff(jd) * 86400
    print(f"identical to the single-process run: {', '.join(single)} "
          f"({len(jd)} instants, steps {steps.min():.4f} .. {steps.max():.4f} s)")
    print(f"station in J2000, first and last: "
          f"{np.array2string(distributed['station_j2000'][0] / 1000, precision=3)} km, "
          f"{np.array2string(distributed['station_j2000'][-1] / 1000, precision=3)} km")


if __name__ == "__main__":
    main()
