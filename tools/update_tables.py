#!/usr/bin/env python3
"""Bring the built-in Earth-orientation and leap-second tables up to date from IERS files.

    python tools/update_tables.py --finals finals2000A.all --leap-seconds Leap_Second.dat
    python tools/update_tables.py --astropy-iers-data      # both files from that installed package
    python tools/update_tables.py ... --observed-only      # leave out the predictions
    python tools/update_tables.py --recover                # finish an interrupted update only

Daily values come from the IERS fixed-width format of finals2000A.all,
finals2000A.data or finals.all: the Bulletin A polar motion (columns 19-27 and
38-46, arcseconds), UT1 - UTC (columns 59-68, seconds) and their flags
(column 17 for the pole, 58 for UT1: I for an IERS value, P for a
prediction).  Leap seconds come from the IERS Leap_Second.dat or from the NTP
leap-seconds.list that operating systems ship; either must not have expired.

The update appends to data/eop_daily.csv and data/leap_seconds.csv, records
where the values came from in data/provenance.csv and regenerates src/data/ as
tools/generate_tables.py does.  Rows marked observed are history and are never
changed; rows that an earlier run appended as predicted are replaced by the
file's newer values.

The input files come from outside and are read as hostile: only regular files
of a bounded size, numbers only within their fixed columns and with a bounded
count of digits, dates only when they exist.  Every input is checked before
anything is written; a refusal is one line on stderr, "FILE, line N: fault"
(or "FILE: fault"), and exit status 1.

Two runs never overlap: a run holds a lock on data/.update_tables.lock, and a
second one refuses, naming the first.  The files are replaced as one set: each
new file is written whole beside the old one, then a journal listing them is
put in place, then they are renamed over the old ones, then the journal is
removed.  A run killed at any moment leaves either the journal, which the next
run (or --recover) follows to the end, or only temporaries, which it removes:
data/ and src/data/ are always the old set or the new one, never a mixture.
"""

from __future__ import annotations

import argparse
import contextlib
import csv
import dataclasses
import datetime
import decimal
import fcntl
import importlib.metadata
import importlib.util
import io
import json
import os
import pathlib
import re
import stat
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
# Across a leap second UT1 - UTC steps by the leap second; a difference from
# that step above this is a missing or a spurious leap second.
LEAP_STEP_TOLERANCE_S = 0.1
# Plausibility of the rows written: the largest day-to-day changes in the
# IERS series from 1992-05-01 on are 5.13 mas in pole x, 4.56 mas in pole y
# and 3.49 ms in UT1 - UTC outside leap seconds (data/README.md says how they
# were found); about twice those is the most a day may change.  A larger
# change is a damaged digit, and once written as observed it would stay.
POLE_DAILY_CHANGE_ARCSEC = decimal.Decimal("0.010")
UT1_DAILY_CHANGE_S = decimal.Decimal("0.007")
# Bulletin A columns of the finals format (1-based, inclusive), as in the
# IERS readme for finals2000A.
FINALS_LAST_COLUMN = 68
POLE_FLAG_COLUMN, UT1_FLAG_COLUMN = 17, 58
FINALS_FIELDS = {"PM-x": (19, 27), "PM-y": (38, 46), "UT1-UTC": (59, 68)}
MONTHS = ["january", "february", "march", "april", "may", "june", "july", "august",
          "september", "october", "november", "december"]
# Size caps, a few times the largest real file: finals2000A.all is 3.8 MB
# (1973 to a year ahead, growing by 70 kB a year), leap-seconds.list 5 kB,
# data/eop_daily.csv 0.5 MB.  A device or a runaway file stops at the cap.
FINALS_MAX_BYTES = 16 * 2**20
LEAP_FILE_MAX_BYTES = 64 * 2**10
TABLE_MAX_BYTES = 16 * 2**20
# The lock, the journal and the temporaries of a run.
LOCK_NAME = ".update_tables.lock"
JOURNAL_NAME = ".update_tables.journal"
TEMPORARY_SUFFIX = ".update-tmp"
# Tests stop the tool at a named write step (write-N, journal, rename-N,
# unjournal) as a kill would, with this exit status.
STOP_VARIABLE = "EPOCHRA_UPDATE_STOP_AFTER"
STOPPED_STATUS = 75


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
    path: pathlib.Path | str = ""   # where it was read, for messages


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


