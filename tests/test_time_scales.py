"""TAI, TT, UT1 and polar motion from the built-in leap-second and daily tables."""

import csv
import datetime
import pathlib

import numpy as np
import pytest

from epochra import DateTime, DateTimeArray

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Interpolated offsets are compared to 1e-12 s: a few ulps of values near 1 s.
OFFSET_TOL = 1e-12


def tai_minus_utc(d):
    return DateTimeArray([d]).tai_minus_utc()[0]


def ut1_minus_utc(d):
    return DateTimeArray([d]).ut1_minus_utc()[0]


@pytest.mark.parametrize("when, expected", [
    ((1970, 1, 1), 10),                     # before the table: its first row
    ((1972, 1, 1), 10),
    ((1972, 6, 30, 23, 59, 59), 10),
    ((1972, 7, 1), 11),
    ((1992, 5, 1), 26),
    ((2000, 1, 1, 12), 32),
    ((2016, 12, 31, 23, 59, 59), 36),
    ((2017, 1, 1), 37),                     # each value applies from 00:00 of its date
    ((2023, 6, 1), 37),
])
def test_tai_minus_utc(when, expected):
    assert tai_minus_utc(DateTime(*when)) == expected


def test_the_last_leap_second_has_no_expiry():
    # The last entry of data/leap_seconds.csv holds for ever after.
    with open(ROOT / "data" / "leap_seconds.csv", newline="") as f:
        last = list(csv.reader(f))[-1]
    assert tai_minus_utc(DateTime(2050, 1, 1)) == tai_minus_utc(DateTime(2200, 1, 1)) == float(last[2])


def test_scales_of_j2000_noon():
    d = DateTime(2000, 1, 1, 12)
    assert d.jd_tai == pytest.approx(2451545.0 + 32 / 86400, abs=1e-12)
    assert d.jd_tt == 2451545.0007428704
    assert d.mjd_tt == 51544.50074287037
    assert ut1_minus_utc(d) == pytest.approx(0.3550395, abs=OFFSET_TOL)
    assert d.jd_ut1 == 2451545.0000041095
    assert d.px == pytest.approx(0.04342, abs=1e-15)
    assert d.py == pytest.approx(0.377755, abs=1e-15)


@pytest.mark.parametrize("when", [(1995, 3, 7, 5, 6, 7), (2010, 8, 9, 10, 11, 12, 13), (2023, 1, 1)])
def test_scale_differences(when):
    d = DateTime(*when)
    assert (d.jd_tt - d.jd_utc) * 86400 == pytest.approx(tai_minus_utc(d) + 32.184, abs=1e-4)
    assert (d.jd_ut1 - d.jd_utc) * 86400 == pytest.approx(ut1_minus_utc(d), abs=1e-4)
    assert d.mjd_tt - d.mjd_tai == pytest.approx(32.184 / 86400, abs=1e-11)


def test_every_daily_row_is_built_in(eop_rows):
    # At 00:00 UTC the interpolation weight of the next row is 0, so each day
    # gives its own row exactly.
    for mjd, x, y, dut1 in eop_rows[::7] + [eop_rows[-1]]:
        d = DateTime(1858, 11, 17 + int(mjd))   # MJD 0 is 1858-11-17
        assert d.mjd_utc == mjd
        assert (d.px, d.py, ut1_minus_utc(d)) == (x, y, dut1)


@pytest.mark.parametrize("when, row", [
    ((1992, 5, 1), 0),
    ((1992, 5, 2), 1),
    ((2016, 12, 31), 9010),
    ((2017, 1, 1), 9011),
    ((2023, 11, 30), 11535),
])
def test_spot_rows(eop_rows, when, row):
    d = DateTime(*when)
    _, x, y, dut1 = eop_rows[row]
    assert (d.px, d.py, ut1_minus_utc(d)) == (x, y, dut1)


