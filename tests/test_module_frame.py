"""The module's Python face: names in registration order, signatures, conversions."""

import subprocess
import sys
import textwrap
from decimal import Decimal
from fractions import Fraction

import numpy as np
import pytest

import epochra

MODULE_NAMES = ["linspace", "arange", "jd_to_datetime", "now", "years", "months", "days", "hours",
                "minutes", "seconds", "nanoseconds", "DateTime", "TimeDelta", "DateTimeArray"]
CLASS_MEMBERS = {
    "DateTime": ["__init__", "year", "month", "day", "hour", "minute", "second", "nanosecond",
                 "px", "py", "gmst", "gast", "__repr__", "__str__", "__sub__", "__add__",
                 "jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "mjd_ut1", "mjd_tai", "mjd_tt",
                 "gtod_to_itrf", "teme_to_gtod", "tod_to_teme", "mod_to_tod", "j2000_to_mod",
                 "itrf_to_j2000"],
    "TimeDelta": ["__init__", "years", "months", "days", "hours", "minutes", "seconds",
                  "nanoseconds", "total_seconds", "__repr__", "__str__"],
    "DateTimeArray": ["__init__", "__getitem__", "__len__", "jd_utc", "jd_ut1", "jd_tai", "jd_tt",
                      "mjd_utc", "mjd_ut1", "mjd_tai", "mjd_tt", "gast", "gmst", "py", "px",
                      "tai_minus_utc", "ut1_minus_utc", "itrf_to_j2000", "gtod_to_itrf",
                      "teme_to_gtod", "tod_to_teme", "mod_to_tod", "j2000_to_mod"],
}
# Attributes every pybind11 class carries besides the registered members.
CLASS_HOUSEKEEPING = {"__doc__", "__module__", "_pybind11_conduit_v1_"}


def test_module_attributes_are_the_registered_names_in_order():
    assert [k for k in vars(epochra) if not k.startswith("__")] == MODULE_NAMES
    assert epochra.__doc__ is None


@pytest.mark.parametrize("name", CLASS_MEMBERS)
def test_class_members_in_registration_order(name):
    cls = getattr(epochra, name)
    assert [k for k in vars(cls) if k not in CLASS_HOUSEKEEPING] == CLASS_MEMBERS[name]
    assert cls.__module__ == "epochra" and cls.__doc__ is None


LINSPACE_DOC = """
        Generate n evenly spaced DateTime objects between two specified DateTime points

        :param dt1: The first DateTime
        :param dt2: The second DateTime
        :param n: The number of DateTime objects to generate
        :return: A vector of DateTime objects
        """
ARANGE_DOC = """
        Generate DateTime objects between two specified DateTime points with a specified step size.

        :param dt1: The first DateTime
        :param dt2: The second DateTime
        :param step: The step size
        :return: A vector of DateTime objects
        """


@pytest.mark.parametrize("function, signature, doc", [
    (epochra.linspace,
     "linspace(arg0: epochra.DateTime, arg1: epochra.DateTime, arg2: int) -> epochra.DateTimeArray",
     LINSPACE_DOC),
    (epochra.arange,
     "arange(arg0: epochra.DateTime, arg1: epochra.DateTime, arg2: epochra.TimeDelta)"
     " -> epochra.DateTimeArray", ARANGE_DOC),
    (epochra.jd_to_datetime, "jd_to_datetime(arg0: float) -> epochra.DateTime",
     "Convert a Julian Date to a DateTime object."),
    (epochra.now, "now() -> epochra.DateTime", "Get the current DateTime."),
    (epochra.years, "years(arg0: int) -> epochra.TimeDelta", ""),
])
def test_module_function_signatures_and_docstrings(function, signature, doc):
    assert function.__doc__ == signature + "\n" + ("\n" + doc + "\n" if doc else "")


