"""Every instance the module works on was built by its constructor, once.

`Class.__new__(Class)` makes an object whose constructor never ran.  Without
a check its value would be memory that was allocated but never written: the
fields of a DateTime, or the length and data pointer of a DateTimeArray
(indexing it read wherever that pointer led).  Every use of such an object
raises TypeError saying to call the constructor, and a second __init__ on a
built instance raises TypeError and leaves it as it was."""

import pytest

import epochra
from epochra import DateTime, DateTimeArray, TimeDelta, arange, linspace

CALL_THE_CONSTRUCTOR = r"without running its constructor: call the constructor, epochra\.{}\(\.\.\.\)"
ALREADY_BUILT = r"already constructed; its value is unchanged"
FIELDS = ("year", "month", "day", "hour", "minute", "second", "nanosecond")
FLOATS = ("px", "py", "gmst", "gast", "jd_utc", "jd_ut1", "jd_tai", "jd_tt",
          "mjd_utc", "mjd_ut1", "mjd_tai", "mjd_tt")
FRAMES = ("gtod_to_itrf", "teme_to_gtod", "tod_to_teme", "mod_to_tod", "j2000_to_mod",
          "itrf_to_j2000")
COUNTS = ("years", "months", "days", "hours", "minutes", "seconds", "nanoseconds")
COLUMNS = ("jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "mjd_ut1", "mjd_tai", "mjd_tt",
           "gast", "gmst", "py", "px", "tai_minus_utc", "ut1_minus_utc")
START = DateTime(2020, 1, 1)
END = DateTime(2020, 1, 2)
HOUR = epochra.hours(1)


def unconstructed(cls):
    return cls.__new__(cls)


def _date_time_uses():
    uses = {}
    for name in FIELDS + FLOATS:
        uses[f"get {name}"] = lambda u, name=name: getattr(u, name)
        value = 1 if name in FIELDS else 1.0
        uses[f"set {name}"] = lambda u, name=name, value=value: setattr(u, name, value)
    for name in FRAMES:
        uses[name] = lambda u, name=name: getattr(u, name)()
    uses.update({
        "repr": repr, "str": str,
        "self - DateTime": lambda u: u - START, "DateTime - it": lambda u: START - u,
        "self + TimeDelta": lambda u: u + HOUR, "self - TimeDelta": lambda u: u - HOUR,
        "linspace start": lambda u: linspace(u, END, 3),
        "linspace end": lambda u: linspace(START, u, 3),
        "arange start": lambda u: arange(u, END, HOUR),
        "arange end": lambda u: arange(START, u, HOUR),
        "array of it": lambda u: DateTimeArray([u]),
        "array, last element": lambda u: DateTimeArray([START, END, u]),
        "array from a tuple": lambda u: DateTimeArray((START, u)),
    })
    return uses


def _time_delta_uses():
    uses = {}
    for name in COUNTS:
        uses[f"get {name}"] = lambda u, name=name: getattr(u, name)
        uses[f"set {name}"] = lambda u, name=name: setattr(u, name, 1)
    uses.update({
        "total_seconds": lambda u: u.total_seconds(), "repr": repr, "str": str,
        "DateTime + it": lambda u: START + u, "DateTime - it": lambda u: START - u,
        "arange step": lambda u: arange(START, END, u),
    })
    return uses


def _date_time_array_uses():
    uses = {name: lambda u, name=name: getattr(u, name)() for name in COLUMNS + FRAMES}
    uses.update({
        "len": len, "index 0": lambda u: u[0], "index -1": lambda u: u[-1],
        "index far": lambda u: u[1_000_000], "iterate": list, "truth": bool,
        "copy into an array": lambda u: DateTimeArray(u),
    })
    return uses


USES = {DateTime: _date_time_uses(), TimeDelta: _time_delta_uses(),
        DateTimeArray: _date_time_array_uses()}
CASES = [pytest.param(cls, use, id=f"{cls.__name__}: {name}")
         for cls, uses in USES.items() for name, use in uses.items()]


