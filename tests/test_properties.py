"""Property-based checks: whatever is passed in, the module answers with finite
values or raises TypeError, ValueError, OverflowError, IndexError or
MemoryError, and its answers keep the relations the other tests pin down on
single cases.

Integer fields are drawn from the whole signed 32-bit range with its ends and
small values over-weighted; floats include NaN, the infinities and huge
values.  The expected fields of normalisation and arithmetic come from a model
in Python's unbounded integers."""

import datetime
import math
import operator
import struct
from decimal import Decimal
from fractions import Fraction

import numpy as np
import pytest
from hypothesis import assume, event, example, given
from hypothesis import strategies as st

import epochra
from epochra import DateTime, DateTimeArray, TimeDelta, arange, jd_to_datetime, linspace

INT32_MIN = -(2**31)
INT32_MAX = 2**31 - 1
ALLOWED = (TypeError, ValueError, OverflowError, IndexError, MemoryError)
FIELDS = ("year", "month", "day", "hour", "minute", "second", "nanosecond")
NAMES = ("years", "months", "days", "hours", "minutes", "seconds", "nanoseconds")
SCALARS = ("jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "mjd_ut1", "mjd_tai", "mjd_tt",
           "gmst", "gast", "px", "py")
FRAMES = ("j2000_to_mod", "mod_to_tod", "tod_to_teme", "teme_to_gtod", "gtod_to_itrf",
          "itrf_to_j2000")
# Units held by each time-of-day field, by position in FIELDS.
CARRY_LIMITS = ((6, 1_000_000_000), (5, 60), (4, 60), (3, 24))
# A double Julian Date near the present resolves about 40 microseconds.
JD_RESOLUTION_NS = 40_000
# Sequences longer than this are not built here: their length is checked
# against the model instead (a count near 2**31 asks for hundreds of GB).
MAX_ELEMENTS = 2000

int32 = st.one_of(
    st.sampled_from([INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX]),
    st.integers(-100, 100),
    st.integers(INT32_MIN, INT32_MAX),
)
seven_int32 = st.tuples(*[int32] * 7)
any_float = st.one_of(
    st.sampled_from([math.nan, math.inf, -math.inf, 1e300, -1e300, 5e-324, -0.0,
                     2.0**31, -(2.0**31) - 1, 2147483647.5, -2147483648.5]),
    st.floats(),
)


def fields(d):
    return tuple(getattr(d, f) for f in FIELDS)


def counts(t):
    return tuple(getattr(t, n) for n in NAMES)


def carried(given):
    """The stored fields after the upward carries, or the name of the first
    field that a carry takes past the 32-bit range."""
    out = list(given)
    for i, limit in CARRY_LIMITS:
        if out[i] >= limit:
            out[i - 1] += out[i] // limit
            out[i] %= limit
            if out[i - 1] > INT32_MAX:
                return FIELDS[i - 1]
    return tuple(out)


def instant_from(given):
    """An instant from any fields; where the carries overflow (the first test
    below checks that case), from the calendar date alone."""
    try:
        return DateTime(*given)
    except OverflowError:
        return DateTime(*given[:3])


instants = seven_int32.map(instant_from)
durations = seven_int32.map(lambda f: TimeDelta(*f))

SUPPORTED_FIRST = datetime.datetime(1992, 5, 1)
SUPPORTED_LAST = datetime.datetime(2023, 11, 30, 23, 59, 59, 999_999)
in_range_instants = st.builds(
    lambda t, ns: DateTime(t.year, t.month, t.day, t.hour, t.minute, t.second,
                           t.microsecond * 1000 + ns),
    st.datetimes(SUPPORTED_FIRST, SUPPORTED_LAST), st.integers(0, 999))
# Julian Dates of the supported range, and of the whole 32-bit day range.
supported_jds = st.floats(2448743.5, 2460279.5)
julian_dates = st.one_of(any_float, supported_jds, st.floats(-2.2e9, 2.2e9))


def nanoseconds_since_epoch(d):
    """Exact count for a DateTime with calendar fields in their usual ranges."""
    day = datetime.date(d.year, d.month, d.day).toordinal()
    return (((day * 24 + d.hour) * 60 + d.minute) * 60 + d.second) * 1_000_000_000 + d.nanosecond


