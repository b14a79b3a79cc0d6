"""Ten million instants spread over Dask workers: threads in one process, then a cluster.

A ground station's ITRF position is carried to J2000 at every instant of a
long run of `datetime64` values.  The values are a `dask.array` cut into
chunks; `map_blocks` turns each chunk into epochra_numpy.Instants and rotates
the station there, so no Python object is made per instant and no (n, 3, 3)
array either.

- Threads: epochra_numpy releases the GIL while it computes, so the threaded
  scheduler runs chunks side by side in one process.  The script times one
  worker thread against --workers threads.
- A local cluster of worker processes (dask.distributed): `Instants` pickles
  as its seven integer calendar columns, so chunks of instants made here are
  sent to the workers as they are.

On a real cluster the same code runs unchanged: start a scheduler and
workers (`dask scheduler`, `dask worker tcp://HOST:8786` on each machine, with
epochra installed in the same version everywhere) and pass the scheduler's
address to `Client` instead of making a LocalCluster.  Every worker computes
from its own built-in tables, so all give the same bits.

The results are checked against the same computation in plain calls, a
million instants at a time: they must be identical, bit for bit.  Each step says on standard error what it is
doing and how far it has got (the default run takes about a minute on two
cores); standard output has the results alone.

Needs dask[distributed] (pip install '.[examples]').

    python examples/dask_scaling.py                      # 10 000 000 instants, 10 s apart
    python examples/dask_scaling.py --instants 100000 --chunk 10000 --workers 2
"""

import sys
import time

import numpy as np

from epochra_numpy import Instants
from _options import OptionParser, calendar_date, int_between   # beside this file

STATION_ITRF = np.array([3904379.031, 301776.019, 5017604.053])   # metres
MAX_INSTANTS = 50_000_000
# The reference is computed this many instants at a time: a call holds its
# quantity columns (about 160 bytes an instant) until it returns, which for
# ten million instants at once would be the run's largest use of memory.
REFERENCE_SLICE = 1_000_000


def station_j2000(block):
    """One chunk: datetime64 values in, (n, 3) J2000 positions of the station out."""
    return Instants.from_datetime64(block).transform("itrf", "j2000", STATION_ITRF)


def positions_of(times):
    """The dask.array of station positions over a dask.array of datetime64."""
    return times.map_blocks(station_j2000, new_axis=1, chunks=(times.chunks[0], (3,)),
                            dtype=np.float64)


def reference(values):
    """Every instant through plain calls, a slice at a time, into one array.

    Each instant's position depends on that instant alone, so the slices give
    the bits one call over all of them gives."""
    out = np.empty((len(values), 3))
    for begin in range(0, len(values), REFERENCE_SLICE):
        end = min(begin + REFERENCE_SLICE, len(values))
        out[begin:end] = station_j2000(values[begin:end])
    return out


def peak_memory_mb():
    """This process's largest resident set so far, in MB (Linux and macOS), or None."""
    try:
        import resource
    except ImportError:      # Windows
        return None
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    return peak / 2**20 if sys.platform == "darwin" else peak / 2**10


def progress(message):
    """What the script is doing, on standard error at once, apart from the results."""
    print(message, file=sys.stderr, flush=True)


def best_of(runs, compute, what):
    """The shortest of runs timings of compute(), and its last result."""
    times = []
    for run in range(runs):
        started = time.perf_counter()
        result = compute()
        times.append(time.perf_counter() - started)
        progress(f"  {what}: run {run + 1} of {runs}, {times[-1]:.3f} s")
    return min(times), result


