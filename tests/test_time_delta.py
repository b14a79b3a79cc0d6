"""TimeDelta: seven independent counts, never normalised, and total_seconds."""

import pytest

import epochra
from epochra import TimeDelta

INT32_MAX = 2**31 - 1
NAMES = ("years", "months", "days", "hours", "minutes", "seconds", "nanoseconds")


def counts(t):
    return tuple(getattr(t, n) for n in NAMES)


@pytest.mark.parametrize("made, expected", [
    (lambda: TimeDelta(), (0, 0, 0, 0, 0, 0, 0)),
    (lambda: TimeDelta(1, 2, 3), (1, 2, 3, 0, 0, 0, 0)),
    (lambda: TimeDelta(hours=5), (0, 0, 0, 5, 0, 0, 0)),
    (lambda: TimeDelta(days=1, hours=25), (0, 0, 1, 25, 0, 0, 0)),
    (lambda: TimeDelta(1, 2, 3, 4, 5, 6, 7), (1, 2, 3, 4, 5, 6, 7)),
    (lambda: epochra.nanoseconds(1_500_000_000), (0, 0, 0, 0, 0, 0, 1_500_000_000)),
    (lambda: epochra.seconds(-5), (0, 0, 0, 0, 0, -5, 0)),
])
def test_fields_are_stored_as_given(made, expected):
    assert counts(made()) == expected


@pytest.mark.parametrize("index, unit", list(enumerate(NAMES)))
def test_each_unit_function_sets_its_own_field(index, unit):
    expected = [0] * 7
    expected[index] = -42
    assert counts(getattr(epochra, unit)(-42)) == tuple(expected)


@pytest.mark.parametrize("delta, seconds", [
    (TimeDelta(), 0.0),
    (epochra.years(1), 31557600.0),
    (epochra.months(1), 2678400.0),
    (epochra.days(1), 86400.0),
    (epochra.hours(1), 3600.0),
    (epochra.minutes(1), 60.0),
    (epochra.seconds(-5), -5.0),
    (epochra.nanoseconds(1), 1e-9),
    (epochra.nanoseconds(1_500_000_000), 1.5),
    (epochra.months(12), 32140800.0),            # not a year: a month counts 31 days
    (TimeDelta(days=1, hours=25), 176400.0),
    (TimeDelta(seconds=-1, nanoseconds=500_000_000), -0.5),
    (epochra.months(1000), 2678400000.0),
    (epochra.days(100000), 8640000000.0),
    (epochra.years(INT32_MAX), INT32_MAX * 31557600.0),
    (TimeDelta(1, 1, 1, 1, 1, 1, 1), 31557600.0 + 2678400 + 86400 + 3600 + 60 + 1 + 1e-9),
])
def test_total_seconds(delta, seconds):
    assert delta.total_seconds() == seconds
    assert type(delta.total_seconds()) is float


def test_assignment_stores_the_integer_unchanged():
    t = TimeDelta()
    t.minutes = 600
    t.nanoseconds = -INT32_MAX
    assert counts(t) == (0, 0, 0, 0, 600, 0, -INT32_MAX)


@pytest.mark.parametrize("call", [
    lambda: TimeDelta(1.5),
    lambda: TimeDelta(days=2.0),
    lambda: TimeDelta(seconds=INT32_MAX + 1),
    lambda: TimeDelta(weeks=1),
    lambda: epochra.days(2.0),
    lambda: epochra.seconds(2**31),
    lambda: epochra.hours(None),
    lambda: epochra.days(count=2),          # unit functions take no keyword
])
def test_arguments_that_do_not_convert_raise_type_error(call):
    with pytest.raises(TypeError):
        call()


def test_no_operators_of_its_own():
    t = epochra.days(1)
    for operation in (lambda: t + t, lambda: -t, lambda: t * 2, lambda: t < t):
        with pytest.raises(TypeError):
            operation()
    assert t != epochra.days(1)   # equality is identity
