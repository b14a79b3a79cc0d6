"""The IERS files that refresh epochra's leap-second and daily Earth-orientation
tables, read and checked, and merged onto a table by the rules of an update.

The same code serves tools/update_tables.py, which writes the merged tables
into data/ of a source checkout, and epochra_numpy.load_tables, which merges
them onto the tables compiled into an installed copy, in memory: both check a
file by the same rules and bounds and refuse it with the same one-line
message, and both append to the table the same rows.

The input files come from outside and are read as hostile: only regular files
of a bounded size, numbers only within their fixed columns and with a bounded
count of digits, dates only when they exist.  Nothing here touches the
network, and nothing is written.
"""

from __future__ import annotations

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
import stat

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
# The celestial pole offsets dX and dY with respect to IAU 2000A, in
# milliarcseconds, and their flag, in the same Bulletin A part of the row.
# finals.all, of the IAU 1980 model, holds dpsi and deps in these columns
# instead: tens of milliarcseconds, which the bound below refuses.
OFFSETS_FLAG_COLUMN = 96
OFFSET_FIELDS = {"dX": (98, 106), "dY": (117, 125)}
OFFSETS_LAST_COLUMN = 125
OFFSETS_HEADER = ["mjd", "dx_mas", "dy_mas", "status"]
OFFSET_STATUSES = ["observed", "predicted", "held"]
OFFSET_PLACES = 3
# Plausibility of the offsets written: since 1992-05-01 the IERS series
# reaches 0.695 mas in |dX| and 1.204 mas in |dY|, and changes from one day
# to the next by at most 0.534 mas in dX and 0.625 mas in dY (data/README.md
# says how they were found).  The bounds are about two and a half times the
# largest value and twice the largest change.
OFFSET_BOUND_MAS = decimal.Decimal(3)
OFFSET_DAILY_CHANGE_MAS = decimal.Decimal("1.2")
MONTHS = ["january", "february", "march", "april", "may", "june", "july", "august",
          "september", "october", "november", "december"]
# Size caps, a few times the largest real file: finals2000A.all is 3.8 MB
# (1973 to a year ahead, growing by 70 kB a year), leap-seconds.list 5 kB,
# data/eop_daily.csv 0.5 MB.  A device or a runaway file stops at the cap.
FINALS_MAX_BYTES = 16 * 2**20
LEAP_FILE_MAX_BYTES = 64 * 2**10
TABLE_MAX_BYTES = 16 * 2**20


class Refused(ValueError):
    """A fault in an input: the update stops before anything is written, and a
    table is not loaded.  The message is one line: "FILE, line N: fault"."""

    def __init__(self, path: pathlib.Path | str, line: int | None, fault: str):
        where = f"{path}, line {line}" if line is not None else f"{path}"
        super().__init__(f"{where}: {fault}")


@dataclasses.dataclass
class OffsetRow:
    """Celestial pole offsets of one day: dX and dY of the IERS with respect
    to the IAU 2006/2000A model of the pole."""
    mjd: int
    dx: decimal.Decimal         # milliarcseconds
    dy: decimal.Decimal         # milliarcseconds
    status: str                 # "observed", "predicted" or "held"
    line: int                   # where it was read, for messages
    text: list[str] | None = None   # the CSV fields as they stand, for rows of the table
    path: pathlib.Path | str = ""   # where it was read, for messages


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
    offsets: OffsetRow | None = None    # dX and dY of a finals row, where it has them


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

# Not blocking, no controlling terminal, not inherited; where a system has no
# such flag (Windows) it is left out.
OPEN_FLAGS = (getattr(os, "O_NONBLOCK", 0) | getattr(os, "O_NOCTTY", 0)
              | getattr(os, "O_CLOEXEC", 0) | getattr(os, "O_BINARY", 0))

FILE_KINDS = [(stat.S_ISDIR, "a directory"), (stat.S_ISFIFO, "a FIFO"),
              (stat.S_ISCHR, "a character device"), (stat.S_ISBLK, "a block device"),
              (stat.S_ISSOCK, "a socket")]


