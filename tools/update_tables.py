#!/usr/bin/env python3
"""Bring the built-in Earth-orientation and leap-second tables up to date from IERS files.

    python tools/update_tables.py --finals finals2000A.all --leap-seconds Leap_Second.dat
    python tools/update_tables.py --astropy-iers-data      # both files from that installed package
    python tools/update_tables.py ... --observed-only      # leave out the predictions

Daily values come from the IERS fixed-width format of finals2000A.all,
finals2000A.data or finals.all: the Bulletin A polar motion (columns 19-27 and
38-46, arcseconds), UT1 - UTC (columns 59-68, seconds) and their flags
(column 17 for the pole, 58 for UT1: I for an IERS value, P for a
prediction).  Leap seconds come from the IERS Leap_Second.dat or from the NTP
leap-seconds.list that operating systems ship; either must not have expired.

The update appends to data/eop_daily.csv and data/leap_seconds.csv and then
regenerates src/data/ as tools/generate_tables.py does.  Rows marked observed
are history and are never changed; rows that an earlier run appended as
predicted are replaced by the file's newer values.  Every input is checked
before anything is written, and each output is written to a temporary file and
renamed over the old one, so a refused or interrupted run leaves the tables
whole.  A refusal names the file, the line and the fault.
"""

from __future__ import annotations

import argparse
import csv
import dataclasses
import datetime
import decimal
import importlib.metadata
import importlib.util
import io
import os
import pathlib
import re
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import generate_tables  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
MJD_EPOCH = datetime.date(1858, 11, 17)          # MJD 0
NTP_EPOCH_MJD = 15020                            # 1900-01-01, day 0 of NTP time
EOP_HEADER = ["mjd", "x_arcsec", "y_arcsec", "ut1_minus_utc_s", "status"]
LEAP_HEADER = ["date", "jd_utc", "tai_minus_utc_s"]
# The table keeps the pole to 1e-5 arcsec and UT1 - UTC to 1e-6 s.
POLE_PLACES, UT1_PLACES = 5, 6
# Physical bounds: UTC is kept within 0.9 s of UT1, and the pole wanders
# within about half an arcsecond of its reference.
UT1_BOUND_S = decimal.Decimal("0.9")
POLE_BOUND_ARCSEC = decimal.Decimal(1)
# From one day to the next, UT1 - UTC changes by the length-of-day excess, a
# few milliseconds; anything above this is a missing or a spurious leap second.
DAILY_STEP_LIMIT_S = 0.1
# Bulletin A columns of the finals format (1-based, inclusive), as in the
# IERS readme for finals2000A.
FINALS_LAST_COLUMN = 68
POLE_FLAG_COLUMN, UT1_FLAG_COLUMN = 17, 58
FINALS_FIELDS = {"PM-x": (19, 27), "PM-y": (38, 46), "UT1-UTC": (59, 68)}
MONTHS = ["january", "february", "march", "april", "may", "june", "july", "august",
          "september", "october", "november", "december"]


class Refused(Exception):
    """A fault in an input: the update stops before anything is written."""

    def __init__(self, path: pathlib.Path | str, line: int | None, fault: str):
        where = f"{path}, line {line}" if line is not None else f"{path}"
        super().__init__(f"{where}: {fault}")


@dataclasses.dataclass
class DailyRow:
    mjd: int
    x: decimal.Decimal          # arcseconds
    y: decimal.Decimal          # arcseconds
    ut1: decimal.Decimal        # UT1 - UTC, seconds
    status: str                 # "observed" or "predicted"
    line: int                   # where it was read, for messages
    text: list[str] | None = None   # the CSV fields as they stand, for rows of the table


@dataclasses.dataclass
class LeapEntry:
    mjd: int                    # 00:00 UTC of the day from which the value applies
    tai_minus_utc: int          # seconds
    line: int


def date_of(mjd: int) -> datetime.date:
    return MJD_EPOCH + datetime.timedelta(days=mjd)


def mjd_of(day: datetime.date) -> int:
    return (day - MJD_EPOCH).days


def rounded(value: decimal.Decimal, places: int) -> str:
    """The value rounded to `places` decimals as the table has always been
    rounded: Python's round() of the double, written as its shortest text
    (repr).  On the shipped rows this reproduces every one of the 3511 ties
    of the IERS values, which a decimal rule would get half wrong."""
    return repr(round(float(value), places))