# --- reading a file from outside -------------------------------------------

FILE_KINDS = [(stat.S_ISDIR, "a directory"), (stat.S_ISFIFO, "a FIFO"),
              (stat.S_ISCHR, "a character device"), (stat.S_ISBLK, "a block device"),
              (stat.S_ISSOCK, "a socket")]


def read_regular_file(path: pathlib.Path, limit: int) -> bytes:
    """The bytes of a regular file of at most `limit` bytes.  It is opened
    without blocking (a FIFO would wait for a writer forever) and its kind is
    taken from the open descriptor, so nothing can swap it in between; at
    most limit + 1 bytes are read, so a device or a growing file stops."""
    try:
        descriptor = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY | os.O_CLOEXEC)
    except OSError as error:
        raise Refused(path, None, f"cannot be read ({error.strerror})") from None
    try:
        mode = os.fstat(descriptor).st_mode
        if not stat.S_ISREG(mode):
            kind = next((name for test, name in FILE_KINDS if test(mode)), "not a file")
            raise Refused(path, None, f"not a regular file but {kind}")
        chunks, size = [], 0
        while size <= limit:
            chunk = os.read(descriptor, min(2**20, limit + 1 - size))
            if not chunk:
                break
            chunks.append(chunk)
            size += len(chunk)
    except OSError as error:
        raise Refused(path, None, f"cannot be read ({error.strerror})") from None
    finally:
        os.close(descriptor)
    if size > limit:
        raise Refused(path, None, f"larger than {limit} bytes, more than any file of its kind")
    return b"".join(chunks)


def read_lines(path: pathlib.Path, limit: int) -> list[str]:
    """The file's lines, numbered as an editor numbers them (by line feeds)."""
    data = read_regular_file(path, limit)
    try:
        text = data.decode("ascii")
    except UnicodeDecodeError as error:
        line = data[:error.start].count(b"\n") + 1
        raise Refused(path, line, "not a text file: a byte that is not ASCII") from None
    lines = [line.removesuffix("\r") for line in text.split("\n")]
    if not any(line.strip() for line in lines):
        raise Refused(path, None, "the file is empty")
    return lines


# --- numbers and dates, bounded -------------------------------------------

def bounded_number(path, number: int, name: str, text: str, digits: int,
                   places: int) -> decimal.Decimal:
    """A decimal number of at most `digits` digits before the point and
    `places` after, with an optional sign: never NaN, an infinity, an
    exponent or a number too long to convert quickly."""
    pattern = rf" *[+-]?\d{{1,{digits}}}(\.\d{{0,{places}}})? *"
    if not re.fullmatch(pattern, text, re.ASCII):
        raise Refused(path, number, f"{name} is {text.strip()[:40]!r}, not a number "
                                    f"(at most {digits} digits before the point and "
                                    f"{places} after)")
    return decimal.Decimal(text.strip())


def whole_number(path, number: int, name: str, text: str, digits: int) -> int:
    """A whole number of 1 to `digits` digits, unsigned."""
    if not re.fullmatch(rf"\d{{1,{digits}}}", text, re.ASCII):
        raise Refused(path, number, f"{name} is {text[:40]!r}, not a whole number "
                                    f"of at most {digits} digits")
    return int(text)


def calendar_date(path, number: int, year: int, month: int, day: int) -> datetime.date:
    try:
        return datetime.date(year, month, day)
    except ValueError:
        raise Refused(path, number, f"{day} {month} {year} (day month year) is not a date") from None


# --- daily values: the finals format ---------------------------------------

def field(line: str, columns: tuple[int, int]) -> str:
    return line[columns[0] - 1:columns[1]]


