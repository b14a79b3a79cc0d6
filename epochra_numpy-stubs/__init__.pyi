"""Type information for epochra_numpy: the instants of epochra as NumPy columns.

Instants holds N UTC instants as calendar columns; every quantity is a
float64 array computed when first read, bit-identical to epochra.DateTime's.
"""

from collections.abc import Iterator, Sequence
from os import PathLike
from types import TracebackType
from typing import Any, Literal, TypedDict, overload, type_check_only

import numpy
from numpy.typing import ArrayLike, NDArray

import epochra

__version__: str

EOP_OBSERVED: int
EOP_PREDICTED: int
EOP_OUTSIDE: int

FRAMES: tuple[str, ...]

_Frame = Literal["j2000", "mod", "tod", "teme", "gtod", "itrf", "itrs", "tirs", "cirs", "gcrs", "eme2000"]
_TimeScale = Literal["utc", "tai", "tt", "gps", "gst", "bdt", "tdb", "tcg", "tcb"]
_Scale = _TimeScale | Literal["ut1"]

@type_check_only
class _Pybind11Type(type): ...

@type_check_only
class EopTable(TypedDict):
    first_day: numpy.datetime64
    last_observed_day: numpy.datetime64
    last_predicted_day: numpy.datetime64
    last_leap_second: numpy.datetime64
    tai_minus_utc_after_it: float
    source_file: str
    source_package: str
    source_package_version: str
    updated: str
    age_days: int | None

def eop_table(table: Tables | None = None) -> EopTable:
    """What the Earth-orientation and leap-second tables hold (by default
    those new Instants take)."""

class Tables(metaclass=_Pybind11Type):
    """Leap-second and daily Earth-orientation tables."""

    # Made by load_tables and compiled_tables; calling the class raises TypeError.
    def __init__(self, *args: Any, **kwargs: Any) -> None: ...
    @property
    def first_day(self) -> numpy.datetime64: ...
    @property
    def last_observed_day(self) -> numpy.datetime64 | None: ...
    @property
    def last_predicted_day(self) -> numpy.datetime64: ...
    @property
    def leap_seconds(self) -> int: ...
    @property
    def source(self) -> str: ...
    def __eq__(self, other: object) -> bool: ...
    __hash__: None  # type: ignore[assignment]
    # Pickling: the compiled tables by name, a loaded table by its columns.
    def __getstate__(self) -> dict[str, Any]: ...
    def __setstate__(self, state: dict[str, Any]) -> None: ...

_Path = str | PathLike[str]

def load_tables(
    finals: _Path | None = None,
    leap_seconds: _Path | None = None,
    *,
    source: Literal["astropy-iers-data"] | None = None,
) -> Tables:
    """Tables made from IERS files merged onto the compiled ones."""

def use_tables(table: Tables | None) -> None:
    """Make table the tables of new Instants; None goes back to the compiled ones."""

def compiled_tables() -> Tables:
    """The tables compiled into the module."""

_EopAction = Literal["warn", "raise", "ignore"]

@type_check_only
class EopPolicy(TypedDict):
    outside: _EopAction
    stale: _EopAction
    stale_days: int

class EopWarning(UserWarning):
    """Instants reach past the daily Earth-orientation table, or far past its last observed day."""

class EopRangeError(ValueError):
    """Raised instead of EopWarning under the action "raise"."""

def set_eop_policy(
    *,
    outside: _EopAction | None = None,
    stale: _EopAction | None = None,
    stale_days: int | None = None,
) -> EopPolicy:
    """Set, process-wide, what happens past the Earth-orientation table; returns the settings before."""

def get_eop_policy() -> EopPolicy:
    """The process-wide Earth-orientation settings."""