def read_regular_file(path: pathlib.Path, limit: int) -> bytes:
    """The bytes of a regular file of at most `limit` bytes.  It is opened
    without blocking (a FIFO would wait for a writer forever) and its kind is
    taken from the open descriptor, so nothing can swap it in between; at
    most limit + 1 bytes are read, so a device or a growing file stops."""
    try:
        descriptor = os.open(path, os.O_RDONLY | OPEN_FLAGS)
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
        rows.append(DailyRow(mjd, x, y, ut1, status, number, path=path,
                             offsets=finals_offsets(path, number, mjd, line)))
    rows = [row for row in rows if row.status != "none"]
    if not rows:
        raise Refused(path, None, "no daily values: every row has a date only")
    check_offsets_sequence(path, rows)
    return rows


def finals_offsets(path: pathlib.Path, number: int, mjd: int, line: str) -> OffsetRow | None:
    """dX and dY of a finals row, or None where the row has none (the far
    predictions of the pole and UT1 - UTC go on without them)."""
    part = line[OFFSETS_FLAG_COLUMN - 1:OFFSETS_LAST_COLUMN]
    if not part.strip():
        return None
    flag = line[OFFSETS_FLAG_COLUMN - 1]
    if flag not in ("I", "P"):
        raise Refused(path, number, f"dX and dY flag {flag!r} in column {OFFSETS_FLAG_COLUMN} is "
                                    "neither I (IERS value) nor P (prediction)")
    if len(line) < OFFSETS_LAST_COLUMN:
        raise Refused(path, number, f"truncated line ({len(line)} characters): dX and dY run "
                                    f"to column {OFFSETS_LAST_COLUMN}")
    dx, dy = (bounded_number(path, number, f"Bulletin A {name} (columns {a}-{b})",
                             field(line, (a, b)), 4, 3)
              for name, (a, b) in OFFSET_FIELDS.items())
    return OffsetRow(mjd, dx, dy, "observed" if flag == "I" else "predicted", number, path=path)


def check_offsets_sequence(path: pathlib.Path, rows: list[DailyRow]) -> None:
    """dX and dY run without a break from the first row until they end for
    good.  (Their flags are checked where they are used, in merge_offsets.)"""
    ended = None
    for row in rows:
        if row.offsets is None:
            ended = ended or row
        elif ended is not None:
            raise Refused(path, row.line, f"dX and dY after line {ended.line}, where they had "
                                          "ended (or were missing)")
    if rows[0].offsets is None:
        raise Refused(path, rows[0].line, "no celestial pole offsets dX and dY (columns "
                                          f"{OFFSETS_FLAG_COLUMN}-{OFFSETS_LAST_COLUMN}): "
                                          "not a finals2000A file")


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


def read_offsets_table(path: pathlib.Path, daily: list[DailyRow]) -> list[OffsetRow]:
    """The celestial pole offsets table: the days of the daily table, or no
    rows at all, which an update fills over the daily table's whole span."""
    rows: list[OffsetRow] = []
    for number, text in read_table(path, OFFSETS_HEADER):
        if len(text) != 4 or text[3] not in OFFSET_STATUSES:
            raise Refused(path, number, f"expected mjd, dX, dY and status, found {text}")
        mjd = whole_number(path, number, "mjd", text[0], 5)
        dx, dy = (table_number(path, number, name, value)
                  for name, value in zip(OFFSETS_HEADER[1:], text[1:3]))
        if rows and mjd != rows[-1].mjd + 1:
            raise Refused(path, number, f"MJD {mjd} does not follow MJD {rows[-1].mjd}")
        if rows and OFFSET_STATUSES.index(text[3]) < OFFSET_STATUSES.index(rows[-1].status):
            raise Refused(path, number, f"a row {text[3]} after one {rows[-1].status}")
        rows.append(OffsetRow(mjd, dx, dy, text[3], number, text, path))
    if rows and (rows[0].mjd, rows[-1].mjd) != (daily[0].mjd, daily[-1].mjd):
        raise Refused(path, None, f"MJD {rows[0].mjd} .. {rows[-1].mjd}, not the days of the "
                                  f"daily table (MJD {daily[0].mjd} .. {daily[-1].mjd})")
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
    offsets: list[OffsetRow] = dataclasses.field(default_factory=list)  # dX, dY of each day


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


