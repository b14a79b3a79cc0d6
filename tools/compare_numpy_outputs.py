#!/usr/bin/env python3
"""Compare everything epochra_numpy's Instants give between two builds.

    python tools/compare_numpy_outputs.py BASE_DIR [OTHER_DIR]

BASE_DIR (and OTHER_DIR, if given) is a directory holding built epochra*.so
files; without OTHER_DIR the other build is the one installed in the running
interpreter's environment.  Each build is imported in a process of its own,
makes the same instants (linspace and arange sequences, the hours around
every leap second, the ends of the daily table, instants far from the
tables, two-part Julian Dates) and hashes the bytes of every calendar field,
every property, two_part_jd on every scale, to_datetime64 and isoformat on
every scale, eop_status, the frame matrices, repr and the messages of what
is refused.  Prints each field that differs; exits with status 1 if any does.
"""

from __future__ import annotations

import csv
import hashlib
import pathlib
import pickle
import sys

import two_builds  # the script's own folder, tools/, is first on sys.path

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCALES = ["utc", "tai", "tt", "ut1", "gps", "gst", "bdt", "tdb", "tcg", "tcb"]


def instants(np, en):
    """(name, thunk) for every set of instants compared."""
    D = np.datetime64
    made = [
        ("linspace 1960-2040 x 200003",
         lambda: en.Instants.linspace(D("1960-01-01"), D("2040-01-01"), 200_003)),
        ("arange 1000-3000 step 7 days",
         lambda: en.Instants.arange(D("1000-01-01"), D("3000-01-01"), np.timedelta64(7, "D"))),
        ("arange backwards 1 ms", lambda: en.Instants.arange(
            D("2024-03-01T00:00:01"), D("2024-03-01"), np.timedelta64(-1, "ms"))),
        ("from_jd", lambda: en.Instants.from_jd(
            2451545.0 + np.arange(-40000, 40000, 0.37), np.linspace(-0.5, 0.5, 216217))),
        ("far years", lambda: en.Instants([0, 1, 1677, 2263, 9999, 10000, 2147483647], 1, 1)),
    ]
    for n in (0, 1, 2, 3, 65535, 65537):
        made.append((f"linspace 2000-2030 x {n}", lambda n=n: en.Instants.linspace(
            D("2000-01-01"), D("2030-06-01T12"), n)))
    with open(ROOT / "data" / "leap_seconds.csv", newline="") as f:
        for row in csv.DictReader(f):
            t = D(row["date"])
            made.append((f"around the leap second of {row['date']}",
                         lambda t=t: en.Instants.linspace(t - np.timedelta64(2, "h"),
                                                          t + np.timedelta64(2, "h"), 14403)))
            y, m, d = (int(v) for v in row["date"].split("-"))
            made.append((f"in the leap second before {row['date']}", lambda y=y, m=m, d=d: (
                en.Instants(y, m, d, 0, 0, -1, np.arange(0, 10**9, 10**7)))))
    for name, day in (("first", "1992-06-01"), ("last", "2028-07-15")):
        made.append((f"around the {name} day of the daily table",
                     lambda t=D(day): en.Instants.linspace(t - np.timedelta64(3, "D"),
                                                           t + np.timedelta64(3, "D"), 20001)))
    return made


def refusals(np, en):
    """(name, thunk) for calls that must raise."""
    D = np.datetime64
    return [
        ("linspace negative n", lambda: en.Instants.linspace(D("2000"), D("2001"), -1)),
        ("linspace too many", lambda: en.Instants.linspace(D("2000"), D("2001"), 2**40)),
        ("arange too many", lambda: en.Instants.arange(
            D("2000-01-01"), D("2100-01-01"), np.timedelta64(1, "ns"))),
        ("arange zero step", lambda: en.Instants.arange(D("2000"), D("2001"),
                                                        np.timedelta64(0, "s"))),
        ("from_jd jd1", lambda: en.Instants.from_jd([2451545.0, np.inf], 0.0)),
        ("from_jd jd2", lambda: en.Instants.from_jd([2451545.0, 0.0], [0.0, 1e300])),
        ("to_datetime64 range", lambda: en.Instants([2000, 2300], 1, 1).to_datetime64()),
        ("to_datetime64 tai range", lambda: en.Instants([2000, 2300], 1, 1).to_datetime64("tai")),
    ]


def digest(value) -> str:
    return hashlib.sha256(value).hexdigest()


def dump(build_dir: str | None, out: str) -> None:
    if build_dir is not None:
        sys.path.insert(0, build_dir)
    import numpy as np

    import epochra_numpy as en
    if build_dir is not None:
        assert pathlib.Path(en.__file__).parent == pathlib.Path(build_dir).resolve(), en.__file__
    result: dict[tuple[str, str], object] = {}

    def record(name, field, thunk):
        try:
            value = thunk()
        except Exception as e:  # the message is part of what is compared
            result[(name, field)] = f"{type(e).__name__}: {e}"
            return
        if isinstance(value, tuple):
            value = np.stack(value) if value and len(value[0]) else np.array([])
        if isinstance(value, np.ndarray):
            result[(name, field)] = (value.dtype.str, value.shape,
                                     digest(np.ascontiguousarray(value).tobytes()))
        else:
            result[(name, field)] = repr(value)

    with en.eop_policy(outside="ignore", stale="ignore"):
        for name, make in instants(np, en):
            seq = make()
            record(name, "repr", lambda: repr(seq))
            for field in ("year", "month", "day", "hour", "minute", "second", "nanosecond",
                          "jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "mjd_ut1", "mjd_tai",
                          "mjd_tt", "gmst", "gast", "px", "py", "tai_minus_utc",
                          "ut1_minus_utc", "eop_status", "cip_x", "cip_y", "cio_s", "era",
                          "tio_s", "dx", "dy"):
                record(name, field, lambda: getattr(seq, field))
            for scale in SCALES:
                record(name, f"two_part_jd {scale}", lambda: seq.two_part_jd(scale))
                if scale != "ut1":
                    record(name, f"to_datetime64 {scale}", lambda: seq.to_datetime64(scale))
                    record(name, f"isoformat {scale}", lambda: seq.isoformat(scale))
            record(name, "two_part_jd utc erfa", lambda: seq.two_part_jd("utc", "erfa"))
            record(name, "compare with the first", lambda: (seq < seq[:1]) if len(seq) else None)
            for a, b in (("teme", "itrf"), ("gcrs", "itrf"), ("j2000", "itrf")):
                record(name, f"matrix {a} -> {b}", lambda: seq.matrix(a, b))
    for name, call in refusals(np, en):
        record(name, "refused", call)
    with open(out, "wb") as f:
        pickle.dump(result, f)


def report(base: dict, other: dict) -> int:
    differing = [key for key in sorted(set(base) | set(other)) if base.get(key) != other.get(key)]
    for key in differing:
        print(f"DIFFERS  {key[0]}: {key[1]}\n  base:  {base.get(key)}\n  other: {other.get(key)}")
    print(f"{len(base)} fields of {len({k[0] for k in base})} cases compared; "
          f"{len(differing)} differ")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(two_builds.main(__doc__, __file__, dump, report))
