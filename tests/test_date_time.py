"""DateTime: construction, normalisation, the UTC Julian Date and property writes."""

import erfa
import numpy as np
import pytest

import epochra
from epochra import DateTime

INT32_MAX = 2**31 - 1
INT32_MIN = -(2**31)
FIELDS = ("year", "month", "day", "hour", "minute", "second", "nanosecond")


def fields(d):
    return tuple(getattr(d, f) for f in FIELDS)


def test_defaults_and_keywords_give_the_same_instant():
    a = DateTime(2020, 1, 1)
    b = DateTime(2020, 1, 1, 0, 0, 0, 0)
    c = DateTime(year=2020, month=1, day=1, second=0)
    for other in (b, c):
        assert fields(other) == fields(a)
        assert other.jd_utc == a.jd_utc and other.gmst == a.gmst and other.px == a.px


@pytest.mark.parametrize("args", [
    (2020, 1, 1, 0.5),
    (2020, 1, 1, 2.0),
    (2020, 1, 1, INT32_MAX + 1),
    (2020, 1, 1, INT32_MIN - 1),
    (2020, None, 1),
    ("2020", 1, 1),
    (2020, 1),
])
def test_arguments_that_do_not_convert_raise_type_error(args):
    with pytest.raises(TypeError):
        DateTime(*args)


def test_integer_like_objects_are_accepted():
    d = DateTime(np.int32(2020), np.int64(1), 1)
    assert fields(d) == (2020, 1, 1, 0, 0, 0, 0)


@pytest.mark.parametrize("given, stored", [
    ((2020, 1, 1, 23, 59, 59, 1_000_000_000), (2020, 1, 2, 0, 0, 0, 0)),
    ((2020, 1, 1, 0, 0, 0, 2_000_000_001), (2020, 1, 1, 0, 0, 2, 1)),
    ((2020, 1, 1, 0, 0, 0, INT32_MAX), (2020, 1, 1, 0, 0, 2, 147_483_647)),
    ((2020, 1, 31, 24), (2020, 1, 32, 0, 0, 0, 0)),         # no carry into the month
    ((2020, 1, 1, 0, 0, 125), (2020, 1, 1, 0, 2, 5, 0)),
    ((2020, 1, 1, 0, 200, 0), (2020, 1, 1, 3, 20, 0, 0)),
    ((2020, 1, 1, 49, 0, 0), (2020, 1, 3, 1, 0, 0, 0)),
    ((2019, 13, 1), (2019, 13, 1, 0, 0, 0, 0)),              # month kept as given
    ((2020, 1, 1, -1, -5, -7, -9), (2020, 1, 1, -1, -5, -7, -9)),  # no borrow
])
def test_normalisation_carries_upward_only(given, stored):
    assert fields(DateTime(*given)) == stored


@pytest.mark.parametrize("given, jd", [
    ((2000, 1, 1, 12), 2451545.0),
    ((2000, 1, 1), 2451544.5),
    ((2020, 1, 1, 23, 59, 59, 1_000_000_000), 2458850.5),
    ((2020, 1, 31, 24), 2458880.5),        # day 32 of January is 1 February
    ((2020, 2, 1), 2458880.5),
    ((2019, 13, 1), 2458849.5),            # month 13 is January of the next year
    ((2020, 0, 1), 2458818.5),             # month 0 is December of the year before
    ((2020, 15, 1), 2459274.5),            # month 15 is March of the next year
    ((2020, -10, 1), 2458515.5),           # month -10 is February of the year before
    ((2020, 49, 1), 2460310.5),            # whole years are carried: 2024-01-01
    ((1582, 10, 15), 2299160.5),           # proleptic Gregorian throughout
    ((1582, 10, 4), 2299149.5),
    ((2000, 2, 29), 2451603.5),
    ((1900, 3, 1), 2415079.5),             # 1900 is not a leap year
])
def test_utc_julian_date(given, jd):
    d = DateTime(*given)
    assert d.jd_utc == jd
    assert d.mjd_utc == jd - 2400000.5


def proleptic_gregorian_jd(year, month, day):
    """JD of 00:00 of a proleptic Gregorian date, astronomical years (0 is
    1 BC), from erfa.cal2jd (valid from -4799 on)."""
    djm0, djm = erfa.cal2jd(year, month, day)
    return float(djm0 + djm)


def counts_century_as_leap(year, month):
    """Where the Julian Date formula leaves the proleptic Gregorian calendar:
    its century term divides with truncation toward zero, so a century year
    before 0 that is not a multiple of 400 counts as a leap year, and the
    formula is a day later from 1 March of that year to the end of the next
    February (the formula counts years from March)."""
    counted = year - 1 if month <= 2 else year
    return counted < 0 and counted % 100 == 0 and counted % 400 != 0


@pytest.mark.parametrize("given, jd", [
    ((0, 1, 1), 1721059.5),               # floor(365.25 * -1) = -366, not -365
    ((0, 3, 1), 1721119.5),               # year 0 is a leap year, as a multiple of 400
    ((-1, 12, 31), 1721058.5),
    ((-100, 6, 1), 1684687.5),            # a day after the proleptic Gregorian 1684686.5
    ((-400, 6, 1), 1575114.5),            # -400 is a multiple of 400: no shift
    ((-4713, 11, 24, 12), 0.0),           # JD 0 in the proleptic Gregorian calendar
])
def test_julian_date_of_years_up_to_zero(given, jd):
    assert DateTime(*given).jd_utc == jd