def merge_offsets(table: list[OffsetRow], rows: list[DailyRow], path: pathlib.Path,
                  daily: list[DailyRow]) -> list[OffsetRow]:
    """The offsets for every day of the merged daily table: the table's
    observed rows as they stand, then the file's values, then, over the days
    the file gives none, its last value held."""
    kept = [row for row in table if row.status == "observed"]
    last_kept = kept[-1].mjd if kept else daily[0].mjd - 1
    found = {row.mjd: row.offsets for row in rows if row.offsets is not None}
    first_found, last_found = min(found), max(found)
    if first_found > last_kept + 1:
        where = (f"leaving a gap after the table's last observed day {date_of(last_kept)}"
                 if kept else f"after the daily table's first day {date_of(daily[0].mjd)}")
        raise Refused(path, found[first_found].line,
                      f"dX and dY start on {date_of(first_found)}, {where}")
    if not kept and last_found < daily[0].mjd:
        raise Refused(path, found[last_found].line,
                      f"dX and dY end on {date_of(last_found)}, before the daily table's first "
                      f"day {date_of(daily[0].mjd)}")
    new: list[OffsetRow] = []
    predicted_from = None           # the line of the first prediction written
    for mjd in range(last_kept + 1, daily[-1].mjd + 1):
        value = found.get(mjd)
        if value is None:
            last = new[-1] if new else kept[-1]
            new.append(OffsetRow(mjd, last.dx, last.dy, "held", last.line, path=last.path))
            continue
        # finals2000A.all flags its first years, 1973-1981, as predictions, so
        # the order of the flags holds only for the rows written.
        if value.status == "predicted":
            predicted_from = predicted_from or value.line
        elif predicted_from is not None:
            raise Refused(path, value.line, "an IERS value of dX and dY (flag I) after "
                                            f"predictions, which began on line {predicted_from}")
        new.append(OffsetRow(mjd, decimal.Decimal(rounded(value.dx, OFFSET_PLACES)),
                             decimal.Decimal(rounded(value.dy, OFFSET_PLACES)), value.status,
                             value.line, path=path))
    check_offsets(kept[-1:] + new, len(kept[-1:]))
    return kept + new


def check_offsets(rows: list[OffsetRow], first_written: int) -> None:
    """The offsets written lie within the bound and change from the day before
    by no more than the IERS series ever has since 1992, with a margin."""
    for index, row in enumerate(rows[first_written:], first_written):
        for name, value in (("dX", row.dx), ("dY", row.dy)):
            if abs(value) >= OFFSET_BOUND_MAS:
                raise Refused(row.path, row.line,
                              f"{name} = {value} mas is beyond the bound of the IERS series "
                              f"(|{name}| < {OFFSET_BOUND_MAS} mas; finals.all holds the larger "
                              "dpsi and deps of IAU 1980 in these columns)")
        if index == 0:
            continue
        before = rows[index - 1]
        for name, change in (("dX", row.dx - before.dx), ("dY", row.dy - before.dy)):
            if abs(change) > OFFSET_DAILY_CHANGE_MAS:
                raise Refused(row.path, row.line,
                              f"{name} changes by {change:+} mas from MJD {before.mjd} to "
                              f"{row.mjd} ({date_of(row.mjd).isoformat()}): more than "
                              f"{OFFSET_DAILY_CHANGE_MAS} mas in a day, which the IERS series "
                              "never comes near")


def offsets_fields(row: OffsetRow) -> list[str]:
    return row.text or [str(row.mjd), rounded(row.dx, OFFSET_PLACES),
                        rounded(row.dy, OFFSET_PLACES), row.status]