def read_lines(path: pathlib.Path) -> list[str]:
    try:
        data = path.read_bytes()
    except OSError as error:
        raise Refused(path, None, f"cannot be read ({error.strerror})") from None
    try:
        text = data.decode("ascii")
    except UnicodeDecodeError as error:
        line = data[:error.start].count(b"\n") + 1
        raise Refused(path, line, "not a text file: a byte that is not ASCII") from None
    lines = text.splitlines()
    if not any(line.strip() for line in lines):
        raise Refused(path, None, "the file is empty")
    return lines


# --- daily values: the finals format ---------------------------------------

def field(line: str, columns: tuple[int, int]) -> str:
    return line[columns[0] - 1:columns[1]]


def parse_number(path: pathlib.Path, number: int, name: str, text: str) -> decimal.Decimal:
    try:
        value = decimal.Decimal(text.strip())
    except decimal.InvalidOperation:
        value = None
    if value is None or not value.is_finite():
        raise Refused(path, number, f"{name} is {text.strip()!r}, not a number")
    return value


def finals_date(path: pathlib.Path, number: int, line: str) -> int:
    """The MJD of a finals row, checked against its calendar date."""
    if len(line) < 15:
        raise Refused(path, number, f"truncated line ({len(line)} characters): "
                                    "a finals row starts with the date and the MJD in columns 1-15")
    try:
        yy, month, day = int(line[0:2]), int(line[2:4]), int(line[4:6])
        mjd_value = float(line[7:15])
    except ValueError:
        raise Refused(path, number, "not a row of daily IERS values (finals format): "
                                    f"{line[:40].rstrip()!r}") from None
    if mjd_value != int(mjd_value):
        raise Refused(path, number, f"MJD {line[7:15].strip()} is not 00:00 UTC of a day")
    mjd = int(mjd_value)
    # The two-digit year is of the 1900s up to MJD 51543 (1999-12-31).
    year = yy + (1900 if mjd <= 51543 else 2000)
    try:
        stated = datetime.date(year, month, day)
    except ValueError:
        stated = None
    if stated != date_of(mjd):
        raise Refused(path, number, f"date {line[0:6]!r} is not the day of MJD {mjd} "
                                    f"({date_of(mjd).isoformat()})")
    return mjd


def read_finals(path: pathlib.Path) -> list[DailyRow]:
    """The Bulletin A rows of a finals file, every one checked."""
    lines = read_lines(path)
    while lines and not lines[-1].strip():
        lines.pop()
    rows: list[DailyRow] = []
    ended_at = None                 # the first row with a date but no values
    for number, line in enumerate(lines, 1):
        if not line.strip():
            raise Refused(path, number, "blank line inside the daily values")
        mjd = finals_date(path, number, line)
        if rows and mjd != rows[-1].mjd + 1:
            if mjd <= rows[-1].mjd:
                raise Refused(path, number, f"MJD {mjd} goes back: it follows MJD {rows[-1].mjd}")
            raise Refused(path, number, f"MJD {mjd} follows MJD {rows[-1].mjd}: "
                                        f"{mjd - rows[-1].mjd - 1} days are missing")
        if not line[15:].strip():
            # The file goes on past its last values with dates alone.
            ended_at = ended_at or number
            rows.append(DailyRow(mjd, decimal.Decimal(0), decimal.Decimal(0), decimal.Decimal(0),
                                 "none", number))
            continue
        if ended_at is not None:
            raise Refused(path, number, f"values after line {ended_at}, where they had ended")
        if len(line) < FINALS_LAST_COLUMN:
            raise Refused(path, number, f"truncated line ({len(line)} characters): the Bulletin A "
                                        f"values run to column {FINALS_LAST_COLUMN}")
        flags = []
        for name, column in (("polar motion", POLE_FLAG_COLUMN), ("UT1 - UTC", UT1_FLAG_COLUMN)):
            flag = line[column - 1]
            if flag not in ("I", "P"):
                raise Refused(path, number, f"{name} flag {flag!r} in column {column} is neither "
                                            "I (IERS value) nor P (prediction)")
            flags.append(flag)
        x, y, ut1 = (parse_number(path, number, f"Bulletin A {name} (columns {a}-{b})",
                                  field(line, (a, b)))
                     for name, (a, b) in FINALS_FIELDS.items())
        for name, value in (("pole x", x), ("pole y", y)):
            if abs(value) >= POLE_BOUND_ARCSEC:
                raise Refused(path, number, f"{name} = {value} arcsec is beyond physical bounds "
                                            f"(|{name}| < {POLE_BOUND_ARCSEC} arcsec)")
        if abs(ut1) >= UT1_BOUND_S:
            raise Refused(path, number, f"UT1 - UTC = {ut1} s is beyond physical bounds "
                                        f"(|UT1 - UTC| < {UT1_BOUND_S} s)")
        status = "observed" if flags == ["I", "I"] else "predicted"
        if status == "observed" and rows and rows[-1].status == "predicted":
            raise Refused(path, number, f"an IERS value (flag I) after predictions, "
                                        f"which began on line {first_prediction(rows).line}")
        rows.append(DailyRow(mjd, x, y, ut1, status, number))
    rows = [row for row in rows if row.status != "none"]
    if not rows:
        raise Refused(path, None, "no daily values: every row has a date only")
    return rows