class eop_policy(metaclass=_Pybind11Type):
    """A with-block under other Earth-orientation settings."""

    def __init__(
        self,
        *,
        outside: _EopAction | None = None,
        stale: _EopAction | None = None,
        stale_days: int | None = None,
    ) -> None: ...
    def __enter__(self) -> None: ...
    def __exit__(
        self,
        exc_type: type[BaseException] | None,
        exc: BaseException | None,
        tb: TracebackType | None,
    ) -> bool: ...

_Instant = epochra.DateTime | numpy.datetime64
_Comparable = Instants | epochra.DateTime | numpy.datetime64 | NDArray[numpy.datetime64]

class Instants(metaclass=_Pybind11Type):
    """N UTC instants held as columns; immutable."""

    def __init__(
        self,
        year: ArrayLike,
        month: ArrayLike,
        day: ArrayLike,
        hour: ArrayLike = 0,
        minute: ArrayLike = 0,
        second: ArrayLike = 0,
        nanosecond: ArrayLike = 0,
        *,
        table: Tables | None = None,
    ) -> None: ...
    @staticmethod
    def from_jd(
        jd1: ArrayLike,
        jd2: ArrayLike = 0.0,
        scale: _TimeScale = "utc",
        leap: Literal["erfa"] | None = None,
        *,
        table: Tables | None = None,
    ) -> Instants: ...
    @staticmethod
    def from_datetime64(
        values: ArrayLike, scale: _TimeScale = "utc", *, table: Tables | None = None
    ) -> Instants: ...
    @staticmethod
    def from_iso(
        strings: Sequence[str] | ArrayLike,
        scale: _TimeScale = "utc",
        *,
        table: Tables | None = None,
    ) -> Instants: ...
    @staticmethod
    def from_unix(seconds: ArrayLike, *, table: Tables | None = None) -> Instants: ...
    @staticmethod
    def from_mjd(
        mjd: ArrayLike, scale: _TimeScale = "utc", *, table: Tables | None = None
    ) -> Instants: ...
    @staticmethod
    def from_gps(
        week: ArrayLike, seconds: ArrayLike, *, table: Tables | None = None
    ) -> Instants: ...
    @staticmethod
    def from_epochra(
        value: epochra.DateTime | epochra.DateTimeArray | Sequence[epochra.DateTime],
        *,
        table: Tables | None = None,
    ) -> Instants: ...
    @staticmethod
    def linspace(
        start: _Instant, stop: _Instant, n: int, *, table: Tables | None = None
    ) -> Instants: ...
    @staticmethod
    def arange(
        start: _Instant, stop: _Instant, step: numpy.timedelta64, *, table: Tables | None = None
    ) -> Instants: ...
    @staticmethod
    def now(*, table: Tables | None = None) -> Instants: ...
    @property
    def table(self) -> Tables: ...

    def __len__(self) -> int: ...
    def __getitem__(self, key: Any) -> Any: ...
    def __iter__(self) -> Iterator[epochra.DateTime]: ...

    # Calendar fields, normalised; read-only int32 views.
    @property
    def year(self) -> NDArray[numpy.int32]: ...
    @property
    def month(self) -> NDArray[numpy.int32]: ...
    @property
    def day(self) -> NDArray[numpy.int32]: ...
    @property
    def hour(self) -> NDArray[numpy.int32]: ...
    @property
    def minute(self) -> NDArray[numpy.int32]: ...
    @property
    def second(self) -> NDArray[numpy.int32]: ...
    @property
    def nanosecond(self) -> NDArray[numpy.int32]: ...

    # Quantities: read-only float64 views, computed when first read.
    @property
    def jd_utc(self) -> NDArray[numpy.float64]: ...
    @property
    def jd_ut1(self) -> NDArray[numpy.float64]: ...
    @property
    def jd_tai(self) -> NDArray[numpy.float64]: ...
    @property
    def jd_tt(self) -> NDArray[numpy.float64]: ...
    @property
    def mjd_utc(self) -> NDArray[numpy.float64]: ...
    @property
    def mjd_ut1(self) -> NDArray[numpy.float64]: ...
    @property
    def mjd_tai(self) -> NDArray[numpy.float64]: ...
    @property
    def mjd_tt(self) -> NDArray[numpy.float64]: ...
    @property
    def gmst(self) -> NDArray[numpy.float64]: ...
    @property
    def gast(self) -> NDArray[numpy.float64]: ...
    @property
    def px(self) -> NDArray[numpy.float64]: ...
    @property
    def py(self) -> NDArray[numpy.float64]: ...
    @property
    def tai_minus_utc(self) -> NDArray[numpy.float64]: ...
    @property
    def ut1_minus_utc(self) -> NDArray[numpy.float64]: ...
    @property
    def eop_status(self) -> NDArray[numpy.uint8]: ...
    @property
    def jd_gps(self) -> NDArray[numpy.float64]: ...
    @property
    def mjd_gps(self) -> NDArray[numpy.float64]: ...
    @property
    def jd_gst(self) -> NDArray[numpy.float64]: ...
    @property
    def mjd_gst(self) -> NDArray[numpy.float64]: ...
    @property
    def jd_bdt(self) -> NDArray[numpy.float64]: ...
    @property
    def mjd_bdt(self) -> NDArray[numpy.float64]: ...
    @property
    def jd_tdb(self) -> NDArray[numpy.float64]: ...
    @property
    def mjd_tdb(self) -> NDArray[numpy.float64]: ...
    @property
    def jd_tcg(self) -> NDArray[numpy.float64]: ...
    @property
    def mjd_tcg(self) -> NDArray[numpy.float64]: ...
    @property
    def jd_tcb(self) -> NDArray[numpy.float64]: ...
    @property
    def mjd_tcb(self) -> NDArray[numpy.float64]: ...
    @property
    def cip_x(self) -> NDArray[numpy.float64]: ...
    @property
    def cip_y(self) -> NDArray[numpy.float64]: ...
    @property
    def cio_s(self) -> NDArray[numpy.float64]: ...
    @property
    def era(self) -> NDArray[numpy.float64]: ...
    @property
    def tio_s(self) -> NDArray[numpy.float64]: ...
    @property
    def dx(self) -> NDArray[numpy.float64]: ...
    @property
    def dy(self) -> NDArray[numpy.float64]: ...

    def two_part_jd(
        self,
        scale: _Scale,
        leap: Literal["erfa"] | None = None,
        *,
        eop: _EopAction | None = None,
    ) -> tuple[NDArray[numpy.float64], NDArray[numpy.float64]]: ...
    def matrix(
        self,
        from_frame: _Frame,
        to_frame: _Frame,
        *,
        pole_offsets: bool = True,
        interpolate: bool = True,
        eop: _EopAction | None = None,
    ) -> NDArray[numpy.float64]: ...
    @overload
    def transform(
        self,
        from_frame: _Frame,
        to_frame: _Frame,
        r: ArrayLike,
        v: None = None,
        *,
        pole_offsets: bool = True,
        interpolate: bool = True,
        eop: _EopAction | None = None,
    ) -> NDArray[numpy.float64]: ...
    @overload
    def transform(
        self,
        from_frame: _Frame,
        to_frame: _Frame,
        r: ArrayLike,
        v: ArrayLike,
        *,
        pole_offsets: bool = True,
        interpolate: bool = True,
        eop: _EopAction | None = None,
    ) -> tuple[NDArray[numpy.float64], NDArray[numpy.float64]]: ...
    def to_datetime64(self, scale: _TimeScale = "utc") -> NDArray[numpy.datetime64]: ...
    def isoformat(self, scale: _TimeScale = "utc") -> NDArray[numpy.str_]: ...
    def to_unix(self) -> NDArray[numpy.float64]: ...
    def gps_week_seconds(self) -> tuple[NDArray[numpy.int64], NDArray[numpy.float64]]: ...
    def to_epochra(self) -> epochra.DateTimeArray: ...

    # Exact comparisons, one bool per instant; datetime64 values are read as UTC.
    def __eq__(self, other: object) -> Any: ...
    def __ne__(self, other: object) -> Any: ...
    def __lt__(self, other: _Comparable) -> NDArray[numpy.bool_]: ...
    def __le__(self, other: _Comparable) -> NDArray[numpy.bool_]: ...
    def __gt__(self, other: _Comparable) -> NDArray[numpy.bool_]: ...
    def __ge__(self, other: _Comparable) -> NDArray[numpy.bool_]: ...
    __hash__: None  # type: ignore[assignment]
    # NumPy's operators defer to Instants (datetime64 < Instants is Instants.__gt__).
    __array_ufunc__: None

    def __copy__(self) -> Instants: ...
    def __deepcopy__(self, memo: object) -> Instants: ...
    def __reduce__(self) -> tuple[Any, ...]: ...

