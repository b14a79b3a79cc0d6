"""DateTime + TimeDelta, DateTime - TimeDelta and DateTime - DateTime, field by field."""

import erfa
import pytest

import epochra
from epochra import DateTime, TimeDelta

INT32_MAX = 2**31 - 1
INT32_MIN = -(2**31)
FIELDS = ("year", "month", "day", "hour", "minute", "second", "nanosecond")
NAMES = ("years", "months", "days", "hours", "minutes", "seconds", "nanoseconds")


def fields(d):
    return tuple(getattr(d, f) for f in FIELDS)


def counts(t):
    return tuple(getattr(t, n) for n in NAMES)


@pytest.mark.parametrize("start, op, delta, result, same_jd_as", [
    ((2020, 1, 1, 23), "+", epochra.hours(2), (2020, 1, 2, 1, 0, 0, 0), None),
    ((2020, 1, 1, 0, 0, 59), "+", epochra.seconds(1), (2020, 1, 1, 0, 1, 0, 0), None),
    ((2020, 1, 1, 0, 0, 0, 999_999_999), "+", epochra.nanoseconds(1), (2020, 1, 1, 0, 0, 1, 0), None),
    ((2020, 1, 31), "+", epochra.days(1), (2020, 1, 32, 0, 0, 0, 0), (2020, 2, 1)),
    ((2020, 11, 15), "+", epochra.months(3), (2020, 14, 15, 0, 0, 0, 0), (2021, 2, 15)),
    ((2020, 3, 1), "-", epochra.seconds(1), (2020, 3, 1, 0, 0, -1, 0), (2020, 2, 29, 23, 59, 59)),
    ((2020, 5, 1), "-", epochra.months(7), (2020, -2, 1, 0, 0, 0, 0), (2019, 10, 1)),
    ((2020, 1, 1), "+", TimeDelta(1, 1, 1, 1, 1, 1, 1), (2021, 2, 2, 1, 1, 1, 1), None),
    ((2020, 1, 1), "+", epochra.minutes(1500), (2020, 1, 2, 1, 0, 0, 0), None),
])
def test_shift(start, op, delta, result, same_jd_as):
    d = DateTime(*start)
    before = fields(d), counts(delta)
    shifted = d + delta if op == "+" else d - delta
    assert fields(shifted) == result
    assert (fields(d), counts(delta)) == before                   # operands unchanged
    if same_jd_as is not None:
        assert shifted.jd_utc == pytest.approx(DateTime(*same_jd_as).jd_utc, abs=1e-9)


def test_any_month_count_gives_the_instant_of_the_folded_date():
    # The stored month stays as the arithmetic left it; the Julian Date is
    # that of the date it denotes, month 2020-15 being 2021-03.  erfa.cal2jd
    # gives the MJD of 0h of the folded date; the sum is exact.
    wrong = []
    for k in range(-40, 41):
        shifted = DateTime(2020, 1, 1) + epochra.months(k)
        year, month = 2020 + k // 12, k % 12 + 1
        djm0, djm = erfa.cal2jd(year, month, 1)
        if fields(shifted) != (2020, 1 + k, 1, 0, 0, 0, 0) or shifted.jd_utc != djm0 + djm:
            wrong.append((k, fields(shifted), shifted.jd_utc, djm0 + djm))
    assert wrong == []


def test_a_shifted_instant_is_complete():
    shifted = DateTime(2019, 12, 31, 18) + epochra.hours(6)
    fresh = DateTime(2020, 1, 1)
    for name in ("jd_utc", "jd_ut1", "jd_tt", "gmst", "gast", "px", "py"):
        assert getattr(shifted, name) == getattr(fresh, name), name
    assert (shifted.mod_to_tod() == fresh.mod_to_tod()).all()


def test_difference_is_a_calendar_difference():
    t = DateTime(2021, 1, 1) - DateTime(2020, 12, 31)
    assert isinstance(t, TimeDelta)
    assert counts(t) == (1, -11, -30, 0, 0, 0, 0)
    assert t.total_seconds() == -496800.0
    assert fields(DateTime(2020, 12, 31) + t) == (2021, 1, 1, 0, 0, 0, 0)


@pytest.mark.parametrize("left, right", [
    ((2021, 1, 1), (2020, 12, 31)),
    ((2020, 6, 15, 13, 14, 15, 16), (1999, 1, 2, 3, 4, 5, 6)),
    ((2000, 1, 1), (2020, 8, 31, 23, 59, 59, 999_999_999)),
])
def test_shifting_by_the_difference_gives_back_the_fields(left, right):
    a, b = DateTime(*left), DateTime(*right)
    assert fields(b + (a - b)) == fields(a)
    assert counts(a - a) == (0,) * 7


def test_adding_then_subtracting_recovers_the_step_when_nothing_carries():
    d = DateTime(2010, 3, 4, 5, 6, 7, 8)
    t = TimeDelta(1, 2, 3, 4, 5, 6, 7)
    assert counts((d + t) - d) == counts(t)


@pytest.mark.parametrize("operation", [
    lambda d: d - 5,
    lambda d: d + d,
    lambda d: d + 1.0,
    lambda d: d + None,
    lambda d: epochra.days(1) + d,        # no reflected forms
    lambda d: 1 - d,
])
def test_other_operands_raise_type_error(operation):
    with pytest.raises(TypeError):
        operation(DateTime(2020, 1, 1))


def test_in_place_forms_rebind_to_a_new_object():
    d = DateTime(2020, 1, 1)
    original = d
    d += epochra.days(1)
    assert d is not original and original.day == 1 and d.day == 2


@pytest.mark.parametrize("operation, field", [
    (lambda: DateTime(2020, 1, 1) + epochra.years(INT32_MAX), "year"),
    (lambda: DateTime(2020, -2, 1) - epochra.months(INT32_MAX), "month"),
    (lambda: DateTime(2020, 1, 1, 0, 0, 0, -2) - epochra.nanoseconds(INT32_MAX), "nanosecond"),
    (lambda: DateTime(-5, 1, 1) - DateTime(INT32_MAX, 1, 1), "years"),
    (lambda: DateTime(2020, 1, 1, 0, 0, 0, INT32_MIN) - DateTime(2020, 1, 1, 0, 0, 0, 1),
     "nanoseconds"),
    # The field sums fit, but carrying the minutes up would overflow the hour.
    (lambda: DateTime(2020, 1, 1, 2, 0) + TimeDelta(hours=INT32_MAX - 2, minutes=60), "hour"),
])
def test_results_outside_the_32_bit_range_raise_overflow_error(operation, field):
    with pytest.raises(OverflowError, match=f"'{field}'"):
        operation()


def test_extreme_results_inside_the_range_are_made():
    d = DateTime(0, 1, 1) + TimeDelta(INT32_MAX, INT32_MAX - 1, INT32_MAX - 1)
    assert fields(d)[:3] == (INT32_MAX, INT32_MAX, INT32_MAX)
    t = DateTime(INT32_MIN + 1, 0, 0) - DateTime(1, 0, 0)
    assert t.years == INT32_MIN
