"""Command-line options shared by the example scripts (not an example itself),
and the span of the built-in Earth-orientation table.

A bad value ends the script with status 2 and one line that names the option
and what is wrong with it, never a traceback; --help shows every default.
"""

import argparse
import csv
import datetime
import pathlib
import sys
from typing import NamedTuple

# The examples run from the checkout, whose module is built from this file.
EOP_DAILY_CSV = pathlib.Path(__file__).resolve().parent.parent / "data" / "eop_daily.csv"
MJD_ZERO = datetime.date(1858, 11, 17)


class TableRange(NamedTuple):
    """UTC days of the daily Earth-orientation table."""
    first: datetime.date            # its first row
    last_observed: datetime.date    # its last row of observed values
    last: datetime.date             # its last row, the last prediction


def table_range():
    """The span of the built-in daily Earth-orientation table, read from
    data/eop_daily.csv of this checkout, so that it moves with every update
    of the table."""
    with open(EOP_DAILY_CSV, newline="") as f:
        rows = list(csv.DictReader(f))
    observed = [row for row in rows if row["status"] == "observed"]

    def day(row):
        return MJD_ZERO + datetime.timedelta(days=int(row["mjd"]))
    return TableRange(day(rows[0]), day(observed[-1]), day(rows[-1]))


class OptionParser(argparse.ArgumentParser):
    """argparse with defaults in --help and one-line errors."""

    def __init__(self, description):
        super().__init__(description=description,
                         formatter_class=argparse.ArgumentDefaultsHelpFormatter)

    def error(self, message):
        # argparse's own form prints the whole usage first; one line is
        # easier to read when a single option is off.
        sys.stderr.write(f"{self.prog}: error: {message} (see --help)\n")
        sys.exit(2)


def calendar_date(text):
    """A real calendar date written YYYY-MM-DD, as (year, month, day)."""
    try:
        date = datetime.datetime.strptime(text, "%Y-%m-%d").date()
    except ValueError:
        raise argparse.ArgumentTypeError(
            f"'{text}' is not a calendar date of the form YYYY-MM-DD") from None
    return date.year, date.month, date.day


def int_between(low, high):
    """An argparse type: an integer from low to high, both included."""
    def parse(text):
        try:
            value = int(text)
        except ValueError:
            raise argparse.ArgumentTypeError(f"'{text}' is not a whole number") from None
        if not low <= value <= high:
            raise argparse.ArgumentTypeError(f"{value} is outside {low} .. {high}")
        return value
    parse.__name__ = "integer"      # argparse names the type in some messages
    return parse
