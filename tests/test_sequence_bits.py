"""linspace and arange set up their instants several at a time, the nutation
series of four instants side by side in vector lanes.  Every element must
still carry exactly the bits of the same instant made alone: from its Julian
Date by jd_to_datetime, and from its calendar fields by DateTime(...).  The
lengths leave a last group shorter than the lanes (0, 1, 2, 3, 5, 7 and
65537, one past the first chunk of 65536), and the spans cross leap seconds
and the ends of the daily table, where the tables give their edge values."""

import pytest

import epochra
from epochra import DateTime, arange, jd_to_datetime, linspace

FIELDS = ("year", "month", "day", "hour", "minute", "second", "nanosecond")
FLOATS = ("jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "mjd_ut1", "mjd_tai", "mjd_tt",
          "gmst", "gast", "px", "py")
MATRICES = ("j2000_to_mod", "mod_to_tod", "tod_to_teme", "teme_to_gtod", "gtod_to_itrf",
            "itrf_to_j2000")


def every_bit(d):
    """Every field of an instant in a form that compares bit for bit."""
    return (tuple(getattr(d, f) for f in FIELDS),
            tuple(float.hex(getattr(d, f)) for f in FLOATS),
            tuple(tuple(float.hex(x) for x in getattr(d, m)().ravel()) for m in MATRICES))


def assert_made_alone(seq, first_jd, step_days):
    """Element k is the instant of Julian Date k * step + first made alone."""
    for k, element in enumerate(seq):
        got = every_bit(element)
        assert got == every_bit(jd_to_datetime(k * step_days + first_jd)), k
        assert got == every_bit(DateTime(*got[0])), k


LEAP_SECOND = DateTime(2016, 12, 31, 23, 59, 58)  # two seconds before 2017's leap second
SPANS = {
    "across a leap second": (LEAP_SECOND, DateTime(2017, 1, 1, 0, 0, 2)),
    "across the first day of the daily table": (DateTime(1992, 4, 29), DateTime(1992, 5, 3)),
    "across the last day of the daily table": (DateTime(2027, 12, 8), DateTime(2027, 12, 12)),
    "centuries from J2000": (DateTime(1100, 3, 1), DateTime(2900, 3, 1)),
}


@pytest.mark.parametrize("n", [0, 1, 2, 3, 4, 5, 7, 9])
@pytest.mark.parametrize("span", SPANS)
def test_linspace_elements_are_instants_made_alone(span, n):
    start, end = SPANS[span]
    seq = linspace(start, end, n)
    assert len(seq) == n
    if n == 1:
        assert every_bit(seq[0]) == every_bit(start)
    elif n:
        assert_made_alone(seq, start.jd_utc, (end.jd_utc - start.jd_utc) / (n - 1))


def test_a_linspace_past_the_first_chunk_is_made_of_instants_made_alone():
    start, end = DateTime(1971, 12, 31, 23), DateTime(1972, 1, 1, 1)  # the 1972 leap second
    n = 65537
    seq = linspace(start, end, n)
    assert len(seq) == n
    assert_made_alone(seq, start.jd_utc, (end.jd_utc - start.jd_utc) / (n - 1))


@pytest.mark.parametrize("seconds", [1, 2, 3, 5, 7, 11])
@pytest.mark.parametrize("span", ["across a leap second", "across the last day of the daily table"])
def test_arange_elements_are_instants_made_alone(span, seconds):
    start, end = SPANS[span]
    step = epochra.seconds(seconds * 700) if span != "across a leap second" \
        else epochra.nanoseconds(seconds * 100_000_000)
    seq = arange(start, end, step)
    assert len(seq) > 0
    assert_made_alone(seq, start.jd_utc, step.total_seconds() / 86400.0)