@pytest.mark.parametrize("member, signature", [
    (epochra.DateTime.gtod_to_itrf,
     "(self: epochra.DateTime) -> numpy.ndarray[numpy.float64[3, 3]]"),
    (epochra.DateTime.__repr__, "(self: epochra.DateTime) -> str"),
    (epochra.DateTime.__add__, "(self: epochra.DateTime, arg0: epochra.TimeDelta) -> epochra.DateTime"),
    (epochra.TimeDelta.total_seconds, "(self: epochra.TimeDelta) -> float"),
    (epochra.TimeDelta.__init__,
     "(self: epochra.TimeDelta, years: int = 0, months: int = 0, days: int = 0, hours: int = 0, "
     "minutes: int = 0, seconds: int = 0, nanoseconds: int = 0) -> None"),
    (epochra.DateTimeArray.__init__,
     "(self: epochra.DateTimeArray, arg0: list[epochra.DateTime]) -> None"),
    (epochra.DateTimeArray.__getitem__,
     "(self: epochra.DateTimeArray, arg0: int) -> epochra.DateTime"),
    (epochra.DateTimeArray.__len__, "(self: epochra.DateTimeArray) -> int"),
    (epochra.DateTimeArray.gmst, "(self: epochra.DateTimeArray) -> list[float]"),
    (epochra.DateTimeArray.mod_to_tod,
     "(self: epochra.DateTimeArray) -> list[numpy.ndarray[numpy.float64[3, 3]]]"),
])
def test_member_signatures(member, signature):
    assert member.__doc__.splitlines()[0] == member.__name__ + signature


def test_sub_tries_its_overloads_in_registration_order():
    lines = [line for line in epochra.DateTime.__sub__.__doc__.splitlines() if line[:2] in ("1.", "2.")]
    assert lines == [
        "1. __sub__(self: epochra.DateTime, arg0: epochra.DateTime) -> epochra.TimeDelta",
        "2. __sub__(self: epochra.DateTime, arg0: epochra.TimeDelta) -> epochra.DateTime",
    ]


def test_nothing_pickles_or_compares_by_value():
    import pickle
    d = epochra.DateTime(2020, 1, 1)
    with pytest.raises(TypeError):
        pickle.dumps(d)
    assert d != epochra.DateTime(2020, 1, 1)


def test_the_module_imports_without_numpy():
    # Only the matrix results need NumPy; everything else works without it.
    script = textwrap.dedent("""
        import sys
        class NoNumpy:
            def find_spec(self, name, path=None, target=None):
                if name == "numpy" or name.startswith("numpy."):
                    raise ImportError("numpy is blocked")
        sys.meta_path.insert(0, NoNumpy())
        import epochra
        d = epochra.DateTime(2020, 1, 1)
        print(d, epochra.DateTimeArray([d]).gmst() == [d.gmst])
        try:
            d.mod_to_tod()
        except ImportError as error:
            print("ImportError", error)
    """)
    out = subprocess.run([sys.executable, "-c", script], check=True, capture_output=True,
                         text=True).stdout.splitlines()
    assert out[0] == "2020-1-1 0:0:0.0 True"
    assert out[1].startswith("ImportError")


NON_INTEGERS = [np.float32(1.0), np.float64(1.0), 1.0, Fraction(3, 2), Decimal("1"), "1", None]
INTEGER_SLOTS = {
    "DateTime()": lambda v: epochra.DateTime(2020, 1, 1, v),
    "DateTime(keyword)": lambda v: epochra.DateTime(2020, 1, day=v),
    "DateTime.minute =": lambda v: setattr(epochra.DateTime(2020, 1, 1), "minute", v),
    "TimeDelta()": lambda v: epochra.TimeDelta(seconds=v),
    "TimeDelta.days =": lambda v: setattr(epochra.TimeDelta(), "days", v),
    "hours()": lambda v: epochra.hours(v),
    "linspace()": lambda v: epochra.linspace(epochra.DateTime(2020, 1, 1),
                                             epochra.DateTime(2020, 1, 2), v),
    "DateTimeArray[]": lambda v: epochra.DateTimeArray([epochra.DateTime(2020, 1, 1)])[v],
}


@pytest.mark.parametrize("slot", INTEGER_SLOTS)
def test_integer_slots_take_integers_only(slot):
    # A number that is not an integer is refused, never truncated: pybind11's
    # usual conversion would turn numpy.float32(1.5) or Fraction(3, 2) into 1.
    for value in NON_INTEGERS + [np.float32(1.5), Fraction(3, 2), Decimal("1.5")]:
        with pytest.raises(TypeError):
            INTEGER_SLOTS[slot](value)
    # Integers of other types say so through __index__ and are taken.
    for value in (False, np.int64(0), np.int32(0), np.uint8(0)):
        INTEGER_SLOTS[slot](value)