def first_prediction(rows: list[DailyRow]) -> DailyRow:
    return next(row for row in rows if row.status == "predicted")


# --- leap seconds: Leap_Second.dat and leap-seconds.list -----------------

def read_leap_seconds(path: pathlib.Path, today: datetime.date) -> tuple[list[LeapEntry], datetime.date]:
    """The entries of a leap-second file and its expiry date; an expired list is refused."""
    lines = read_lines(path)
    data = [(number, line) for number, line in enumerate(lines, 1)
            if line.strip() and not line.lstrip().startswith("#")]
    if not data:
        raise Refused(path, None, "no leap-second entries, only comments")
    first_number, first_line = data[0]
    if any(line.startswith("#@") for line in lines) or len(first_line.split("#")[0].split()) == 2:
        entries, expires = read_ntp_list(path, lines, data)
    elif len(first_line.split()) == 5:
        entries, expires = read_iers_leap_file(path, lines, data)
    else:
        raise Refused(path, first_number, "not a leap-second entry: expected 'MJD day month year "
                                          "TAI-UTC' (Leap_Second.dat) or 'NTP-seconds TAI-UTC' "
                                          f"(leap-seconds.list), found {first_line[:40].strip()!r}")
    for previous, entry in zip(entries, entries[1:]):
        if entry.mjd <= previous.mjd:
            raise Refused(path, entry.line, f"{date_of(entry.mjd)} does not come after "
                                            f"{date_of(previous.mjd)}")
    if expires < today:
        raise Refused(path, None, f"the list expired on {expires.isoformat()} (today is "
                                  f"{today.isoformat()}): it may lack a leap second announced "
                                  "since; use a current file")
    return entries, expires


def integer(path: pathlib.Path, number: int, name: str, text: str) -> int:
    try:
        return int(text)
    except ValueError:
        raise Refused(path, number, f"{name} is {text!r}, not a whole number") from None


def read_iers_leap_file(path, lines, data):
    expiry = None
    for line in lines:
        found = re.search(r"File expires on\s+(\d{1,2})\s+([A-Za-z]+)\s+(\d{4})", line)
        if found and found.group(2).lower() in MONTHS:
            expiry = datetime.date(int(found.group(3)), MONTHS.index(found.group(2).lower()) + 1,
                                   int(found.group(1)))
    if expiry is None:
        raise Refused(path, None, "no expiry date ('File expires on DAY MONTH YEAR')")
    entries = []
    for number, line in data:
        parts = line.split()
        if len(parts) != 5:
            raise Refused(path, number, "expected 'MJD day month year TAI-UTC', "
                                        f"found {line.strip()[:40]!r}")
        mjd_value = parse_number(path, number, "MJD", parts[0])
        day, month, year = (integer(path, number, name, text)
                            for name, text in zip(("day", "month", "year"), parts[1:4]))
        value = parse_number(path, number, "TAI-UTC", parts[4])
        if mjd_value != int(mjd_value) or value != int(value):
            raise Refused(path, number, "MJD and TAI-UTC must be whole numbers")
        try:
            stated = datetime.date(year, month, day)
        except ValueError:
            raise Refused(path, number, f"{day} {month} {year} is not a date") from None
        if mjd_of(stated) != int(mjd_value):
            raise Refused(path, number, f"MJD {parts[0]} is not {stated.isoformat()}")
        entries.append(LeapEntry(int(mjd_value), int(value), number))
    return entries, expiry