def assert_finite_instant(d):
    offsets = DateTimeArray([d])
    values = [getattr(d, name) for name in SCALARS]
    values += offsets.tai_minus_utc() + offsets.ut1_minus_utc()
    assert all(math.isfinite(v) for v in values), values
    for name in FRAMES:
        assert np.isfinite(getattr(d, name)()).all(), name


def assert_finite_array(arr):
    for name in SCALARS + ("tai_minus_utc", "ut1_minus_utc"):
        assert np.isfinite(getattr(arr, name)()).all(), name
    for name in FRAMES:
        assert all(np.isfinite(m).all() for m in getattr(arr, name)()), name


def assert_normal_calendar(d):
    assert 1 <= d.month <= 12 and 1 <= d.day <= 31
    assert 0 <= d.hour <= 23 and 0 <= d.minute <= 59 and 0 <= d.second <= 59
    assert 0 <= d.nanosecond <= 999_999_999


def same_double(a, b):
    """Equal bit for bit (so NaN equals NaN)."""
    return struct.pack("<d", a) == struct.pack("<d", b)


def arange_count(start, end, step):
    """The element count arange makes, computed with the same double operations
    (-1 where it refuses)."""
    step_days = step.total_seconds() / 86400.0
    if step_days == 0.0:
        return -1
    quotient = (end.jd_utc - start.jd_utc) / step_days
    if not (-1.0 - INT32_MAX < quotient < INT32_MAX + 1.0):
        return -1
    return math.trunc(quotient)


# --- calendar and duration fields -------------------------------------------


@given(seven_int32)
@example((2020, 1, INT32_MAX, 23, 59, 59, 1_000_000_000))
@example((INT32_MIN,) * 7)
def test_any_calendar_fields_make_an_instant_or_overflow_naming_the_field(given_fields):
    expected = carried(given_fields)
    if isinstance(expected, str):
        with pytest.raises(OverflowError, match=f"'{expected}'"):
            DateTime(*given_fields)
        return
    d = DateTime(*given_fields)
    assert fields(d) == expected
    assert_finite_instant(d)
    y, mo, da, h, mi, s, ns = expected
    assert str(d) == f"{y}-{mo}-{da} {h}:{mi}:{s}.{ns}"
    assert repr(d) == f"<DateTime: {d}>"


@given(seven_int32)
def test_any_duration_fields_are_kept_and_give_finite_seconds(given_fields):
    t = TimeDelta(*given_fields)
    assert counts(t) == given_fields
    years, months, days, hours, minutes, seconds, nanoseconds = given_fields
    terms = [years * 31_557_600, months * 2_678_400, days * 86_400, hours * 3600,
             minutes * 60, seconds, Fraction(nanoseconds, 1_000_000_000)]
    total = t.total_seconds()
    assert math.isfinite(total)
    # Seven terms, each exact in double precision, added with one rounding
    # each: the error is a few units in the last place of the largest term.
    assert abs(Fraction(total) - sum(terms)) <= 8 * math.ulp(float(sum(abs(x) for x in terms)))
    assert str(t) == "{}Y {}M {}D {}h {}m {}s {}ns".format(*given_fields)


# --- arithmetic ---------------------------------------------------------------


def expected_shift(start, step, sign):
    """Fields of start + sign * step, or the name of the field that overflows."""
    sums = [a + sign * b for a, b in zip(start, step)]
    for name, value in zip(FIELDS, sums):
        if not INT32_MIN <= value <= INT32_MAX:
            return name, sums
    return carried(sums), sums


@given(instants, durations, st.sampled_from([+1, -1]))
@example(DateTime(2020, 1, 1, 2), TimeDelta(hours=INT32_MAX - 2, minutes=60), +1)
@example(DateTime(2010, 3, 4, 5, 6, 7, 8), TimeDelta(1, 2, 3, 4, 5, 6, 7), +1)
def test_shifting_an_instant_follows_the_field_model(d, t, sign):
    expected, sums = expected_shift(fields(d), counts(t), sign)
    shift = operator.add if sign > 0 else operator.sub
    if isinstance(expected, str):
        with pytest.raises(OverflowError, match=f"'{expected}'"):
            shift(d, t)
        return
    shifted = shift(d, t)
    assert fields(shifted) == expected
    assert_finite_instant(shifted)
    if expected == tuple(sums):
        event("nothing was carried")
        step_back = shifted - d if sign > 0 else d - shifted
        assert counts(step_back) == counts(t)


