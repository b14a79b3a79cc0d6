"""jd_to_datetime, now, arange and linspace."""

import datetime
import math
import os
import subprocess
import sys

import numpy as np
import pytest

import epochra
from epochra import DateTime, TimeDelta, arange, jd_to_datetime, linspace

FIELDS = ("year", "month", "day", "hour", "minute", "second", "nanosecond")


def fields(d):
    return tuple(getattr(d, f) for f in FIELDS)


@pytest.mark.parametrize("jd, expected", [
    (2451545.0, (2000, 1, 1, 12, 0, 0, 0)),
    (2458849.5, (2020, 1, 1, 0, 0, 0, 0)),
    (2299160.5, (1582, 10, 15, 0, 0, 0, 0)),          # first Gregorian day
    (2299159.5, (1582, 10, 4, 0, 0, 0, 0)),           # last Julian day
    (2458849.5 + 1 / 24, (2020, 1, 1, 0, 59, 59, 999_986_588)),   # truncated, not rounded
    (2458849, (2019, 12, 31, 12, 0, 0, 0)),           # an int is accepted
    (2460000.25, (2023, 2, 24, 18, 0, 0, 0)),
    # Near JD 0 doubles resolve far below a nanosecond: a fraction of the day
    # just below 1 keeps its day, and one that rounds to 1 moves day and time
    # together to the next midnight.
    (1.4999999999999998, (-4712, 1, 2, 23, 59, 59, 999_999_999)),
    (-0.5000000000000001, (-4713, 12, 31, 23, 59, 59, 999_999_999)),
    (0.49999999999999994, (-4712, 1, 2, 0, 0, 0, 0)),
    (-1e-20, (-4712, 1, 1, 12, 0, 0, 0)),
])
def test_jd_to_datetime(jd, expected):
    assert fields(jd_to_datetime(jd)) == expected


def test_jd_to_datetime_makes_complete_instants():
    d = jd_to_datetime(2451545.0)
    fresh = DateTime(2000, 1, 1, 12)
    assert (d.jd_tt, d.gmst, d.px) == (fresh.jd_tt, fresh.gmst, fresh.px)


def test_jd_round_trip_within_a_double_julian_date_resolution():
    rng = np.random.default_rng(5)
    for jd in rng.uniform(DateTime(1992, 5, 1).jd_utc, DateTime(2023, 11, 30).jd_utc, 500):
        assert abs(jd_to_datetime(jd).jd_utc - jd) * 86400 < 40e-6


# The lowest day number a 32-bit field holds, -2147483648, is JD -2147483648.5
# to -2147483647.5; a Julian Date below it has no day number and is refused.
@pytest.mark.parametrize("jd, text", [
    (-2147483648.0, "-5884202-3-16 12:0:0.0"),
    (-2147483648.5, "-5884202-3-16 0:0:0.0"),
])
def test_the_lowest_day_number_is_converted(jd, text):
    assert repr(jd_to_datetime(jd)) == f"<DateTime: {text}>"


@pytest.mark.parametrize("jd", [math.nextafter(-2147483648.5, -math.inf), -2147483649.0])
def test_a_julian_date_below_the_lowest_day_number_is_refused(jd):
    with pytest.raises(ValueError, match="^jd_to_datetime: the day number of Julian Date"):
        jd_to_datetime(jd)


@pytest.mark.parametrize("jd", [math.nan, math.inf, -math.inf, 1e300, -1e300, 2.2e9, -2.2e9])
def test_bad_julian_dates_raise_value_error(jd):
    with pytest.raises(ValueError, match="jd_to_datetime"):
        jd_to_datetime(jd)


@pytest.mark.parametrize("jd", ["2451545", None])
def test_non_numbers_raise_type_error(jd):
    with pytest.raises(TypeError):
        jd_to_datetime(jd)


def test_now_is_utc_whatever_the_time_zone():
    script = ("import epochra, datetime; d = epochra.now(); "
              "t = datetime.datetime.now(datetime.timezone.utc); "
              "print(d.year, d.month, d.day, d.hour, d.minute, d.second, d.nanosecond, t.timestamp())")
    for zone in ("UTC", "Asia/Kathmandu", "America/St_Johns"):
        out = subprocess.run([sys.executable, "-c", script], check=True, capture_output=True,
                             text=True, env={**os.environ, "TZ": zone}).stdout.split()
        y, mo, d, h, mi, s, ns = map(int, out[:7])
        assert 0 <= ns <= 999_999_999
        made = datetime.datetime(y, mo, d, h, mi, s, tzinfo=datetime.timezone.utc).timestamp()
        assert abs(made + ns * 1e-9 - float(out[7])) < 5.0


def test_now_takes_the_daily_rows_of_today_or_the_last_row(eop_rows):
    # The table's end is read from data/eop_daily.csv: inside the table now()
    # interpolates today's and tomorrow's rows, after it the last row holds.
    d = epochra.now()
    assert d.year >= 2024
    assert all(math.isfinite(v) for v in (d.jd_ut1, d.gmst, d.gast))
    last_mjd = eop_rows[-1][0]
    if d.mjd_utc >= last_mjd:
        assert (d.px, d.py) == eop_rows[-1][1:3]
        return
    row = int(d.mjd_utc - eop_rows[0][0])
    (mjd, x0, y0, _), (_, x1, y1, _) = eop_rows[row], eop_rows[row + 1]
    f = d.mjd_utc - mjd
    assert d.px == pytest.approx((1 - f) * x0 + f * x1, abs=1e-12)
    assert d.py == pytest.approx((1 - f) * y0 + f * y1, abs=1e-12)