def test_interpolation_between_rows_matches_numpy(eop_rows):
    table = np.array(eop_rows)
    rng = np.random.default_rng(7)
    for mjd in rng.uniform(table[0, 0], table[-1, 0], 300):
        d = DateTime(1858, 11, 17 + int(mjd), 0, 0, int((mjd - int(mjd)) * 86400))
        assert d.px == pytest.approx(np.interp(d.mjd_utc, table[:, 0], table[:, 1]), abs=1e-14)
        assert d.py == pytest.approx(np.interp(d.mjd_utc, table[:, 0], table[:, 2]), abs=1e-14)


def assert_row_holds(d, row):
    _, x, y, dut1 = row
    assert (d.px, d.py, ut1_minus_utc(d)) == (x, y, dut1)
    assert np.isfinite([d.jd_ut1, d.gmst, d.gast]).all()


@pytest.mark.parametrize("when", [(1992, 4, 30, 23), (1980, 1, 1), (1900, 6, 1)])
def test_before_the_daily_table_the_first_row_holds(eop_rows, when):
    assert_row_holds(DateTime(*when), eop_rows[0])


# After the last row, read from data/eop_daily.csv, whose end moves when the
# table is brought up to date: (days, hours) after the last day's 00:00 UTC.
@pytest.mark.parametrize("after", [(0, 12), (1, 0), (200, 0), (60000, 0)])
def test_after_the_daily_table_the_last_row_holds(eop_rows, after):
    last_mjd = int(eop_rows[-1][0])
    assert_row_holds(DateTime(1858, 11, 17 + last_mjd + after[0], after[1]), eop_rows[-1])


LEAP_DATES = [(1992, 7, 1), (1993, 7, 1), (1994, 7, 1), (1996, 1, 1), (1997, 7, 1), (1999, 1, 1),
              (2006, 1, 1), (2009, 1, 1), (2012, 7, 1), (2015, 7, 1), (2017, 1, 1)]


def test_ut1_is_interpolated_without_the_leap_second_step():
    # Rows 60 and 61: -0.555722 s and 0.443037 s, one leap second apart.
    assert ut1_minus_utc(DateTime(1992, 6, 30, 12)) == pytest.approx(-0.5563425, abs=OFFSET_TOL)
    assert ut1_minus_utc(DateTime(2017, 1, 1)) == 0.591282      # rows themselves are unchanged


@pytest.mark.parametrize("leap_date", LEAP_DATES)
def test_ut1_runs_on_smoothly_through_each_leap_second(eop_rows, leap_date):
    midnight = DateTime(*leap_date)
    row = int(midnight.mjd_utc - eop_rows[0][0])
    before, after = eop_rows[row - 1][3], eop_rows[row][3]
    assert after - before == pytest.approx(1.0, abs=0.01)
    noon_before = DateTime(*leap_date, -12)
    assert ut1_minus_utc(noon_before) == pytest.approx((before + after - 1) / 2, abs=OFFSET_TOL)
    # Two SI seconds pass from 23:59:59 to 00:00:00 across a leap second
    # (23:59:60 lies between), and UT1 advances by about as much.
    last_second = DateTime(*leap_date, 0, 0, -1)
    elapsed_ut1 = (midnight.mjd_ut1 - last_second.mjd_ut1) * 86400
    assert elapsed_ut1 == pytest.approx(2.0, abs=1e-3)


# --- leap seconds decided by the exact instant, not by the rounded Julian Date ---------
#
# A double Julian Date near the present resolves about 40 us, so an instant
# up to 20 us before a midnight has the Julian Date of the midnight itself.
# TAI - UTC and the daily row are taken from the exact day of the calendar
# fields instead: an instant before midnight keeps the day it lies in.

with open(ROOT / "data" / "leap_seconds.csv", newline="") as f:
    LEAP_ROWS = [(datetime.date.fromisoformat(date), float(tai))
                 for date, _, tai in list(csv.reader(f))[1:]]
# Each row after the first, with the value in force the day before it.
LEAP_STEPS = [pytest.param(date, old, new, id=str(date))
              for (_, old), (date, new) in zip(LEAP_ROWS, LEAP_ROWS[1:])]
