"""Several Python threads making instants and reading matrices at once get
exactly the answers one thread gets: the built-in tables are only read after
load and nothing else is shared."""

import sys
import threading
from concurrent.futures import ThreadPoolExecutor

import epochra
from epochra import DateTime, DateTimeArray, jd_to_datetime, linspace

THREADS = 8
SCALARS = ("jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "mjd_ut1", "mjd_tai", "mjd_tt",
           "gmst", "gast", "px", "py")
FRAMES = ("j2000_to_mod", "mod_to_tod", "tod_to_teme", "teme_to_gtod", "gtod_to_itrf",
          "itrf_to_j2000")
# Instants across and outside the tables, leap-second days included.
GIVEN = [(1970 + k % 60, 1 + k % 12, 1 + (7 * k) % 31, k % 24, (7 * k) % 60, (13 * k) % 60,
          (1_000_003 * k) % 1_000_000_000) for k in range(120)]
GIVEN += [(1992, 6, 30, 12), (2016, 12, 31, 23, 59, 59, 999_999_999), (2017, 1, 1)]


def answers(order):
    """Everything the module says about each instant, as exact bytes and text."""
    out = {}
    for k in order:
        d = DateTime(*GIVEN[k])
        day = linspace(d, d + epochra.hours(24), 4)
        offsets = DateTimeArray([d])
        out[k] = (
            repr(d),
            [getattr(d, name).hex() for name in SCALARS],
            [getattr(d, name)().tobytes() for name in FRAMES],
            [v.hex() for v in offsets.tai_minus_utc() + offsets.ut1_minus_utc() + day.gast()],
            [m.tobytes() for m in day.itrf_to_j2000()],
            [repr(x) for x in day],
            repr(jd_to_datetime(d.jd_utc)),
            repr(d - DateTime(2000, 1, 1, 12)),
        )
    return out


def test_threads_get_the_single_threaded_answers():
    expected = answers(range(len(GIVEN)))
    start = threading.Barrier(THREADS)

    def worker(t):
        start.wait(timeout=60)
        # Each thread walks the instants from its own starting point.
        shift = t * len(GIVEN) // THREADS
        return answers([(k + shift) % len(GIVEN) for k in range(len(GIVEN))])

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-6)      # hand the interpreter lock over as often as possible
    try:
        with ThreadPoolExecutor(max_workers=THREADS) as pool:
            results = list(pool.map(worker, range(THREADS)))
    finally:
        sys.setswitchinterval(interval)
    for result in results:
        assert result == expected