# --- the ground: geodetic coordinates, stations, look angles, passes ---------

_Ellipsoid = Literal["wgs84", "grs80"] | tuple[float, float]

def geodetic_to_itrf(
    lat: ArrayLike, lon: ArrayLike, height: ArrayLike = 0.0, ellipsoid: _Ellipsoid = "wgs84"
) -> NDArray[numpy.float64]:
    """Earth-fixed x, y, z of geodetic latitude, longitude and height."""

def itrf_to_geodetic(
    xyz: ArrayLike, ellipsoid: _Ellipsoid = "wgs84"
) -> tuple[NDArray[numpy.float64], NDArray[numpy.float64], NDArray[numpy.float64]]:
    """Geodetic latitude, longitude and height of Earth-fixed x, y, z."""

class LookAngles(metaclass=_Pybind11Type):
    """Azimuth, elevation, range and range rate."""

    # Made by Station.look_angles; calling the class raises TypeError.
    def __init__(self, *args: Any, **kwargs: Any) -> None: ...
    @property
    def azimuth(self) -> NDArray[numpy.float64]: ...
    @property
    def elevation(self) -> NDArray[numpy.float64]: ...
    @property
    def range(self) -> NDArray[numpy.float64]: ...
    @property
    def range_rate(self) -> NDArray[numpy.float64]: ...