BEFORE_MIDNIGHT_NS = [1, 1_000, 19_000]


def spellings_before(date, ns):
    """The instant ns nanoseconds before 00:00 UTC of date, spelled as a
    negative nanosecond of that date and as the end of the day before."""
    eve = date - datetime.timedelta(days=1)
    return [DateTime(date.year, date.month, date.day, 0, 0, 0, -ns),
            DateTime(eve.year, eve.month, eve.day, 23, 59, 59, 1_000_000_000 - ns)]


@pytest.mark.parametrize("before_ns", BEFORE_MIDNIGHT_NS)
@pytest.mark.parametrize("date, old, new", LEAP_STEPS)
def test_tai_minus_utc_steps_exactly_at_the_midnight_of_each_leap_second(date, old, new,
                                                                        before_ns):
    midnight = DateTime(date.year, date.month, date.day)
    assert tai_minus_utc(midnight) == new
    assert (midnight.jd_tai - midnight.jd_utc) * 86400 == pytest.approx(new, abs=1e-4)
    for d in spellings_before(date, before_ns):
        assert tai_minus_utc(d) == old
        assert (d.jd_tai - d.jd_utc) * 86400 == pytest.approx(old, abs=1e-4)
        # The case in point: 1 ns before, the rounded Julian Date is midnight's.
        assert before_ns > 1 or d.jd_utc == midnight.jd_utc


def test_the_tai_interval_across_a_leap_second_holds_the_leap_second():
    # 10 us before the leap second of 2017, then midnight: 1 s + 10 us of TAI
    # pass (23:59:60 lies between), to the resolution of the Julian Dates.
    before = DateTime(2016, 12, 31, 23, 59, 59, 999_990_000)
    after = DateTime(2017, 1, 1)
    assert tai_minus_utc(before) == 36
    assert (after.jd_tai - before.jd_tai) * 86400 == pytest.approx(1.00001, abs=1e-4)


@pytest.mark.parametrize("before_ns", BEFORE_MIDNIGHT_NS)
@pytest.mark.parametrize("leap_date", LEAP_DATES)
def test_ut1_minus_utc_ends_the_day_on_the_pre_leap_value_and_steps_at_midnight(
        eop_rows, leap_date, before_ns):
    midnight = DateTime(*leap_date)
    row = int(midnight.mjd_utc - eop_rows[0][0])
    eve_value, leap_day_value = eop_rows[row - 1][3], eop_rows[row][3]
    assert ut1_minus_utc(midnight) == leap_day_value
    for d in spellings_before(datetime.date(*leap_date), before_ns):
        # Interpolated within the day before, towards the leap day's row less
        # the leap second; the fraction of the day is 1.0 where the rounded
        # MJD is midnight's.
        fraction = d.mjd_utc - (midnight.mjd_utc - 1)
        assert 0.99999 < fraction <= 1.0
        expected = (1.0 - fraction) * eve_value + fraction * (leap_day_value - 1.0)
        assert ut1_minus_utc(d) == expected
        assert d.px == (1.0 - fraction) * eop_rows[row - 1][1] + fraction * eop_rows[row][1]
        assert ut1_minus_utc(midnight) - ut1_minus_utc(d) == pytest.approx(1.0, abs=1e-9)


def test_the_first_day_of_the_daily_table_interpolates_towards_the_second_row(eop_rows):
    # Inside day one, not clamped to row 0 as an instant before the table is.
    d = DateTime(1992, 5, 1, 12)
    (_, x0, y0, dut0), (_, x1, y1, dut1) = eop_rows[0], eop_rows[1]
    assert d.px == 0.5 * x0 + 0.5 * x1 == pytest.approx(-0.134035, abs=1e-15)
    assert d.py == 0.5 * y0 + 0.5 * y1
    assert ut1_minus_utc(d) == 0.5 * dut0 + 0.5 * dut1
