"""Type information for epochra, the compiled extension module.

Instants are UTC calendar fields; every derived quantity is computed once,
when the instant is made.  Angles are radians, polar motion arcseconds,
offsets seconds, Julian Dates days.
"""

from collections.abc import Iterator, Sequence
from typing import overload, type_check_only

import numpy
from numpy.typing import NDArray

# The classes are pybind11 classes, whose metaclass lives in pybind11's
# internal module.  Declared here only so that the stubs, like the module,
# give the classes a metaclass of their own; it offers nothing to use.
@type_check_only
class _Pybind11Type(type): ...

def linspace(dt1: DateTime, dt2: DateTime, n: int, /) -> DateTimeArray:
    """n instants from dt1 to dt2, both included, evenly spaced in UTC Julian Date."""

def arange(dt1: DateTime, dt2: DateTime, step: TimeDelta, /) -> DateTimeArray:
    """dt1, dt1 + step, ... while before dt2; a month counts 31 days, a year 365.25."""

def jd_to_datetime(jd: float, /) -> DateTime:
    """The instant at a UTC Julian Date, truncated to the nanosecond."""

def now() -> DateTime:
    """The current instant in UTC from the system clock."""

def years(n: int, /) -> TimeDelta: ...
def months(n: int, /) -> TimeDelta: ...
def days(n: int, /) -> TimeDelta: ...
def hours(n: int, /) -> TimeDelta: ...
def minutes(n: int, /) -> TimeDelta: ...
def seconds(n: int, /) -> TimeDelta: ...
def nanoseconds(n: int, /) -> TimeDelta: ...

class DateTime(metaclass=_Pybind11Type):
    """One instant, given by UTC calendar fields (proleptic Gregorian)."""

    def __init__(
        self,
        year: int,
        month: int,
        day: int,
        hour: int = 0,
        minute: int = 0,
        second: int = 0,
        nanosecond: int = 0,
    ) -> None: ...

    # Calendar fields, UTC.  Writing a field recomputes nothing.
    year: int
    month: int
    day: int
    hour: int
    minute: int
    second: int
    nanosecond: int
    # Polar motion (arcseconds) and the Greenwich hour angles of the mean and
    # true equinox (radians, in (-2 pi, 2 pi)).  Values written here feed the
    # matrices computed afterwards.
    px: float
    py: float
    gmst: float
    gast: float

    def __repr__(self) -> str: ...
    def __str__(self) -> str: ...
    @overload
    def __sub__(self, other: DateTime, /) -> TimeDelta:
        """A calendar difference, field by field; or the instant shifted back."""
    @overload
    def __sub__(self, other: TimeDelta, /) -> DateTime: ...
    def __add__(self, other: TimeDelta, /) -> DateTime:
        """The instant shifted forward, field by field."""

    # Julian Dates and Modified Julian Dates (days) on each scale.
    jd_utc: float
    jd_ut1: float
    jd_tai: float
    jd_tt: float
    mjd_utc: float
    mjd_ut1: float
    mjd_tai: float
    mjd_tt: float

    # 3 x 3 rotations, a new float64 array per call: source-frame coordinates
    # multiplied on the left give target-frame coordinates.
    def gtod_to_itrf(self) -> NDArray[numpy.float64]:
        """Polar motion: Earth-fixed true pole to ITRF."""
    def teme_to_gtod(self) -> NDArray[numpy.float64]:
        """Earth rotation by GMST."""
    def tod_to_teme(self) -> NDArray[numpy.float64]:
        """Equation of the equinoxes, without its two Moon-node terms."""
    def mod_to_tod(self) -> NDArray[numpy.float64]:
        """IAU 1980 nutation."""
    def j2000_to_mod(self) -> NDArray[numpy.float64]:
        """IAU 1976 precession."""
    def itrf_to_j2000(self) -> NDArray[numpy.float64]:
        """The whole chain, from ITRF back to J2000."""

class TimeDelta(metaclass=_Pybind11Type):
    """Seven independent signed counts, never normalised."""

    def __init__(
        self,
        years: int = 0,
        months: int = 0,
        days: int = 0,
        hours: int = 0,
        minutes: int = 0,
        seconds: int = 0,
        nanoseconds: int = 0,
    ) -> None: ...

    years: int
    months: int
    days: int
    hours: int
    minutes: int
    seconds: int
    nanoseconds: int

    def total_seconds(self) -> float:
        """Seconds, with a month of 31 days and a year of 365.25 days."""
    def __repr__(self) -> str: ...
    def __str__(self) -> str: ...

class DateTimeArray(metaclass=_Pybind11Type):
    """A fixed sequence of instants; each accessor answers for all of them."""

    def __init__(self, datetimes: Sequence[DateTime] | DateTimeArray, /) -> None: ...
    def __getitem__(self, index: int, /) -> DateTime: ...
    def __len__(self) -> int: ...
    # The array has no __iter__: Python iterates it through __getitem__ until
    # IndexError.  Declared for type checkers, which know only __iter__.
    @type_check_only
    def __iter__(self) -> Iterator[DateTime]: ...

    def jd_utc(self) -> list[float]: ...
    def jd_ut1(self) -> list[float]: ...
    def jd_tai(self) -> list[float]: ...
    def jd_tt(self) -> list[float]: ...
    def mjd_utc(self) -> list[float]: ...
    def mjd_ut1(self) -> list[float]: ...
    def mjd_tai(self) -> list[float]: ...
    def mjd_tt(self) -> list[float]: ...
    def gast(self) -> list[float]: ...
    def gmst(self) -> list[float]: ...
    def py(self) -> list[float]: ...
    def px(self) -> list[float]: ...
    def tai_minus_utc(self) -> list[float]: ...
    def ut1_minus_utc(self) -> list[float]: ...

    def itrf_to_j2000(self) -> list[NDArray[numpy.float64]]: ...
    def gtod_to_itrf(self) -> list[NDArray[numpy.float64]]: ...
    def teme_to_gtod(self) -> list[NDArray[numpy.float64]]: ...
    def tod_to_teme(self) -> list[NDArray[numpy.float64]]: ...
    def mod_to_tod(self) -> list[NDArray[numpy.float64]]: ...
    def j2000_to_mod(self) -> list[NDArray[numpy.float64]]: ...
