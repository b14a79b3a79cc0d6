"""Type information for epochra_numpy: the instants of epochra as NumPy columns.

Instants holds N UTC instants as calendar columns; every quantity is a
float64 array computed when first read, bit-identical to epochra.DateTime's.
"""

from collections.abc import Iterator, Sequence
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
_Scale = Literal["utc", "tai", "tt", "ut1"]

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

def eop_table() -> EopTable:
    """What the built-in Earth-orientation and leap-second tables hold."""

_Instant = epochra.DateTime | numpy.datetime64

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
    ) -> None: ...
    @staticmethod
    def from_jd(jd1: ArrayLike, jd2: ArrayLike = 0.0) -> Instants: ...
    @staticmethod
    def from_datetime64(values: ArrayLike) -> Instants: ...
    @staticmethod
    def from_epochra(
        value: epochra.DateTime | epochra.DateTimeArray | Sequence[epochra.DateTime],
    ) -> Instants: ...
    @staticmethod
    def linspace(start: _Instant, stop: _Instant, n: int) -> Instants: ...
    @staticmethod
    def arange(start: _Instant, stop: _Instant, step: numpy.timedelta64) -> Instants: ...
    @staticmethod
    def now() -> Instants: ...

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
        self, scale: _Scale
    ) -> tuple[NDArray[numpy.float64], NDArray[numpy.float64]]: ...
    def matrix(
        self,
        from_frame: _Frame,
        to_frame: _Frame,
        *,
        pole_offsets: bool = True,
        interpolate: bool = True,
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
    ) -> tuple[NDArray[numpy.float64], NDArray[numpy.float64]]: ...
    def to_datetime64(self) -> NDArray[numpy.datetime64]: ...
    def isoformat(self) -> NDArray[numpy.str_]: ...
    def to_epochra(self) -> epochra.DateTimeArray: ...

    # Exact comparisons, one bool per instant.
    def __eq__(self, other: object) -> Any: ...
    def __ne__(self, other: object) -> Any: ...
    def __lt__(self, other: Instants | epochra.DateTime) -> NDArray[numpy.bool_]: ...
    def __le__(self, other: Instants | epochra.DateTime) -> NDArray[numpy.bool_]: ...
    def __gt__(self, other: Instants | epochra.DateTime) -> NDArray[numpy.bool_]: ...
    def __ge__(self, other: Instants | epochra.DateTime) -> NDArray[numpy.bool_]: ...
    __hash__: None  # type: ignore[assignment]

    def __copy__(self) -> Instants: ...
    def __deepcopy__(self, memo: object) -> Instants: ...
    def __reduce__(self) -> tuple[Any, ...]: ...