def main():
    parser = OptionParser(__doc__.splitlines()[0])
    parser.add_argument("--instants", type=int_between(1, MAX_INSTANTS), default=10_000_000,
                        help=f"how many instants, 1 .. {MAX_INSTANTS}")
    parser.add_argument("--step", type=int_between(1, 86400), default=10,
                        help="seconds between instants, 1 .. 86400")
    parser.add_argument("--start", type=calendar_date, default="2020-01-01",
                        help="first day, 00:00 UTC, YYYY-MM-DD")
    parser.add_argument("--chunk", type=int_between(1000, MAX_INSTANTS), default=100_000,
                        help=f"instants per chunk, 1000 .. {MAX_INSTANTS}")
    parser.add_argument("--workers", type=int_between(1, 64), default=2,
                        help="worker threads, and worker processes of the cluster, 1 .. 64")
    parser.add_argument("--runs", type=int_between(1, 20), default=3,
                        help="timed runs of each scheduler; the best is shown")
    parser.add_argument("--no-cluster", action="store_true",
                        help="skip the local cluster of worker processes")
    args = parser.parse_args()

    import dask
    import dask.array as da
    from dask.diagnostics import ProgressBar

    start = np.datetime64("{:04d}-{:02d}-{:02d}".format(*args.start), "ns")
    values = start + np.arange(args.instants, dtype=np.int64) * np.timedelta64(args.step, "s")
    # The graph makes each chunk's values itself, so no data is shipped in it.
    times = start + da.arange(args.instants, chunks=args.chunk, dtype=np.int64) * \
        np.timedelta64(args.step, "s")
    print(f"{args.instants} instants from {values[0]} to {values[-1]} UTC, "
          f"{times.numblocks[0]} chunks of at most {args.chunk}", flush=True)

    progress(f"the reference: every instant in plain calls, {REFERENCE_SLICE} at a time ...")
    expected = reference(values)
    # A bar of the chunks done, on standard error, while the threads run
    # (its thread wakes twice a second, which the timings do not notice).
    with ProgressBar(dt=0.5, out=sys.stderr):
        one, _ = best_of(args.runs, lambda: positions_of(times).compute(
            scheduler="threads", num_workers=1), "1 worker thread")
        many, threaded = best_of(args.runs, lambda: positions_of(times).compute(
            scheduler="threads", num_workers=args.workers), f"{args.workers} worker threads")
    print(f"threads: 1 worker {one:.3f} s, {args.workers} workers {many:.3f} s, "
          f"speed-up {one / many:.2f}", flush=True)
    if not np.array_equal(threaded, expected):
        raise SystemExit("the threaded result differs from the plain calls")
    del threaded

    if not args.no_cluster:
        from dask.distributed import Client, LocalCluster
        progress(f"starting a local cluster of {args.workers} worker processes ...")
        with LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                          dashboard_address=None) as cluster, Client(cluster) as client:
            # Instants go to the workers pickled; the positions come back as arrays.
            chunks = [Instants.from_datetime64(block) for block in np.array_split(
                values, times.numblocks[0])]
            progress(f"  sending {len(chunks)} chunks of Instants to the workers ...")
            sent = client.scatter(chunks)
            started = time.perf_counter()
            futures = client.map(lambda t: t.transform("itrf", "j2000", STATION_ITRF), sent)
            clustered = np.concatenate(client.gather(futures))
            elapsed = time.perf_counter() - started
            print(f"cluster: {args.workers} worker processes {elapsed:.3f} s "
                  f"(Instants pickled to them)", flush=True)
            if not np.array_equal(clustered, expected):
                raise SystemExit("the cluster's result differs from the plain calls")
            del chunks, sent, futures, clustered
            progress("  the same dask.array graph on the cluster ...")
            with dask.config.set(scheduler=client):
                through_dask = positions_of(times).compute()
        if not np.array_equal(through_dask, expected):
            raise SystemExit("the dask.array result on the cluster differs from the plain calls")

    peak = peak_memory_mb()
    if peak is not None:
        progress(f"largest resident memory of this process: {peak:.0f} MB")
    print(f"identical to plain calls in this process, bit for bit; station in J2000, first and "
          f"last: {np.array2string(expected[0] / 1000, precision=3)} km, "
          f"{np.array2string(expected[-1] / 1000, precision=3)} km")


if __name__ == "__main__":
    main()