def csv_text(header: list[str], rows: list[list[str]]) -> str:
    """A table file's text: the header, then a line per row, each line ending in a newline."""
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(header)
    writer.writerows(rows)
    return out.getvalue()


def offsets_csv(rows: list[OffsetRow]) -> str:
    return csv_text(OFFSETS_HEADER, [offsets_fields(row) for row in rows])


def daily_csv(rows: list[DailyRow]) -> str:
    return csv_text(EOP_HEADER, [csv_fields(row) for row in rows])


def leap_csv(table_text: str, table: list[LeapEntry], leaps: list[LeapEntry]) -> str:
    lines = [f"{date_of(e.mjd).isoformat()},{e.mjd + 2400000.5!r},{e.tai_minus_utc}\n"
             for e in leaps[len(table):]]
    return table_text + "".join(lines)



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



# --- the merge of an update, on tables in memory --------------------------

@dataclasses.dataclass
class Tables:
    """The tables an update starts from: the daily rows, the celestial pole
    offsets of the same days and the leap seconds."""
    daily: list[DailyRow]
    offsets: list[OffsetRow]
    leaps: list[LeapEntry]
    daily_path: pathlib.Path | str      # where the daily rows stand, for messages


@dataclasses.dataclass
class Merged:
    """What the files make of the tables, and what was read from them."""
    update: Update
    rows: list[DailyRow]                # the finals file's rows (none without one)
    entries: list[LeapEntry]            # the leap-second file's entries (the table's without one)
    expires: datetime.date | None       # the leap-second file's expiry


def merge_files(tables: Tables, finals: pathlib.Path | None, leap_file: pathlib.Path | None,
                today: datetime.date, observed_only: bool = False) -> Merged:
    """The tables with the files merged onto them by the rules of an update:
    observed rows are history and stay, the file's newer rows replace the
    predictions and extend the table, new leap seconds are appended.  Either
    file may be None, which leaves its part of the tables as it stands.
    Every input is checked whole; a fault raises Refused."""
    table, leap_table = tables.daily, tables.leaps
    entries, expires = (read_leap_seconds(leap_file, today) if leap_file is not None
                        else (list(leap_table), None))
    leaps = (merge_leap_seconds(leap_table, entries, leap_file) if leap_file is not None
             else list(leap_table))
    rows: list[DailyRow] = []
    if finals is not None:
        rows = read_finals(finals)
        # The whole file must be sound, even the days where the table is kept.
        check_ut1_steps([(row, finals) for row in rows], leaps)
        result = merge_daily(table, tables.daily_path, rows, finals, leaps, observed_only)
        result.offsets = merge_offsets(tables.offsets, rows, finals, result.daily)
    else:
        # The daily table stays; a new leap second must still show in it.
        check_ut1_steps([(row, tables.daily_path) for row in table], leaps)
        result = Update(list(table), leaps, added=0, replaced=0, revised=0, new_leaps=0,
                        compared=0, differing=0, worst=(0.0, 0.0, 0.0),
                        offsets=list(tables.offsets))
    result.new_leaps = len(leaps) - len(leap_table)
    # A leap second needs the days on either side of it in the table, where
    # its step of UT1 - UTC is checked.
    for entry in leaps[len(leap_table):]:
        if entry.mjd > result.daily[-1].mjd:
            raise Refused(leap_file or "", entry.line,
                          f"a leap second on {date_of(entry.mjd)}, after the last daily value "
                          f"({date_of(result.daily[-1].mjd)}): its step of UT1 - UTC cannot "
                          "be checked")
    return Merged(result, rows, entries, expires)


# --- tables as the module holds them: columns of doubles ------------------

def _text_of(value: float) -> str:
    # A double of the compiled tables, written as the CSV tables write it: its
    # shortest text, which reads back as the same double.
    return repr(float(value))