def read_ntp_list(path, lines, data):
    expiry = None
    for number, line in enumerate(lines, 1):
        if line.startswith("#@"):
            seconds = integer(path, number, "the expiry time", line[2:].strip())
            expiry = date_of(NTP_EPOCH_MJD + seconds // 86400)
    if expiry is None:
        raise Refused(path, None, "no expiry date (the '#@' line)")
    entries = []
    for number, line in data:
        parts = line.split("#")[0].split()
        if len(parts) != 2:
            raise Refused(path, number, "expected 'NTP-seconds TAI-UTC', "
                                        f"found {line.strip()[:40]!r}")
        seconds = integer(path, number, "NTP time", parts[0])
        value = integer(path, number, "TAI-UTC", parts[1])
        if seconds % 86400:
            raise Refused(path, number, f"NTP time {seconds} is not 00:00 UTC of a day")
        entries.append(LeapEntry(NTP_EPOCH_MJD + seconds // 86400, value, number))
    return entries, expiry


# --- the tables under data/ ----------------------------------------------

def read_table(path: pathlib.Path, header: list[str]) -> list[list[str]]:
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0] != header:
        raise Refused(path, 1, f"header is {rows[0] if rows else None}, expected {header}")
    return rows[1:]


def read_daily_table(path: pathlib.Path) -> list[DailyRow]:
    rows = []
    for number, text in enumerate(read_table(path, EOP_HEADER), 2):
        if len(text) != 5 or text[4] not in ("observed", "predicted"):
            raise Refused(path, number, f"expected mjd, x, y, UT1 - UTC and status, found {text}")
        mjd, x, y, ut1 = (parse_number(path, number, name, value)
                          for name, value in zip(EOP_HEADER, text[:4]))
        if rows and mjd != rows[-1].mjd + 1:
            raise Refused(path, number, f"MJD {mjd} does not follow MJD {rows[-1].mjd}")
        if text[4] == "observed" and rows and rows[-1].status == "predicted":
            raise Refused(path, number, "an observed row after predicted ones")
        rows.append(DailyRow(int(mjd), x, y, ut1, text[4], number, text))
    if not rows:
        raise Refused(path, None, "the table has no rows")
    return rows


def read_leap_table(path: pathlib.Path) -> list[LeapEntry]:
    entries = []
    for number, (day, jd, value) in enumerate(read_table(path, LEAP_HEADER), 2):
        entries.append(LeapEntry(int(float(jd) - 2400000.5), int(value), number))
    return entries


# --- the rules of the update ---------------------------------------------

def merge_leap_seconds(table: list[LeapEntry], entries: list[LeapEntry],
                       path: pathlib.Path) -> list[LeapEntry]:
    """The table's entries, then the file's new ones, each checked."""
    for kept, (index, entry) in zip(table, enumerate(entries)):
        if (entry.mjd, entry.tai_minus_utc) != (kept.mjd, kept.tai_minus_utc):
            raise Refused(path, entry.line, f"{date_of(entry.mjd)}: TAI - UTC {entry.tai_minus_utc} s, "
                                            f"but the table holds {kept.tai_minus_utc} s from "
                                            f"{date_of(kept.mjd)}")
    if len(entries) < len(table):
        missing = table[len(entries)]
        raise Refused(path, None, f"the file ends before the table: it lacks the leap second of "
                                  f"{date_of(missing.mjd)} (TAI - UTC {missing.tai_minus_utc} s)")
    merged = list(table)
    for entry in entries[len(table):]:
        day = date_of(entry.mjd)
        if day.day != 1 or day.month not in (1, 7):
            raise Refused(path, entry.line, f"a leap second on {day.isoformat()}: leap seconds take "
                                            "effect on 1 January or 1 July only")
        step = entry.tai_minus_utc - merged[-1].tai_minus_utc
        if abs(step) != 1:
            raise Refused(path, entry.line, f"TAI - UTC changes by {step} s on {day.isoformat()}: "
                                            "a leap second changes it by one second")
        merged.append(entry)
    return merged


def tai_minus_utc(leaps: list[LeapEntry], mjd: int) -> int:
    value = leaps[0].tai_minus_utc
    for entry in leaps:
        if entry.mjd <= mjd:
            value = entry.tai_minus_utc
    return value


def check_ut1_steps(rows: list[tuple[DailyRow, str]], leaps: list[LeapEntry]) -> None:
    """UT1 - UTC must step by each leap second across its day, and only there."""
    for (before, _), (after, where) in zip(rows, rows[1:]):
        step = tai_minus_utc(leaps, after.mjd) - tai_minus_utc(leaps, before.mjd)
        change = float(after.ut1 - before.ut1)
        if abs(change - step) <= DAILY_STEP_LIMIT_S:
            continue
        day = date_of(after.mjd).isoformat()
        if step == 0:
            fault = (f"UT1 - UTC changes by {change:+.4f} s from MJD {before.mjd} to {after.mjd} "
                     f"({day}) with no leap second that day")
        else:
            fault = (f"the leap second of {day} changes TAI - UTC by {step:+d} s, but UT1 - UTC "
                     f"changes by {change:+.4f} s across that day")
        raise Refused(where, after.line, fault)


@dataclasses.dataclass
class Update:
    daily: list[DailyRow]
    leaps: list[LeapEntry]
    added: int                  # daily rows appended
    replaced: int               # of which in place of earlier predictions
    revised: int                # of those, rows whose values or status changed
    new_leaps: int
    compared: int               # days the table and the file both hold
    differing: int              # of which differ beyond rounding
    worst: tuple[float, float, float]   # largest differences: x, y (arcsec), UT1 - UTC (s)


def merge_daily(table: list[DailyRow], table_path: pathlib.Path, rows: list[DailyRow],
                path: pathlib.Path, leaps: list[LeapEntry], observed_only: bool) -> Update:
    kept = [row for row in table if row.status == "observed"]
    old_predictions = table[len(kept):]
    if rows[-1].mjd < table[-1].mjd:
        raise Refused(path, rows[-1].line, f"the file ends on {date_of(rows[-1].mjd)}, before "
                                           f"the table's last day {date_of(table[-1].mjd)}: "
                                           "the table never shrinks")
    used = [row for row in rows if row.status == "observed"] if observed_only else rows
    if not used or used[-1].mjd < table[-1].mjd:
        raise Refused(path, None, f"--observed-only would drop the predictions that the table "
                                  f"holds to {date_of(table[-1].mjd)} without observed values "
                                  "to replace them; run without --observed-only")
    last_kept = kept[-1].mjd if kept else table[0].mjd - 1
    if used[0].mjd > last_kept + 1:
        raise Refused(path, used[0].line, f"the file starts on {date_of(used[0].mjd)}, leaving a "
                                          f"gap after the table's last observed day "
                                          f"{date_of(last_kept)}")
    # Days the table already holds as observed: history stays; the file's
    # value is only compared with it.
    by_mjd = {row.mjd: row for row in kept}
    compared = differing = 0
    worst = [0.0, 0.0, 0.0]
    half_units = (decimal.Decimal("0.5e-5"), decimal.Decimal("0.5e-5"), decimal.Decimal("0.5e-6"))
    for row in rows:
        old = by_mjd.get(row.mjd)
        if old is None:
            continue
        compared += 1
        differences = [abs(row.x - old.x), abs(row.y - old.y), abs(row.ut1 - old.ut1)]
        if any(d > half for d, half in zip(differences, half_units)):
            differing += 1
            worst = [max(w, float(d)) for w, d in zip(worst, differences)]
    new = [DailyRow(row.mjd, decimal.Decimal(rounded(row.x, POLE_PLACES)),
                    decimal.Decimal(rounded(row.y, POLE_PLACES)),
                    decimal.Decimal(rounded(row.ut1, UT1_PLACES)), row.status, row.line)
           for row in used if row.mjd > last_kept]
    # The file itself was checked whole; the join with the table, and any
    # new leap second within the kept rows, are checked here.
    check_ut1_steps([(row, table_path) for row in kept] + [(row, path) for row in new], leaps)
    earlier = {row.mjd: csv_fields(row) for row in old_predictions}
    revised = sum(1 for row in new if row.mjd in earlier and csv_fields(row) != earlier[row.mjd])
    return Update(kept + new, leaps, added=len(new),
                  replaced=min(len(new), len(old_predictions)), revised=revised, new_leaps=0,
                  compared=compared,
                  differing=differing, worst=tuple(worst))


def csv_fields(row: DailyRow) -> list[str]:
    """The row as the CSV holds it: as read, or as a new row is written."""
    return row.text or [str(row.mjd), rounded(row.x, POLE_PLACES), rounded(row.y, POLE_PLACES),
                        rounded(row.ut1, UT1_PLACES), row.status]


def daily_csv(rows: list[DailyRow]) -> str:
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(EOP_HEADER)
    for row in rows:
        writer.writerow(csv_fields(row))
    return out.getvalue()


def leap_csv(table_text: str, table: list[LeapEntry], leaps: list[LeapEntry]) -> str:
    lines = [f"{date_of(e.mjd).isoformat()},{e.mjd + 2400000.5!r},{e.tai_minus_utc}\n"
             for e in leaps[len(table):]]
    return table_text + "".join(lines)


# --- writing --------------------------------------------------------------

def write_whole(path: pathlib.Path, text: str) -> None:
    """Write through a temporary file in the same folder and a rename, so the
    file is at every moment either the old one or the new one, whole."""
    descriptor, temporary = tempfile.mkstemp(dir=path.parent, prefix=f".{path.name}.", suffix=".tmp")
    try:
        with os.fdopen(descriptor, "w", newline="") as f:
            f.write(text)
            f.flush()
            os.fsync(f.fileno())
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        pathlib.Path(temporary).unlink(missing_ok=True)
        raise


def provenance_csv(finals: pathlib.Path, leap_file: pathlib.Path, package: tuple[str, str] | None,
                   run_date: datetime.date) -> str:
    """data/provenance.csv: the files' names (not their paths, which are of
    one machine), the package that held them and the date of the run."""
    name, version = package or ("", "")
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(["field", "value"])
    writer.writerows([["source_file", f"{finals.name}; {leap_file.name}"], ["source_package", name],
                      ["source_package_version", version], ["updated", run_date.isoformat()]])
    return out.getvalue()


def update(finals: pathlib.Path, leap_file: pathlib.Path, data_dir: pathlib.Path,
           output_dir: pathlib.Path, today: datetime.date, observed_only: bool = False,
           out=sys.stdout, package: tuple[str, str] | None = None,
           run_date: datetime.date | None = None) -> Update:
    """Check everything, then write the changed tables and sources; see the module text."""
    eop_path, leap_path = data_dir / "eop_daily.csv", data_dir / "leap_seconds.csv"
    table = read_daily_table(eop_path)
    leap_table = read_leap_table(leap_path)
    entries, expires = read_leap_seconds(leap_file, today)
    leaps = merge_leap_seconds(leap_table, entries, leap_file)
    rows = read_finals(finals)
    # The whole file must be sound, even the days where the table is kept.
    check_ut1_steps([(row, finals) for row in rows], leaps)
    result = merge_daily(table, eop_path, rows, finals, leaps, observed_only)
    result.new_leaps = len(leaps) - len(leap_table)

    texts = {eop_path: daily_csv(result.daily),
             leap_path: leap_csv(leap_path.read_text(), leap_table, leaps)}
    # The provenance changes with the tables only: a run that brings nothing
    # new leaves the date of the update that did.
    if any(path.read_text() != text for path, text in texts.items()):
        run_date = run_date or datetime.datetime.now(datetime.timezone.utc).date()
        texts[data_dir / "provenance.csv"] = provenance_csv(finals, leap_file, package, run_date)
    # The sources are generated from the new CSV text before anything is
    # written, so a table the generator would refuse stops the update here.
    with tempfile.TemporaryDirectory() as staging:
        staging_dir = pathlib.Path(staging)
        for name in ("eop_daily.csv", "leap_seconds.csv", "provenance.csv",
                     "nutation_iau1980.csv"):
            source = texts.get(data_dir / name)
            (staging_dir / name).write_text(source if source is not None
                                            else (data_dir / name).read_text())
        try:
            sources = generate_tables.generate(staging_dir)
        except AssertionError as error:
            raise Refused(eop_path, None, f"the generator refuses the updated table: {error}") from None
    texts.update({output_dir / name: text for name, text in sources.items()})
    changed = {path: text for path, text in texts.items()
               if not path.exists() or path.read_text() != text}
    for path, text in changed.items():
        write_whole(path, text)
    report(out, finals, leap_file, rows, entries, expires, result, observed_only)
    return result


def report(out, finals, leap_file, rows, entries, expires, result: Update, observed_only) -> None:
    def day(mjd):
        return f"{date_of(mjd).isoformat()} (MJD {mjd})"
    observed = [row for row in rows if row.status == "observed"]
    predicted = [row for row in rows if row.status == "predicted"]
    print(f"{finals}: {day(rows[0].mjd)} .. {day(rows[-1].mjd)}; observed values to "
          f"{day(observed[-1].mjd) if observed else 'none'}, predicted to "
          f"{day(predicted[-1].mjd) if predicted else 'none'}", file=out)
    print(f"{leap_file}: {len(entries)} entries, the last {date_of(entries[-1].mjd)} "
          f"(TAI - UTC {entries[-1].tai_minus_utc} s); expires {expires.isoformat()}", file=out)
    if result.differing:
        print(f"kept the table's values on {result.differing} of the {result.compared} days it "
              f"already held where the file differs beyond rounding (at most "
              f"{result.worst[0]:.6f} arcsec in x, {result.worst[1]:.6f} arcsec in y, "
              f"{result.worst[2]:.7f} s in UT1 - UTC)", file=out)
    table = result.daily
    last_observed = [row for row in table if row.status == "observed"][-1]
    print(f"eop_daily.csv: added {result.added} rows"
          + (f" ({result.replaced} in place of earlier predictions, {result.revised} of them "
             "with new values)" if result.replaced else "")
          + f"; observed to {day(last_observed.mjd)}, "
          + (f"predicted to {day(table[-1].mjd)}" if table[-1].status == "predicted"
             else "no predictions" + (" (--observed-only)" if observed_only else ""))
          + f"; {len(table)} rows", file=out)
    print(f"leap_seconds.csv: added {result.new_leaps} leap seconds; TAI - UTC "
          f"{result.leaps[-1].tai_minus_utc} s from {date_of(result.leaps[-1].mjd)}", file=out)


def astropy_iers_data_files() -> tuple[pathlib.Path, pathlib.Path, str]:
    """finals2000A.all and Leap_Second.dat inside the installed astropy-iers-data
    package, found without importing it."""
    package = importlib.util.find_spec("astropy_iers_data")
    if package is None or not package.submodule_search_locations:
        raise Refused("astropy-iers-data", None, "the package is not installed "
                                                 "(pip install astropy-iers-data)")
    data = pathlib.Path(list(package.submodule_search_locations)[0]) / "data"
    return (data / "finals2000A.all", data / "Leap_Second.dat",
            importlib.metadata.version("astropy-iers-data"))


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--finals", type=pathlib.Path,
                        help="daily values: finals2000A.all, finals2000A.data or finals.all")
    parser.add_argument("--leap-seconds", type=pathlib.Path,
                        help="Leap_Second.dat (IERS) or leap-seconds.list (NTP)")
    parser.add_argument("--astropy-iers-data", action="store_true",
                        help="take both files from the installed astropy-iers-data package")
    parser.add_argument("--observed-only", action="store_true",
                        help="append IERS values only, no predictions")
    parser.add_argument("--today", type=datetime.date.fromisoformat,
                        default=datetime.datetime.now(datetime.timezone.utc).date(),
                        help="the date against which the leap-second list's expiry is checked "
                             "(YYYY-MM-DD, default: today, UTC)")
    parser.add_argument("--data-dir", type=pathlib.Path, default=ROOT / "data")
    parser.add_argument("--output-dir", type=pathlib.Path, default=ROOT / "src" / "data")
    args = parser.parse_args(argv)
    try:
        if args.astropy_iers_data:
            if args.finals or args.leap_seconds:
                parser.error("--astropy-iers-data takes the place of --finals and --leap-seconds")
            args.finals, args.leap_seconds, version = astropy_iers_data_files()
            package = ("astropy-iers-data", version)
            print(f"astropy-iers-data {version}: {args.finals.parent}")
        elif not (args.finals and args.leap_seconds):
            parser.error("give --finals and --leap-seconds, or --astropy-iers-data")
        else:
            package = None
        update(args.finals, args.leap_seconds, args.data_dir, args.output_dir, args.today,
               args.observed_only, package=package)
    except Refused as error:
        print(f"update_tables: refused, nothing written: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
