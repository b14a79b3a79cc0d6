#!/usr/bin/env python3
"""Compare every field of many instants between this checkout and a commit.

    python tools/compare_builds.py [COMMIT]      # default: HEAD

Builds tools/dump_instants.cpp against the core sources of this checkout and
of COMMIT (extracted with git archive), feeds both the same instants (random
ones from 1972 to 2030, the same with months written as -9 ... 14, the first
and last days of the daily table and the hours around every leap second, to
the nanosecond, each also written with its month shifted by a year), and
prints for every field, the calendar fields as stored included, the largest
difference and how many instants differ at all.  Nothing is installed; the
builds go to a temporary directory.
"""

from __future__ import annotations

import argparse
import csv
import datetime
import pathlib
import random
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
FLAGS = ["-std=c++17", "-O3", "-DNDEBUG", "-ffp-contract=off", "-Wno-psabi",
         "-I/usr/include/eigen3"]
CALENDAR = ["year", "month", "day", "hour", "minute", "second", "nanosecond"]
SCALARS = ["jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "mjd_ut1", "mjd_tai", "mjd_tt",
           "centuries_tt", "gmst", "gast", "delta_psi", "delta_epsilon", "mean_obliquity",
           "px", "py", "tai_minus_utc", "ut1_minus_utc"]
MATRICES = ["j2000_to_mod", "mod_to_tod", "tod_to_teme", "teme_to_gtod", "gtod_to_itrf",
            "itrf_to_j2000"]


def build(source_root: pathlib.Path, output: pathlib.Path) -> None:
    # The core alone: every folder of src/ but those of the Python bindings.
    sources = sorted(str(p) for p in (source_root / "src").rglob("*.cpp")
                     if not p.relative_to(source_root / "src").parts[0].startswith("bindings"))
    subprocess.run(["g++", *FLAGS, f"-I{source_root / 'src'}", str(ROOT / "tools" /
                    "dump_instants.cpp"), *sources, "-o", str(output)], check=True)


def instants(count: int) -> list[tuple[int, ...]]:
    rng = random.Random(19720101)
    rows: list[tuple[int, ...]] = []
    for _ in range(count):  # 1972 .. 2030, any time of day
        rows.append((rng.randint(1972, 2030), rng.randint(1, 12), rng.randint(1, 28),
                     rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59),
                     rng.randint(0, 999_999_999)))
    # The same span with the month written anywhere in -9 ... 14, where
    # months 13 and 14 are January and February of the next year and months
    # 0 ... -9 December ... March of the year before.
    for _ in range(count // 2):
        rows.append((rng.randint(1972, 2030), rng.randint(-9, 14), rng.randint(1, 28),
                     rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59),
                     rng.randint(0, 999_999_999)))
    leap_days = [line.split(",")[0] for line in
                 (ROOT / "data" / "leap_seconds.csv").read_text().splitlines()[1:]]
    edges = ["1992-05-01", "1992-05-02", "2023-11-29", "2023-11-30", "2023-12-01"]
    for text in leap_days + edges + daily_table_edges():
        year, month, day = (int(x) for x in text.split("-"))
        # The day as written, and written with its month a year further on
        # or back, wherever that stays within -9 ... 14.
        spellings = [(year, month)]
        spellings += [(year - 1, month + 12)] if month <= 2 else [(year + 1, month - 12)]
        for y, m in spellings:
            for second_of_day in range(-7200, 7200, 37):  # two hours either side of midnight
                rows.append((y, m, day, 0, 0, second_of_day, 0))
            for nanosecond in (-1_000_000_000, -20_000, -1_000, -1, 0, 1, 1_000, 20_000):
                rows.append((y, m, day, 0, 0, 0, nanosecond))
    return rows


def daily_table_edges() -> list[str]:
    """The first and last days of the daily table and of its observed rows,
    with the days either side, as they stand in data/eop_daily.csv."""
    with open(ROOT / "data" / "eop_daily.csv", newline="") as f:
        rows = list(csv.DictReader(f))
    observed = [r for r in rows if r["status"] == "observed"]
    days = set()
    for mjd in (int(rows[0]["mjd"]), int(observed[-1]["mjd"]), int(rows[-1]["mjd"])):
        days.update(mjd + k for k in (-1, 0, 1))
    epoch = datetime.date(1858, 11, 17)  # MJD 0
    return [(epoch + datetime.timedelta(days=d)).isoformat() for d in sorted(days)]


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("commit", nargs="?", default="HEAD")
    parser.add_argument("--count", type=int, default=200_000)
    args = parser.parse_args(argv)
    with tempfile.TemporaryDirectory() as tmp:
        tmp_path = pathlib.Path(tmp)
        old_root = tmp_path / "old"
        old_root.mkdir()
        archive = subprocess.run(["git", "-C", str(ROOT), "archive", args.commit, "src"],
                                 check=True, capture_output=True).stdout
        subprocess.run(["tar", "-x", "-C", str(old_root)], input=archive, check=True)
        build(old_root, tmp_path / "old_dump")
        build(ROOT, tmp_path / "new_dump")
        rows = instants(args.count)
        text = "".join(" ".join(map(str, r)) + "\n" for r in rows)
        outputs = [subprocess.run([str(tmp_path / exe)], input=text, capture_output=True,
                                  text=True, check=True).stdout.splitlines()
                   for exe in ("old_dump", "new_dump")]
    if len(outputs[0]) != len(rows) or len(outputs[1]) != len(rows):
        raise SystemExit(f"a build printed {len(outputs[0])} and {len(outputs[1])} lines "
                         f"for {len(rows)} instants")
    names = CALENDAR + SCALARS + [f"{m}[{i}]" for m in MATRICES for i in range(9)]
    worst = {n: 0.0 for n in names}
    differing = {n: 0 for n in names}
    for old_line, new_line in zip(*outputs):
        for name, a, b in zip(names, old_line.split(), new_line.split()):
            if a != b:
                differing[name] += 1
                worst[name] = max(worst[name], abs(float.fromhex(a) - float.fromhex(b)))
    print(f"{len(rows)} instants, {args.commit} against this checkout: "
          f"{sum(differing.values())} of {len(rows) * len(names)} field values differ")
    for name in CALENDAR + SCALARS + MATRICES:
        keys = [f"{name}[{i}]" for i in range(9)] if name in MATRICES else [name]
        print(f"  {name:15s} differ in {max(differing[k] for k in keys):7d} instants, "
              f"largest difference {max(worst[k] for k in keys):.3g}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