def tables_of_columns(columns: dict, daily_path: str = "the compiled table") -> Tables:
    """The tables an update starts from, made from the columns of doubles the
    module holds (as table_columns gives them): each value is the double the
    CSV text of its row denotes, so its shortest text is that row's number."""
    observed = columns["observed_rows"]
    daily = [DailyRow(int(mjd), *(decimal.Decimal(_text_of(v)) for v in (x, y, ut1)),
                      "observed" if i < observed else "predicted", i + 2,
                      [str(int(mjd)), _text_of(x), _text_of(y), _text_of(ut1),
                       "observed" if i < observed else "predicted"], daily_path)
             for i, (mjd, x, y, ut1) in enumerate(zip(columns["mjd"], columns["x"], columns["y"],
                                                      columns["ut1_minus_utc"]))]
    offsets_observed = columns["offsets_observed_rows"]
    offsets_predicted = columns["offsets_predicted_rows"]

    def offset_status(i: int) -> str:
        return ("observed" if i < offsets_observed else
                "predicted" if i < offsets_observed + offsets_predicted else "held")
    offsets = [OffsetRow(int(mjd), decimal.Decimal(_text_of(dx)), decimal.Decimal(_text_of(dy)),
                         offset_status(i), i + 2,
                         [str(int(mjd)), _text_of(dx), _text_of(dy), offset_status(i)], daily_path)
               for i, (mjd, dx, dy) in enumerate(zip(columns["mjd"], columns["dx"], columns["dy"]))]
    leaps = [LeapEntry(int(jd - 2400000.5), int(value), i + 2)
             for i, (jd, value) in enumerate(zip(columns["leap_jds"], columns["tai_minus_utc"]))]
    return Tables(daily, offsets, leaps, daily_path)


def table_columns(update: Update) -> dict:
    """The merged tables as columns of doubles: exactly the doubles that
    tools/generate_tables.py compiles from the CSV text the update writes."""
    daily = [csv_fields(row) for row in update.daily]
    offsets = [offsets_fields(row) for row in update.offsets]
    statuses = [fields[3] for fields in offsets]
    return {
        "mjd": [float(fields[0]) for fields in daily],
        "x": [float(fields[1]) for fields in daily],
        "y": [float(fields[2]) for fields in daily],
        "ut1_minus_utc": [float(fields[3]) for fields in daily],
        "observed_rows": sum(1 for fields in daily if fields[4] == "observed"),
        "dx": [float(fields[1]) for fields in offsets],
        "dy": [float(fields[2]) for fields in offsets],
        "offsets_observed_rows": statuses.count("observed"),
        "offsets_predicted_rows": statuses.count("predicted"),
        "leap_jds": [float(repr(entry.mjd + 2400000.5)) for entry in update.leaps],
        "tai_minus_utc": [float(entry.tai_minus_utc) for entry in update.leaps],
    }


def load(compiled: dict, finals: str | os.PathLike | None = None,
         leap_seconds: str | os.PathLike | None = None, source: str | None = None,
         today: datetime.date | None = None) -> tuple[dict, dict]:
    """The compiled tables (as columns) with the files merged onto them, as
    columns, and where the files came from (the fields of
    data/provenance.csv).  source "astropy-iers-data" takes both files from
    that installed package."""
    if source is not None:
        if source != "astropy-iers-data":
            raise ValueError(f"source is {source!r}; the one source known is 'astropy-iers-data'")
        if finals is not None or leap_seconds is not None:
            raise ValueError("source='astropy-iers-data' takes the place of finals and leap_seconds")
        finals_path, leap_path, version = astropy_iers_data_files()
        package = ("astropy-iers-data", version)
    else:
        finals_path = pathlib.Path(finals) if finals is not None else None
        leap_path = pathlib.Path(leap_seconds) if leap_seconds is not None else None
        package = ("", "")
    today = today or datetime.datetime.now(datetime.timezone.utc).date()
    merged = merge_files(tables_of_columns(compiled), finals_path, leap_path, today)
    names = "; ".join(os.fsencode(path.name).decode("utf-8", "replace")
                      for path in (finals_path, leap_path) if path is not None)
    origin = {"source_file": names, "source_package": package[0],
              "source_package_version": package[1], "updated": today.isoformat()}
    return table_columns(merged.update), origin