@given(instants, instants)
def test_difference_is_field_by_field_or_overflows_naming_the_field(a, b):
    differences = [x - y for x, y in zip(fields(a), fields(b))]
    outside = [n for n, v in zip(NAMES, differences) if not INT32_MIN <= v <= INT32_MAX]
    if outside:
        with pytest.raises(OverflowError, match=f"'{outside[0]}'"):
            a - b
        return
    t = a - b
    assert counts(t) == tuple(differences)
    assert math.isfinite(t.total_seconds())


# --- Julian Dates ---------------------------------------------------------------


@given(julian_dates)
def test_any_julian_date_gives_a_finite_instant_or_value_error(jd):
    if not math.isfinite(jd) or not -(2.0**31) - 1 <= jd < 2.0**31:
        # Not finite, or its day number cannot be a 32-bit integer.
        with pytest.raises(ValueError, match="jd_to_datetime"):
            jd_to_datetime(jd)
        return
    try:
        d = jd_to_datetime(jd)
        event("made")
    except ValueError:
        event("an intermediate does not fit")
        # Near the ends of the 32-bit range an intermediate of the calendar
        # inversion may not fit; nowhere closer in.
        assert abs(jd) > 2e9
        return
    assert_normal_calendar(d)
    assert_finite_instant(d)


@given(in_range_instants)
@example(DateTime(1992, 5, 1))
@example(DateTime(2023, 11, 30, 23, 59, 59, 999_999_999))
@example(DateTime(2016, 12, 31, 23, 59, 59, 999_999_999))
def test_julian_date_round_trip_inside_the_supported_range(d):
    back = jd_to_datetime(d.jd_utc)
    assert_normal_calendar(back)
    assert abs(nanoseconds_since_epoch(back) - nanoseconds_since_epoch(d)) <= JD_RESOLUTION_NS


# --- sequences ----------------------------------------------------------------------


def assert_monotone(arr, rising):
    jds = arr.jd_utc()
    calendar = [fields(x) for x in arr]
    if rising:
        assert jds == sorted(jds) and calendar == sorted(calendar)
    else:
        assert jds == sorted(jds, reverse=True) and calendar == sorted(calendar, reverse=True)


@given(in_range_instants, in_range_instants, st.integers(-3, 300))
def test_linspace_is_monotone_and_ends_at_its_end_points(a, b, n):
    if n < 0:
        with pytest.raises(ValueError, match="^vector::reserve$"):
            linspace(a, b, n)
        return
    arr = linspace(a, b, n)
    assert len(arr) == n
    if n == 1:
        assert fields(arr[0]) == fields(a) and same_double(arr[0].jd_utc, a.jd_utc)
    elif n > 1:
        assert_monotone(arr, a.jd_utc <= b.jd_utc)
        for end, element in ((a, arr[0]), (b, arr[-1])):
            gap = nanoseconds_since_epoch(element) - nanoseconds_since_epoch(end)
            assert abs(gap) <= JD_RESOLUTION_NS
        assert_finite_array(arr)


# Start and end at most two months apart, and steps of up to two days, so
# that many runs have elements; any duration as well.
near_pairs = st.builds(lambda a, gap: (a, a + gap), in_range_instants,
                       st.builds(TimeDelta, days=st.integers(-60, 60),
                                 seconds=st.integers(-86400, 86400)))
short_steps = st.builds(TimeDelta, hours=st.integers(-48, 48), minutes=st.integers(-600, 600),
                        nanoseconds=int32)


@given(near_pairs, st.one_of(durations, short_steps))
def test_arange_count_and_order_follow_the_julian_date_quotient(pair, step):
    a, b = pair
    count = arange_count(a, b, step)
    if count < 0:
        with pytest.raises(ValueError, match="^vector::reserve$"):
            arange(a, b, step)
        return
    assume(count <= MAX_ELEMENTS)
    event("empty" if count == 0 else "elements")
    arr = arange(a, b, step)
    assert len(arr) == count
    if count:
        assert fields(arr[0]) == fields(jd_to_datetime(a.jd_utc))
        assert_monotone(arr, step.total_seconds() > 0)
        assert_finite_array(arr)