@pytest.mark.parametrize("start, end, step, count, last", [
    ((2020, 1, 1), (2020, 1, 11), epochra.days(1), 10, (2020, 1, 10, 0, 0, 0, 0)),
    ((2020, 1, 1), (2020, 1, 11, 12), epochra.days(1), 10, (2020, 1, 10, 0, 0, 0, 0)),
    ((2020, 1, 1), (2020, 1, 1, 6), epochra.hours(1), 6, (2020, 1, 1, 5, 0, 0, 13_411)),
    # The Julian-date difference of that hour is a little under 1/24 day:
    # q = 59.99999977648258 truncates to 59.
    ((2020, 1, 1), (2020, 1, 1, 1), epochra.minutes(1), 59, (2020, 1, 1, 0, 57, 59, 999_993_741)),
    ((2020, 1, 11), (2020, 1, 1), epochra.days(-1), 10, (2020, 1, 2, 0, 0, 0, 0)),
    ((2020, 1, 1), (2020, 1, 1), epochra.hours(1), 0, None),
    ((2020, 1, 1), (2020, 1, 1, 0, 30), epochra.hours(-1), 0, None),    # -1 < q < 0
    ((2020, 1, 1), (2020, 3, 3), epochra.months(1), 2, (2020, 2, 1, 0, 0, 0, 0)),  # 31-day months
])
def test_arange(start, end, step, count, last):
    arr = arange(DateTime(*start), DateTime(*end), step)
    assert len(arr) == count
    if count:
        assert fields(arr[0]) == fields(DateTime(*start))
        assert fields(arr[-1]) == last


def test_arange_elements_are_not_accumulated():
    arr = arange(DateTime(2020, 1, 1), DateTime(2020, 1, 1, 6), epochra.hours(1))
    assert fields(arr[1]) == (2020, 1, 1, 0, 59, 59, 999_986_588)
    assert fields(arr[3]) == (2020, 1, 1, 3, 0, 0, 0)


@pytest.mark.parametrize("start, end, step", [
    ((2020, 1, 11), (2020, 1, 1), epochra.days(1)),      # leads away from the end
    ((2020, 1, 1), (2020, 1, 2), TimeDelta()),           # zero step
    ((2020, 1, 1), (2030, 1, 2), epochra.nanoseconds(1)),  # count beyond 32 bits
])
def test_arange_with_a_negative_count_raises_value_error(start, end, step):
    with pytest.raises(ValueError, match="^vector::reserve$"):
        arange(DateTime(*start), DateTime(*end), step)


def test_linspace():
    arr = linspace(DateTime(2020, 1, 1), DateTime(2020, 1, 2), 5)
    assert [str(x) for x in arr] == ["2020-1-1 0:0:0.0", "2020-1-1 6:0:0.0", "2020-1-1 12:0:0.0",
                                     "2020-1-1 18:0:0.0", "2020-1-2 0:0:0.0"]
    assert len(linspace(DateTime(2020, 1, 1), DateTime(2020, 1, 2), 0)) == 0
    backwards = linspace(DateTime(2020, 1, 2), DateTime(2020, 1, 1), 3)
    assert [x.hour for x in backwards] == [0, 12, 0] and backwards[2].day == 1


def test_a_sequence_whose_first_instant_has_day_number_zero():
    # Day number 0 is also the value the sequence's cache of the day before
    # starts with; the first instant must still get its own date.
    arr = linspace(DateTime(2000, 1, -2451544, 12), DateTime(2000, 1, -2451543, 12), 2)
    assert [repr(x) for x in arr] == ["<DateTime: -4712-1-1 12:0:0.0>",
                                      "<DateTime: -4712-1-2 12:0:0.0>"]


def test_linspace_of_one_is_a_copy_of_the_start():
    a = DateTime(2020, 1, 1, 1, 2, 3, 4)
    a.px = 5.0
    arr = linspace(a, DateTime(2021, 1, 1), 1)
    assert len(arr) == 1 and fields(arr[0]) == fields(a) and arr[0].px == 5.0


def test_linspace_with_a_negative_count_raises_value_error():
    for n in (-1, -(2**31)):
        with pytest.raises(ValueError, match="^vector::reserve$"):
            linspace(DateTime(2020, 1, 1), DateTime(2020, 1, 2), n)


@pytest.mark.parametrize("bad", [math.nan, math.inf])
def test_no_instant_is_made_from_a_non_finite_julian_date(bad):
    a, b = DateTime(2020, 1, 1), DateTime(2020, 1, 2)
    b.jd_utc = bad
    with pytest.raises(ValueError):
        linspace(a, b, 3)
    with pytest.raises(ValueError):
        arange(a, b, epochra.hours(1))


@pytest.mark.parametrize("call", [
    lambda a, b: linspace(a, b, n=3),
    lambda a, b: arange(dt1=a, dt2=b, step=epochra.hours(1)),
    lambda a, b: linspace(a, b, 2.0),
    lambda a, b: linspace(a, 5, 2),
    lambda a, b: arange(a, b, 3600),
    lambda a, b: jd_to_datetime(jd=2451545.0),
])
def test_bad_arguments_raise_type_error(call):
    with pytest.raises(TypeError):
        call(DateTime(2020, 1, 1), DateTime(2020, 1, 2))


def test_linspace_with_positional_arguments_is_accepted():
    assert len(linspace(DateTime(2020, 1, 1), DateTime(2020, 1, 2), 3)) == 3