def finals_date(path: pathlib.Path, number: int, line: str) -> int:
    """The MJD of a finals row, checked against its calendar date."""
    if len(line) < 15:
        raise Refused(path, number, f"truncated line ({len(line)} characters): "
                                    "a finals row starts with the date and the MJD in columns 1-15")
    if not re.fullmatch(r"[ \d]\d[ \d]\d[ \d]\d", line[0:6], re.ASCII):
        raise Refused(path, number, "not a row of daily IERS values (finals format): "
                                    f"{line[:40].rstrip()!r}")
    yy, month, day = int(line[0:2]), int(line[2:4]), int(line[4:6])
    mjd_value = bounded_number(path, number, "the MJD (columns 8-15)", line[7:15], 5, 2)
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
    lines = read_lines(path, FINALS_MAX_BYTES)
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
        x, y, ut1 = (bounded_number(path, number, f"Bulletin A {name} (columns {a}-{b})",
                                    field(line, (a, b)), 3, 7)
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
        rows.append(DailyRow(mjd, x, y, ut1, status, number, path=path))
    rows = [row for row in rows if row.status != "none"]
    if not rows:
        raise Refused(path, None, "no daily values: every row has a date only")
    return rows


def first_prediction(rows: list[DailyRow]) -> DailyRow:
    return next(row for row in rows if row.status == "predicted")


# --- leap seconds: Leap_Second.dat and leap-seconds.list -----------------

def read_leap_seconds(path: pathlib.Path, today: datetime.date) -> tuple[list[LeapEntry], datetime.date]:
    """The entries of a leap-second file and its expiry date; an expired list is refused."""
    lines = read_lines(path, LEAP_FILE_MAX_BYTES)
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


def read_iers_leap_file(path, lines, data):
    expiry = None
    for number, line in enumerate(lines, 1):
        found = re.search(r"File expires on(.*)", line)
        if not found:
            continue
        if expiry is not None:
            raise Refused(path, number, "a second expiry date")
        stated = re.fullmatch(r"\s*(\d{1,2})\s+([A-Za-z]+)\s+(\d{4})\s*", found.group(1), re.ASCII)
        if not stated or stated.group(2).lower() not in MONTHS:
            raise Refused(path, number, f"expiry date {found.group(1).strip()[:40]!r} is not "
                                        "'DAY MONTH YEAR' (a four-digit year, an English month)")
        expiry = calendar_date(path, number, int(stated.group(3)),
                               MONTHS.index(stated.group(2).lower()) + 1, int(stated.group(1)))
    if expiry is None:
        raise Refused(path, None, "no expiry date ('File expires on DAY MONTH YEAR')")
    entries = []
    for number, line in data:
        parts = line.split()
        if len(parts) != 5:
            raise Refused(path, number, "expected 'MJD day month year TAI-UTC', "
                                        f"found {line.strip()[:40]!r}")
        mjd_value = bounded_number(path, number, "MJD", parts[0], 5, 2)
        day, month = (whole_number(path, number, name, text, 2)
                      for name, text in (("day", parts[1]), ("month", parts[2])))
        year = whole_number(path, number, "year", parts[3], 4)
        value = bounded_number(path, number, "TAI-UTC", parts[4], 3, 2)
        if mjd_value != int(mjd_value) or value != int(value):
            raise Refused(path, number, "MJD and TAI-UTC must be whole numbers")
        stated = calendar_date(path, number, year, month, day)
        if mjd_of(stated) != int(mjd_value):
            raise Refused(path, number, f"MJD {parts[0]} is not {stated.isoformat()}")
        entries.append(LeapEntry(int(mjd_value), int(value), number))
    return entries, expiry


def read_ntp_list(path, lines, data):
    # NTP seconds have ten digits until 2036, when the 32-bit count wraps.
    expiry = None
    for number, line in enumerate(lines, 1):
        if line.startswith("#@"):
            if expiry is not None:
                raise Refused(path, number, "a second expiry time")
            seconds = whole_number(path, number, "the expiry time", line[2:].strip(), 10)
            expiry = date_of(NTP_EPOCH_MJD + seconds // 86400)
    if expiry is None:
        raise Refused(path, None, "no expiry date (the '#@' line)")
    entries = []
    for number, line in data:
        parts = line.split("#")[0].split()
        if len(parts) != 2:
            raise Refused(path, number, "expected 'NTP-seconds TAI-UTC', "
                                        f"found {line.strip()[:40]!r}")
        seconds = whole_number(path, number, "NTP time", parts[0], 10)
        value = whole_number(path, number, "TAI-UTC", parts[1], 3)
        if seconds % 86400:
            raise Refused(path, number, f"NTP time {seconds} is not 00:00 UTC of a day")
        entries.append(LeapEntry(NTP_EPOCH_MJD + seconds // 86400, value, number))
    return entries, expiry


# --- the tables under data/ ----------------------------------------------

def read_table(path: pathlib.Path, header: list[str]) -> list[tuple[int, list[str]]]:
    """The rows of a CSV table after its header, with their line numbers."""
    lines = read_lines(path, TABLE_MAX_BYTES)
    try:
        rows = [(number, row) for number, line in enumerate(lines, 1) if line
                for row in csv.reader([line])]
    except csv.Error as error:
        raise Refused(path, None, f"not a CSV table ({error})") from None
    if not rows or rows[0][1] != header:
        raise Refused(path, 1, f"header is {rows[0][1] if rows else None}, expected {header}")
    return rows[1:]


def table_number(path, number: int, name: str, text: str) -> decimal.Decimal:
    """A number as the tables write it: Python's repr of a rounded double
    (0.22899, -0.0, 2e-05)."""
    if not re.fullmatch(r"-?\d{1,8}(\.\d{1,9})?(e-?\d{1,2})?", text, re.ASCII):
        raise Refused(path, number, f"{name} is {text[:40]!r}, not a number of the table")
    return decimal.Decimal(text)


def read_daily_table(path: pathlib.Path) -> list[DailyRow]:
    rows: list[DailyRow] = []
    for number, text in read_table(path, EOP_HEADER):
        if len(text) != 5 or text[4] not in ("observed", "predicted"):
            raise Refused(path, number, f"expected mjd, x, y, UT1 - UTC and status, found {text}")
        mjd = whole_number(path, number, "mjd", text[0], 5)
        x, y, ut1 = (table_number(path, number, name, value)
                     for name, value in zip(EOP_HEADER[1:], text[1:4]))
        if rows and mjd != rows[-1].mjd + 1:
            raise Refused(path, number, f"MJD {mjd} does not follow MJD {rows[-1].mjd}")
        if text[4] == "observed" and rows and rows[-1].status == "predicted":
            raise Refused(path, number, "an observed row after predicted ones")
        rows.append(DailyRow(mjd, x, y, ut1, text[4], number, text, path))
    if not rows:
        raise Refused(path, None, "the table has no rows")
    return rows


def read_leap_table(path: pathlib.Path) -> list[LeapEntry]:
    entries = []
    for number, text in read_table(path, LEAP_HEADER):
        if len(text) != 3 or not re.fullmatch(r"\d{4}-\d\d-\d\d", text[0], re.ASCII):
            raise Refused(path, number, f"expected date, jd_utc and TAI - UTC, found {text}")
        day = calendar_date(path, number, int(text[0][:4]), int(text[0][5:7]), int(text[0][8:]))
        jd = table_number(path, number, "jd_utc", text[1])
        if jd - decimal.Decimal("2400000.5") != mjd_of(day):
            raise Refused(path, number, f"jd_utc {text[1]} is not 00:00 UTC of {text[0]}")
        entries.append(LeapEntry(mjd_of(day), whole_number(path, number, "TAI - UTC", text[2], 3),
                                 number))
    if not entries:
        raise Refused(path, None, "the table has no rows")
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
        if abs(change - step) <= LEAP_STEP_TOLERANCE_S:
            continue
        day = date_of(after.mjd).isoformat()
        if step == 0:
            fault = (f"UT1 - UTC changes by {change:+.4f} s from MJD {before.mjd} to {after.mjd} "
                     f"({day}) with no leap second that day")
        else:
            fault = (f"the leap second of {day} changes TAI - UTC by {step:+d} s, but UT1 - UTC "
                     f"changes by {change:+.4f} s across that day")
        raise Refused(where, after.line, fault)


def check_daily_changes(rows: list[DailyRow], leaps: list[LeapEntry]) -> None:
    """The pole and UT1 - UTC (less any leap second) change from one day to
    the next by no more than the IERS series ever has, with a margin."""
    for before, after in zip(rows, rows[1:]):
        step = tai_minus_utc(leaps, after.mjd) - tai_minus_utc(leaps, before.mjd)
        for name, change, limit, unit in (
                ("pole x", after.x - before.x, POLE_DAILY_CHANGE_ARCSEC, "arcsec"),
                ("pole y", after.y - before.y, POLE_DAILY_CHANGE_ARCSEC, "arcsec"),
                ("UT1 - UTC" + (" less the leap second" if step else ""),
                 after.ut1 - before.ut1 - step, UT1_DAILY_CHANGE_S, "s")):
            if abs(change) > limit:
                raise Refused(after.path, after.line,
                              f"{name} changes by {change:+} {unit} from MJD {before.mjd} to "
                              f"{after.mjd} ({date_of(after.mjd).isoformat()}): more than "
                              f"{limit} {unit} in a day, which the IERS series never comes near")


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
                    decimal.Decimal(rounded(row.ut1, UT1_PLACES)), row.status, row.line, path=path)
           for row in used if row.mjd > last_kept]
    # The file itself was checked whole; the join with the table, and any
    # new leap second within the kept rows, are checked here.
    check_ut1_steps([(row, table_path) for row in kept] + [(row, path) for row in new], leaps)
    # What is written must change plausibly from day to day, from the last
    # day kept on.
    check_daily_changes(kept[-1:] + new, leaps)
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


def provenance_csv(finals: pathlib.Path, leap_file: pathlib.Path, package: tuple[str, str] | None,
                   run_date: datetime.date) -> str:
    """data/provenance.csv: the files' names (not their paths, which are of
    one machine), the package that held them and the date of the run."""
    name, version = package or ("", "")
    names = "; ".join(os.fsencode(path.name).decode("utf-8", "replace")
                      for path in (finals, leap_file))
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(["field", "value"])
    writer.writerows([["source_file", names], ["source_package", name],
                      ["source_package_version", version], ["updated", run_date.isoformat()]])
    return out.getvalue()


# --- one run at a time, and one set of files --------------------------------

@contextlib.contextmanager
def exclusive(data_dir: pathlib.Path):
    """Hold the lock of data_dir for the whole run, or refuse, naming the run
    that holds it.  flock belongs to the open file, so the kernel releases it
    when a run ends in any way, a kill included: a lock is never stale."""
    path = data_dir / LOCK_NAME
    try:
        descriptor = os.open(path, os.O_RDWR | os.O_CREAT | os.O_CLOEXEC | os.O_NOFOLLOW, 0o644)
    except OSError as error:
        raise Refused(path, None, f"cannot be opened ({error.strerror})") from None
    try:
        try:
            fcntl.flock(descriptor, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            holder = os.read(descriptor, 200).decode("ascii", "replace").strip()
            raise Refused(path, None, f"another update is running ({holder or 'just starting'}); "
                                      "wait until it ends") from None
        started = datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="seconds")
        os.ftruncate(descriptor, 0)
        os.write(descriptor, f"pid {os.getpid()}, started {started}\n".encode("ascii"))
        yield
    finally:
        os.close(descriptor)


def temporary_of(path: pathlib.Path) -> pathlib.Path:
    """The name under which the new text of path is written, beside it."""
    return path.with_name(f".{path.name}{TEMPORARY_SUFFIX}")


def stop_after(step: str) -> None:
    """For the tests: end the process here as a kill would."""
    if os.environ.get(STOP_VARIABLE) == step:
        os._exit(STOPPED_STATUS)


def sync_folder(folder: pathlib.Path) -> None:
    descriptor = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    try:
        os.fsync(descriptor)
    finally:
        os.close(descriptor)


def write_temporary(path: pathlib.Path, text: str) -> pathlib.Path:
    """The text, whole and on disk, in the temporary beside path, mode 0644
    whatever the umask: the tables are read by everyone who builds."""
    temporary = temporary_of(path)
    descriptor = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_TRUNC | os.O_CLOEXEC
                         | os.O_NOFOLLOW, 0o644)
    with os.fdopen(descriptor, "wb") as f:
        os.fchmod(f.fileno(), 0o644)
        f.write(text.encode("utf-8"))
        f.flush()
        os.fsync(f.fileno())
    return temporary


def replace_all(changed: dict[pathlib.Path, str], data_dir: pathlib.Path) -> None:
    """Replace the files as one set.  Until the journal is in place a kill
    leaves the old set (and temporaries, which the next run removes); from
    then on the next run completes the renames the journal lists."""
    if not changed:
        return
    journal = data_dir / JOURNAL_NAME
    try:
        for number, (path, text) in enumerate(changed.items(), 1):
            write_temporary(path, text)
            stop_after(f"write-{number}")
        listing = {"files": [[str(temporary_of(path)), str(path)] for path in changed]}
        write_temporary(journal, json.dumps(listing, indent=1) + "\n")
        for folder in {path.parent for path in changed}:
            sync_folder(folder)
    except BaseException:
        for path in [*changed, journal]:
            temporary_of(path).unlink(missing_ok=True)
        raise
    os.replace(temporary_of(journal), journal)
    sync_folder(data_dir)
    stop_after("journal")
    finish_journal(journal, [(temporary_of(path), path) for path in changed])


def finish_journal(journal: pathlib.Path, renames: list[tuple[pathlib.Path, pathlib.Path]]) -> None:
    """Rename what the journal lists into place (a temporary already gone was
    renamed before), then remove the journal."""
    for number, (temporary, path) in enumerate(renames, 1):
        if temporary.exists():
            os.replace(temporary, path)
        stop_after(f"rename-{number}")
    for folder in {path.parent for _, path in renames}:
        sync_folder(folder)
    journal.unlink()
    sync_folder(journal.parent)
    stop_after("unjournal")


def recover(data_dir: pathlib.Path, output_dir: pathlib.Path, out) -> None:
    """Bring back one consistent set after a run that was killed: complete
    the journal if there is one, then remove stray temporaries."""
    journal = data_dir / JOURNAL_NAME
    if journal.exists() or journal.is_symlink():
        renames = read_journal(journal, data_dir, output_dir)
        finish_journal(journal, renames)
        print(f"{journal}: completed an interrupted update: "
              + ", ".join(path.name for _, path in renames), file=out)
    stray = [path for folder in (data_dir, output_dir) if folder.is_dir()
             for path in folder.glob(f".*{TEMPORARY_SUFFIX}")]
    for path in stray:
        path.unlink()
    if stray:
        print(f"removed {len(stray)} temporary files of an interrupted update (it had written "
              "nothing): " + ", ".join(str(path) for path in stray), file=out)


def read_journal(journal, data_dir, output_dir) -> list[tuple[pathlib.Path, pathlib.Path]]:
    """The renames a journal lists, each a temporary of this tool's naming
    beside a file of data_dir or output_dir."""
    folders = {data_dir.resolve(), output_dir.resolve()}
    try:
        listing = json.loads(read_regular_file(journal, 2**16))
        renames = [(pathlib.Path(temporary), pathlib.Path(path))
                   for temporary, path in listing["files"]]
    except (ValueError, TypeError, KeyError):
        renames = None
    if renames is None or any(temporary != temporary_of(path) or path.parent.resolve() not in folders
                              for temporary, path in renames):
        raise Refused(journal, None, "damaged: it does not list this tool's temporaries beside "
                                     f"the files of {data_dir} and {output_dir}; compare them "
                                     "with the last commit before removing it")
    return renames


# --- the update -----------------------------------------------------------

def update(finals: pathlib.Path, leap_file: pathlib.Path, data_dir: pathlib.Path,
           output_dir: pathlib.Path, today: datetime.date, observed_only: bool = False,
           out=sys.stdout, package: tuple[str, str] | None = None,
           run_date: datetime.date | None = None) -> Update:
    """Check everything, then write the changed tables and sources; see the module text."""
    with exclusive(data_dir):
        recover(data_dir, output_dir, out)
        return checked_update(finals, leap_file, data_dir, output_dir, today, observed_only, out,
                              package, run_date)


def checked_update(finals, leap_file, data_dir, output_dir, today, observed_only, out, package,
                   run_date) -> Update:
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
    # A leap second needs the days on either side of it in the table, where
    # its step of UT1 - UTC is checked.
    for entry in leaps[len(leap_table):]:
        if entry.mjd > result.daily[-1].mjd:
            raise Refused(leap_file, entry.line, f"a leap second on {date_of(entry.mjd)}, after "
                                                 f"the last daily value "
                                                 f"({date_of(result.daily[-1].mjd)}): its step "
                                                 "of UT1 - UTC cannot be checked")

    def current(path):
        return path.read_text(encoding="utf-8") if path.exists() else None
    texts = {eop_path: daily_csv(result.daily),
             leap_path: leap_csv(current(leap_path), leap_table, leaps)}
    # The provenance changes with the tables only: a run that brings nothing
    # new leaves the date of the update that did.
    if any(current(path) != text for path, text in texts.items()):
        run_date = run_date or datetime.datetime.now(datetime.timezone.utc).date()
        texts[data_dir / "provenance.csv"] = provenance_csv(finals, leap_file, package, run_date)
    # The sources are generated from the new CSV text before anything is
    # written, so a table the generator would refuse stops the update here.
    with tempfile.TemporaryDirectory() as staging:
        staging_dir = pathlib.Path(staging)
        for name in ("eop_daily.csv", "leap_seconds.csv", "provenance.csv",
                     "nutation_iau1980.csv", "tdb_minus_tt_series.csv"):
            source = texts.get(data_dir / name)
            (staging_dir / name).write_text(source if source is not None
                                            else current(data_dir / name) or "", encoding="utf-8")
        try:
            sources = generate_tables.generate(staging_dir)
        except (AssertionError, ValueError, IndexError, KeyError) as error:
            raise Refused(data_dir, None, f"the generator refuses the updated tables: "
                                          f"{error!r}") from None
    texts.update({output_dir / name: text for name, text in sources.items()})
    changed = {path: text for path, text in texts.items() if current(path) != text}
    replace_all(changed, data_dir)
    report(out, finals, leap_file, rows, entries, expires, result, observed_only, bool(changed))
    return result


def report(out, finals, leap_file, rows, entries, expires, result: Update, observed_only,
           written: bool) -> None:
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
    holds = (f"observed to {day(last_observed.mjd)}, "
             + (f"predicted to {day(table[-1].mjd)}" if table[-1].status == "predicted"
                else "no predictions" + (" (--observed-only)" if observed_only else ""))
             + f"; {len(table)} rows")
    if not written:
        print(f"nothing changed: the tables already hold these values; eop_daily.csv {holds}",
              file=out)
        return
    print(f"eop_daily.csv: added {result.added - result.replaced} days; rewrote the "
          f"{result.replaced} days held as predictions, {result.revised} of them with new values "
          f"or as observed; {holds}", file=out)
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
    parser.add_argument("--recover", action="store_true",
                        help="only complete or undo an interrupted update, then stop")
    parser.add_argument("--today", type=datetime.date.fromisoformat,
                        default=datetime.datetime.now(datetime.timezone.utc).date(),
                        help="the date against which the leap-second list's expiry is checked "
                             "(YYYY-MM-DD, default: today, UTC)")
    parser.add_argument("--data-dir", type=pathlib.Path, default=ROOT / "data")
    parser.add_argument("--output-dir", type=pathlib.Path, default=ROOT / "src" / "data")
    args = parser.parse_args(argv)
    package = None
    try:
        if args.recover:
            with exclusive(args.data_dir):
                recover(args.data_dir, args.output_dir, sys.stdout)
            return 0
        if args.astropy_iers_data:
            if args.finals or args.leap_seconds:
                parser.error("--astropy-iers-data takes the place of --finals and --leap-seconds")
            args.finals, args.leap_seconds, version = astropy_iers_data_files()
            package = ("astropy-iers-data", version)
            print(f"astropy-iers-data {version}: {args.finals.parent}")
        elif not (args.finals and args.leap_seconds):
            parser.error("give --finals and --leap-seconds, or --astropy-iers-data")
        update(args.finals, args.leap_seconds, args.data_dir, args.output_dir, args.today,
               args.observed_only, package=package)
    except Refused as error:
        print(error, file=sys.stderr)
        return 1
    except OSError as error:
        # A fault of the machine rather than of the input (a full disk, a
        # folder without write permission): one line, too.
        print(f"{error.filename or 'update_tables'}: {error.strerror or error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