@pytest.mark.parametrize("cls, use", CASES)
def test_every_use_of_an_unconstructed_instance_raises_type_error(cls, use):
    with pytest.raises(TypeError, match=CALL_THE_CONSTRUCTOR.format(cls.__name__)):
        use(unconstructed(cls))


@pytest.mark.parametrize("cls", USES)
def test_every_registered_member_is_covered(cls):
    # Each method, property and operator of the class is among the uses above.
    used = " ".join(USES[cls])
    members = [k for k in vars(cls) if not k.startswith("_") or k in ("__getitem__", "__len__")]
    assert members
    spelled = {"__getitem__": "index", "__len__": "len"}
    for member in members:
        assert spelled.get(member, member) in used, member


@pytest.mark.parametrize("cls", USES)
def test_a_subclass_instance_without_its_constructor_is_refused_too(cls):
    sub = type("Sub", (cls,), {})
    with pytest.raises(TypeError, match=CALL_THE_CONSTRUCTOR.format(cls.__name__)):
        repr(sub.__new__(sub)) if cls is not DateTimeArray else len(sub.__new__(sub))


CONSTRUCTIONS = [
    pytest.param(DateTime, (2021, 2, 3, 4, 5, 6, 7), id="DateTime"),
    pytest.param(TimeDelta, (1, 2, 3, 4, 5, 6, 7), id="TimeDelta"),
    pytest.param(DateTimeArray, ([START, END],), id="DateTimeArray"),
]


def same_value(a, b):
    if isinstance(a, DateTimeArray):
        return [repr(x) for x in a] == [repr(x) for x in b] and a.jd_tt() == b.jd_tt()
    if isinstance(a, DateTime):
        return repr(a) == repr(b) and all(getattr(a, n) == getattr(b, n) for n in FLOATS)
    return repr(a) == repr(b)


@pytest.mark.parametrize("cls, args", CONSTRUCTIONS)
def test_running_the_constructor_on_an_unconstructed_instance_builds_it(cls, args):
    u = unconstructed(cls)
    with pytest.raises(TypeError):
        repr(u) if cls is not DateTimeArray else len(u)
    u.__init__(*args)
    assert same_value(u, cls(*args))


@pytest.mark.parametrize("cls, args", CONSTRUCTIONS)
def test_a_failed_constructor_leaves_the_instance_unconstructed(cls, args):
    u = unconstructed(cls)
    with pytest.raises(TypeError):
        u.__init__(*args, "one argument too many", "and another")
    with pytest.raises(TypeError, match=CALL_THE_CONSTRUCTOR.format(cls.__name__)):
        repr(u) if cls is not DateTimeArray else len(u)


def test_a_constructor_that_overflows_leaves_the_instance_unconstructed():
    u = unconstructed(DateTime)
    with pytest.raises(OverflowError):
        u.__init__(2020, 1, 2**31 - 1, 24)
    with pytest.raises(TypeError, match=CALL_THE_CONSTRUCTOR.format("DateTime")):
        u.jd_utc


@pytest.mark.parametrize("cls, args", CONSTRUCTIONS)
def test_a_second_init_raises_type_error_and_changes_nothing(cls, args):
    built = cls(*args)
    before = cls(*args)
    other = {DateTime: (1999, 1, 1), TimeDelta: (9,), DateTimeArray: ([START],)}[cls]
    with pytest.raises(TypeError, match=fr"epochra\.{cls.__name__}\.__init__\(\) .*{ALREADY_BUILT}"):
        built.__init__(*other)
    for again in (args, ()):  # TimeDelta() alone would be a valid construction
        with pytest.raises(TypeError, match=ALREADY_BUILT):
            built.__init__(*again)
    assert same_value(built, before)


def test_a_python_subclass_may_call_the_constructor_from_its_own_init():
    class Noon(DateTime):
        def __init__(self, year, month, day):
            super().__init__(year, month, day, 12)

    noon = Noon(2000, 1, 1)
    assert noon.jd_utc == 2451545.0
    with pytest.raises(TypeError, match=ALREADY_BUILT):
        noon.__init__(2001, 1, 1)
