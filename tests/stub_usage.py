"""Typical use of epochra, as a type checker sees it through the stubs.

Checked with mypy --strict --warn-unused-ignores by tests/test_type_stubs.py,
and also run, so every assert_type below is also a fact at run time."""

import sys
from typing import TYPE_CHECKING

# typing.assert_type is new in Python 3.11; typing_extensions has it before.
if sys.version_info >= (3, 11):
    from typing import assert_type
else:
    from typing_extensions import assert_type

import numpy as np
from numpy.typing import NDArray

import epochra
from epochra import DateTime, DateTimeArray, TimeDelta

d = DateTime(2020, 3, 20, hour=12, nanosecond=5)
assert_type(d.year, int)
assert_type(d.nanosecond, int)
assert_type(d.jd_tt, float)
assert_type(d.mjd_ut1, float)
assert_type(d.gmst, float)
assert_type(d.px, float)
d.px = 0.1                                    # the angle fields are writable
assert_type(str(d), str)

m = d.itrf_to_j2000()
assert_type(m, NDArray[np.float64])
assert m.shape == (3, 3)

t = d - DateTime(2020, 1, 1)
assert_type(t, TimeDelta)
assert_type(t.days, int)
assert_type(t.total_seconds(), float)
assert_type(d - epochra.days(1), DateTime)
assert_type(d + epochra.hours(6), DateTime)
assert_type(d + TimeDelta(months=1, seconds=30), DateTime)

assert_type(epochra.jd_to_datetime(2451545.0), DateTime)
assert_type(epochra.now(), DateTime)

day = epochra.linspace(DateTime(2020, 1, 1), DateTime(2020, 1, 2), 25)
assert_type(day, DateTimeArray)
assert_type(epochra.arange(DateTime(2020, 1, 1), DateTime(2020, 1, 2), epochra.minutes(10)),
            DateTimeArray)
assert_type(len(day), int)
assert_type(day[-1], DateTime)
assert_type(day.gmst(), list[float])
assert_type(day.ut1_minus_utc(), list[float])
assert_type(day.teme_to_gtod(), list[NDArray[np.float64]])
for instant in day:                           # iteration through __getitem__
    assert_type(instant, DateTime)
assert_type(DateTimeArray((d, d)), DateTimeArray)
assert_type(DateTimeArray(day), DateTimeArray)

if TYPE_CHECKING:  # misuses the module refuses at run time, refused by the checker too
    epochra.linspace(dt1=d, dt2=d, n=3)       # type: ignore[call-arg]
    epochra.days(1.5)                         # type: ignore[arg-type]
    epochra.jd_to_datetime("2451545")         # type: ignore[arg-type]
    d + d                                     # type: ignore[operator]
    d - 5                                     # type: ignore[operator]
    DateTime(2020)                            # type: ignore[call-arg]
    DateTime(2020, 1, 1, hours=3)             # type: ignore[call-arg]
    day["0"]                                  # type: ignore[index]
    d.year = 2020.5                           # type: ignore[assignment]
    d.sidereal_time                           # type: ignore[attr-defined]