@given(instants | in_range_instants, instants | in_range_instants, julian_dates, julian_dates,
       st.integers(0, 5))
@example(DateTime(2020, 1, 1), DateTime(2020, 1, 2), math.nan, 2458850.5, 3)
@example(DateTime(2020, 1, 1), DateTime(2020, 1, 2), 2458849.5, -math.inf, 2)
def test_sequences_never_make_an_instant_from_a_bad_julian_date(a, b, jd_a, jd_b, n):
    a.jd_utc, b.jd_utc = jd_a, jd_b
    finite = math.isfinite(jd_a) and math.isfinite(jd_b)
    made = []
    try:
        spaced = list(linspace(a, b, n))
        made += spaced[1:] if n == 1 else spaced       # the copy of a keeps what was written
    except ValueError:
        # Refused: not finite, or too far from the present for 32-bit fields.
        assert n >= 2
    else:
        assert finite or n < 2
    step = epochra.days(1)
    count = arange_count(a, b, step)
    if count < 0:
        with pytest.raises(ValueError):
            arange(a, b, step)
    elif count <= MAX_ELEMENTS:
        made += list(arange(a, b, step))
    assert finite or count < 0
    event("instants made" if made else "nothing made")
    for x in made:
        assert_finite_instant(x)


# --- arrays ---------------------------------------------------------------------------


@given(st.lists(st.tuples(instants, st.none() | st.tuples(*[any_float] * 5)), max_size=6))
def test_an_array_returns_exactly_its_elements_stored_values(rows):
    elements = []
    for d, written in rows:
        if written is not None:
            d.px, d.py, d.gmst, d.gast, d.jd_utc = written
        elements.append(d)
    arr = DateTimeArray(elements)
    assert len(arr) == len(elements)
    for name in SCALARS:
        got = getattr(arr, name)()
        assert len(got) == len(elements)
        assert all(same_double(g, getattr(d, name)) for g, d in zip(got, elements)), name
    for name in FRAMES:
        for got, d in zip(getattr(arr, name)(), elements):
            assert np.array_equal(got, getattr(d, name)(), equal_nan=True), name
    for k, d in enumerate(elements):
        for index in (k, k - len(elements)):
            element = arr[index]
            assert fields(element) == fields(d)
            assert all(same_double(getattr(element, n), getattr(d, n)) for n in SCALARS)
    for index in (len(elements), -len(elements) - 1):
        with pytest.raises(IndexError, match="DateTimeArray index out of range"):
            arr[index]


# --- instances whose constructor never ran ---------------------------------------------

# Class.__new__(Class) makes an object without running the constructor.  Its
# repr raises too, so where Hypothesis must print the examples it drew (as it
# does for a failing case), the object comes from a subclass that prints
# itself without reading its value; the classes' own members still refuse it.
CLASSES = (DateTime, TimeDelta, DateTimeArray)


def printable_subclass(cls):
    def text(self):
        return f"{cls.__name__}.__new__({cls.__name__})"
    return type(f"Unconstructed{cls.__name__}", (cls,), {"__repr__": text})


unconstructed = st.sampled_from([printable_subclass(c) for c in CLASSES]).map(lambda c: c.__new__(c))
# Members that take an argument besides the instance; the others take none.
ONE_ARGUMENT = {"__sub__", "__add__", "__getitem__"}
INSTANCE_METHOD = type(vars(DateTime)["__repr__"])


def registered_members(cls):
    """The properties, methods and operators a class registers, __init__ aside
    (the class dict also holds pybind11's housekeeping, and copy or pickle
    attempts leave __slotnames__ there)."""
    return [(name, member) for name, member in vars(cls).items()
            if isinstance(member, property)
            or (isinstance(member, INSTANCE_METHOD) and name not in (
                "__init__", "_pybind11_conduit_v1_"))]
REFUSED = "without running its constructor: call the constructor"


# --- arbitrary objects where numbers, instants and durations are expected --------------