def test_the_julian_date_formula_is_proleptic_gregorian_except_century_years_before_zero():
    for year in range(-1200, 2401, 3):
        for month, day in ((1, 1), (2, 28), (3, 1), (6, 15), (12, 31)):
            expected = proleptic_gregorian_jd(year, month, day)
            expected += 1 if counts_century_as_leap(year, month) else 0
            assert DateTime(year, month, day).jd_utc == expected, (year, month, day)
    for century in range(-1200, 2401, 100):
        for year, month, day in ((century, 2, 28), (century, 3, 1), (century + 1, 2, 28),
                                 (century + 1, 3, 1)):
            expected = proleptic_gregorian_jd(year, month, day)
            expected += 1 if counts_century_as_leap(year, month) else 0
            assert DateTime(year, month, day).jd_utc == expected, (year, month, day)


def test_a_month_beyond_the_year_is_the_same_instant_as_the_folded_date():
    beyond, folded = DateTime(2020, 15, 1, 6), DateTime(2021, 3, 1, 6)
    assert (beyond.year, beyond.month) == (2020, 15)
    for name in ("jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "gmst", "gast", "px", "py"):
        assert getattr(beyond, name) == getattr(folded, name), name
    assert (beyond.itrf_to_j2000() == folded.itrf_to_j2000()).all()


def test_negative_second_lies_before_midnight():
    d = DateTime(2020, 1, 1, 0, 0, -1)
    assert d.second == -1
    assert d.jd_utc == pytest.approx(2458849.5 - 1 / 86400, abs=1e-9)
    assert d.jd_utc < DateTime(2020, 1, 1).jd_utc


def test_julian_date_agrees_with_erfa_calendar():
    # erfa.cal2jd gives the MJD of 0h; the time of day is added as a fraction.
    # A double JD near 2.45e6 resolves about 4.7e-10 day, so 1e-9 day is two ulps.
    rng = np.random.default_rng(1)
    for _ in range(300):
        y, m, dd = int(rng.integers(1950, 2100)), int(rng.integers(1, 13)), int(rng.integers(1, 29))
        h, mi, s, ns = (int(rng.integers(0, 24)), int(rng.integers(0, 60)),
                        int(rng.integers(0, 60)), int(rng.integers(0, 10**9)))
        d = DateTime(y, m, dd, h, mi, s, ns)
        djm0, djm = erfa.cal2jd(y, m, dd)
        frac = (h * 3600 + mi * 60 + s + ns * 1e-9) / 86400
        assert d.mjd_utc == pytest.approx(djm + frac, abs=1e-9)
        assert d.jd_utc == pytest.approx(djm0 + djm + frac, abs=1e-9)


@pytest.mark.parametrize("given, field", [
    ((2020, 1, 1, 0, 0, INT32_MAX, 1_000_000_000), "second"),
    ((2020, 1, 1, 0, INT32_MAX, 60), "minute"),
    ((2020, 1, 1, INT32_MAX, 60), "hour"),
    ((2020, 1, INT32_MAX, 24), "day"),
    ((2020, 1, INT32_MAX, 23, 59, 59, 1_000_000_000), "day"),  # a chain of carries
])
def test_a_carry_past_the_32_bit_range_raises_overflow_error(given, field):
    with pytest.raises(OverflowError, match=f"'{field}'"):
        DateTime(*given)


@pytest.mark.parametrize("given", [
    (INT32_MAX, INT32_MAX, INT32_MAX, 23, 59, 59, 999_999_999),
    (INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN),
    (INT32_MIN, 2, INT32_MAX, INT32_MIN, INT32_MAX - 1, 0, 0),
    (0, INT32_MIN, 0),
])
def test_extreme_fields_without_overflowing_carries_give_finite_values(given):
    d = DateTime(*given)
    for name in ("jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "gmst", "gast", "px", "py"):
        assert np.isfinite(getattr(d, name)), name


def test_property_write_stores_that_field_only():
    d = DateTime(2020, 1, 1, 6)
    before = {n: getattr(d, n) for n in ("jd_utc", "jd_tt", "gmst", "gast", "px", "py")}
    d.year = 2021
    d.second = 30
    assert (d.year, d.second) == (2021, 30)
    assert {n: getattr(d, n) for n in before} == before


def test_float_properties_store_what_is_written():
    d = DateTime(2020, 1, 1)
    d.px = 1
    assert d.px == 1.0 and type(d.px) is float
    d.jd_utc = 5
    assert d.jd_utc == 5.0
    assert d.mjd_utc == DateTime(2020, 1, 1).mjd_utc   # nothing recomputed
    d.gmst = 0.25
    assert d.gast == DateTime(2020, 1, 1).gast


@pytest.mark.parametrize("name, value", [("year", 1.5), ("px", None), ("day", INT32_MAX + 1),
                                         ("gmst", "0")])
def test_property_writes_that_do_not_convert_raise_type_error(name, value):
    d = DateTime(2020, 1, 1)
    with pytest.raises(TypeError):
        setattr(d, name, value)


def test_record_only_fields_are_not_attributes():
    d = DateTime(2020, 1, 1)
    for name in ("tai_minus_utc", "ut1_minus_utc", "delta_psi", "delta_epsilon",
                 "mean_obliquity", "centuries_tt", "setup"):
        assert not hasattr(d, name)
    assert not hasattr(epochra.DateTime, "__eq__") or epochra.DateTime.__eq__ is object.__eq__