class Station(metaclass=_Pybind11Type):
    """One or more ground stations at geodetic positions."""

    def __init__(
        self,
        lat: ArrayLike,
        lon: ArrayLike,
        height: ArrayLike = 0.0,
        ellipsoid: _Ellipsoid = "wgs84",
    ) -> None: ...
    @property
    def lat(self) -> NDArray[numpy.float64]: ...
    @property
    def lon(self) -> NDArray[numpy.float64]: ...
    @property
    def height(self) -> NDArray[numpy.float64]: ...
    @property
    def itrf(self) -> NDArray[numpy.float64]: ...
    @property
    def shape(self) -> tuple[int, ...]: ...
    @property
    def ellipsoid(self) -> tuple[float, float]: ...
    def __repr__(self) -> str: ...
    # Pickling keeps (lat, lon, height, ellipsoid) and makes the station again.
    def __getstate__(self) -> tuple[Any, ...]: ...
    def __setstate__(self, state: tuple[Any, ...]) -> None: ...
    def enu(
        self, r: ArrayLike, *, instants: Instants | None = None, frame: _Frame = "itrf"
    ) -> NDArray[numpy.float64]: ...
    def look_angles(
        self,
        r: ArrayLike,
        v: ArrayLike | None = None,
        *,
        instants: Instants | None = None,
        frame: _Frame = "itrf",
    ) -> LookAngles: ...
    def find_passes(
        self,
        instants: Instants,
        r: ArrayLike,
        v: ArrayLike | None = None,
        *,
        frame: _Frame = "itrf",
        min_elevation: float = 0.0,
    ) -> NDArray[numpy.void]: ...
