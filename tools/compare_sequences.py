#!/usr/bin/env python3
"""Compare every field of every instant of linspace and arange between two
builds of the module.

    python tools/compare_sequences.py BASE_DIR [OTHER_DIR]

BASE_DIR (and OTHER_DIR, if given) is a directory holding a built
epochra*.so; without OTHER_DIR the other build is the one installed in the
running interpreter's environment.  Each build is imported in a process of
its own, makes the same sequences (a million instants from 1960 to 2040, the
hours around every leap second, the ends of the daily table, lengths around
the batch width and the chunk of 65536, centuries far from the tables) and
hashes, block by block, the bytes of every accessor, every matrix and the
calendar fields of every element.  Prints, per sequence and field, whether
the two builds agree bit for bit; exits with status 1 if any differs.
"""

from __future__ import annotations

import csv
import hashlib
import pathlib
import pickle
import sys

import two_builds  # the script's own folder, tools/, is first on sys.path

ROOT = pathlib.Path(__file__).resolve().parent.parent
BLOCK = 4096  # instants per hash
SCALARS = ["jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "mjd_ut1", "mjd_tai", "mjd_tt",
           "gast", "gmst", "px", "py", "tai_minus_utc", "ut1_minus_utc"]
MATRICES = ["itrf_to_j2000", "gtod_to_itrf", "teme_to_gtod", "tod_to_teme", "mod_to_tod",
            "j2000_to_mod"]
CALENDAR = ["year", "month", "day", "hour", "minute", "second", "nanosecond"]


def sequences(epochra):
    """(name, thunk) for every sequence compared."""
    from epochra import DateTime, arange, hours, linspace, minutes, seconds

    made = [("linspace 1960-2040 x 1000003",
             lambda: linspace(DateTime(1960, 1, 1), DateTime(2040, 1, 1), 1_000_003)),
            ("arange 1000-3000 step 7 days",
             lambda: arange(DateTime(1000, 1, 1), DateTime(3000, 1, 1), epochra.days(7)))]
    start, end = DateTime(2000, 1, 1), DateTime(2030, 6, 1, 12)
    for n in (0, 1, 2, 3, 4, 5, 7, 8, 9, 65535, 65536, 65537, 131075):
        made.append((f"linspace 2000-2030 x {n}", lambda n=n: linspace(start, end, n)))
    for step in (1, 2, 3, 5, 7):
        made.append((f"arange {step * 100000} s over 100 days",
                     lambda step=step: arange(start, DateTime(2000, 4, 10),
                                              seconds(step * 100000))))
    with open(ROOT / "data" / "leap_seconds.csv", newline="") as f:
        for row in csv.DictReader(f):
            y, m, d = (int(v) for v in row["date"].split("-"))
            midnight = DateTime(y, m, d)
            made.append((f"linspace around the leap second of {row['date']}",
                         lambda t=midnight: linspace(t - hours(2), t + hours(2), 14403)))
            made.append((f"arange around the leap second of {row['date']}",
                         lambda t=midnight: arange(t - minutes(3), t + minutes(3),
                                                   epochra.nanoseconds(3_000_001))))
    for name, day in (("first", DateTime(1992, 6, 1)), ("last", DateTime(2028, 7, 15))):
        made.append((f"linspace around the {name} day of the daily table",
                     lambda t=day: linspace(t - epochra.days(3), t + epochra.days(3), 20001)))
    return made


def digests(values: bytes, width: int) -> list[str]:
    step = BLOCK * width
    return [hashlib.sha256(values[i:i + step]).hexdigest() for i in range(0, len(values), step)]


def dump(build_dir: str | None, out: str) -> None:
    if build_dir is not None:
        sys.path.insert(0, build_dir)
    import array

    import numpy as np

    import epochra
    if build_dir is not None:
        assert pathlib.Path(epochra.__file__).parent == pathlib.Path(build_dir).resolve(), \
            epochra.__file__
    result: dict[tuple[str, str], object] = {}
    for name, make in sequences(epochra):
        seq = make()
        result[(name, "len")] = len(seq)
        for field in SCALARS:
            result[(name, field)] = digests(array.array("d", getattr(seq, field)()).tobytes(), 8)
        for field in MATRICES:
            mats = getattr(seq, field)()
            raw = np.stack(mats).tobytes() if mats else b""
            result[(name, field)] = digests(raw, 72)
            del mats
        fields = array.array("q", [getattr(d, c) for d in seq for c in CALENDAR]).tobytes()
        result[(name, "calendar fields")] = digests(fields, 8 * len(CALENDAR))
        del seq
    with open(out, "wb") as f:
        pickle.dump(result, f)


def report(base: dict, other: dict) -> int:
    differing = 0
    instants = 0
    for key in base:
        if key[1] == "len":
            instants += base[key]
        if base[key] != other.get(key):
            differing += 1
            print(f"DIFFERS  {key[0]}: {key[1]}")
    print(f"{len(base)} fields of {instants} instants in {len({k[0] for k in base})} sequences "
          f"compared; {differing} differ")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(two_builds.main(__doc__, __file__, dump, report))