SOME_INSTANT = DateTime(2020, 1, 1)
OTHER_INSTANT = DateTime(2020, 1, 2)
anything = st.one_of(
    unconstructed, st.lists(instants | unconstructed, min_size=1, max_size=3),
    st.none(), st.booleans(), st.integers(), any_float, st.complex_numbers(),
    st.text(max_size=4), st.binary(max_size=4), st.fractions(),
    st.decimals(min_value=-10**12, max_value=10**12),
    st.sampled_from([Decimal("NaN"), Decimal("sNaN"), Decimal("-Infinity"), np.int64(-3),
                     np.uint64(2**64 - 1), np.float32(1.5), np.float64(math.nan), np.array(2),
                     np.array([1, 2]), np.zeros((3, 3)), slice(0, 2), Ellipsis, object(), int,
                     [], (), {}, {1: 2}, range(3)]),
    st.lists(st.integers() | st.none(), max_size=3),
    instants, durations,
    st.lists(instants, max_size=3), st.lists(instants, max_size=3).map(DateTimeArray),
    st.lists(instants | st.integers(), min_size=1, max_size=3).map(tuple),
)


def is_small(value):
    """Objects that convert to a count of at most MAX_ELEMENTS, or not at all."""
    try:
        return abs(int(value)) <= MAX_ELEMENTS
    except Exception:
        return True


def positional(function, count, default):
    def calls(x):
        for position in range(count):
            args = [default] * count
            args[position] = x
            yield lambda args=args: function(*args)
    return calls


def setters(make, names):
    def calls(x):
        for name in names:
            yield lambda name=name: setattr(make(), name, x)
    return calls


def sequence_calls(x):
    yield lambda: linspace(x, OTHER_INSTANT, 3)
    yield lambda: linspace(SOME_INSTANT, x, 3)
    if is_small(x):
        yield lambda: linspace(SOME_INSTANT, OTHER_INSTANT, x)
    hour = epochra.hours(1)
    for args in ((x, OTHER_INSTANT, hour), (SOME_INSTANT, x, hour),
                 (SOME_INSTANT, OTHER_INSTANT, x)):
        try:
            too_long = arange_count(*args) > MAX_ELEMENTS
        except (AttributeError, TypeError):
            too_long = False         # not an instant or a duration: refused anyway
        if not too_long:
            yield lambda args=args: arange(*args)


TARGETS = {
    "DateTime": positional(DateTime, 7, 1),
    "DateTime keywords": lambda x: [lambda: DateTime(2020, 1, 1, second=x)],
    "TimeDelta": positional(TimeDelta, 7, 1),
    "unit functions": lambda x: [lambda u=u: getattr(epochra, u)(x) for u in NAMES],
    "jd_to_datetime": lambda x: [lambda: jd_to_datetime(x)],
    "linspace and arange": sequence_calls,
    "operators": lambda x: [lambda: SOME_INSTANT + x, lambda: SOME_INSTANT - x,
                            lambda: x + SOME_INSTANT, lambda: x - SOME_INSTANT],
    "DateTimeArray": lambda x: [lambda: DateTimeArray(x)],
    "DateTimeArray index": lambda x: [lambda: DateTimeArray([SOME_INSTANT, OTHER_INSTANT])[x]],
    "DateTime properties": setters(lambda: DateTime(2020, 1, 1), FIELDS + SCALARS),
    "TimeDelta properties": setters(TimeDelta, NAMES),
}


def assert_finite_result(result):
    if isinstance(result, DateTime):
        assert_finite_instant(result)
    elif isinstance(result, DateTimeArray):
        assert_finite_array(result)
    elif isinstance(result, TimeDelta):
        assert math.isfinite(result.total_seconds())
    else:
        assert result is None


@pytest.mark.parametrize("target", TARGETS)
@given(x=anything)
def test_arbitrary_objects_are_answered_or_refused_with_a_python_error(target, x):
    for call in TARGETS[target](x):
        try:
            result = call()
        except ALLOWED:
            continue
        assert_finite_result(result)


@given(st.sampled_from(CLASSES), anything)
def test_every_member_refuses_an_unconstructed_instance_whatever_the_argument(cls, x):
    # Nothing is read from the value that was never built, whatever else is
    # passed: each property read and write, method and operator raises.
    u = cls.__new__(cls)
    members = registered_members(cls)
    assert len(members) >= 10
    for name, member in members:
        if isinstance(member, property):
            calls = [lambda: member.fget(u), lambda: member.fset(u, x)]
        elif name in ONE_ARGUMENT:
            calls = [lambda: getattr(u, name)(x)]
        else:
            calls = [lambda: getattr(u, name)()]
        for call in calls:
            with pytest.raises(TypeError, match=REFUSED):
                call()
