"""Making Instants: exact conversions from Julian Dates and datetime64 values,
exact sequences, epochra values, and a table of bad inputs with the exception
and message each gives."""

import datetime
import re
from fractions import Fraction

import numpy as np
import pytest

import epochra
import epochra_numpy as en
from epochra_numpy import Instants

NS_PER_DAY = 86_400 * 10**9


def nearest_ns_since_1970(jd1, jd2):
    """The nearest nanosecond to jd1 + jd2 (a half rounds up), by exact fractions."""
    days = Fraction(jd1) + Fraction(jd2) - Fraction(2440587.5)
    scaled = days * NS_PER_DAY
    return int((scaled + Fraction(1, 2)).__floor__())


FIELDS = ("year", "month", "day", "hour", "minute", "second", "nanosecond")
EPOCH = datetime.date(1970, 1, 1).toordinal()


def ns_since_1970(year, month, day, hour, minute, second, nanosecond):
    days = datetime.date(year, month, day).toordinal() - EPOCH
    return days * NS_PER_DAY + ((hour * 60 + minute) * 60 + second) * 10**9 + nanosecond


JD_CASES = [
    (2451545.0, 0.0),
    (2451544.5, 0.5),
    (2400000.5, 60000.123456789),
    (2460000.5, 1 / 3),
    (2460000.5, -1 / 3),
    (2460000.0, 0.1),
    (2457754.5, -1e-10),
    (2457754.5, 5.787037037037037e-15),  # about half a nanosecond
    (0.0, 2451545.0000000001),
    (2451545.123456789, 1e-17),
    (1721425.5, 0.0),  # 0001-01-01
    (2451545.0, 2**-17),  # exactly 659 179 687.5 ns: the half rounds up
    (2451545.0, 1e-46),  # parts far below a nanosecond, of either sign
    (2451545.0, -1e-46),
    (2451545.0, -5e-324),
    (2**-200, 2451545.25),
    (-2**-1074, 2451545.75),
]
# Every power of two a part can be, of either sign, beside a whole day.
POWERS = [sign * 2.0**k for k in range(-1074, 19) for sign in (1, -1)]


def test_from_jd_is_the_nearest_nanosecond_of_the_exact_sum():
    rng = np.random.default_rng(3)
    jd1 = np.concatenate([[c[0] for c in JD_CASES], 2448000.5 + rng.integers(0, 20000, 2000),
                          np.full(len(POWERS), 2451545.0)])
    jd2 = np.concatenate([[c[1] for c in JD_CASES], rng.uniform(-2, 2, 2000), POWERS])
    t = Instants.from_jd(jd1, jd2)
    got = [ns_since_1970(*f) for f in zip(*(getattr(t, name).tolist() for name in FIELDS))]
    expected = [nearest_ns_since_1970(a, b) for a, b in zip(jd1.tolist(), jd2.tolist())]
    assert got == expected


def test_datetime64_nanoseconds_come_back_unchanged():
    rng = np.random.default_rng(4)
    low, high = np.datetime64("1678-01-01", "ns").astype(np.int64), np.iinfo(np.int64).max
    values = np.concatenate([rng.integers(low, high, 100_000, dtype=np.int64),
                             [low, high, 0, -1, 1]]).view("datetime64[ns]")
    t = Instants.from_datetime64(values)
    assert np.array_equal(t.to_datetime64(), values)
    # The calendar fields are numpy's own.
    assert t.isoformat()[:3].tolist() == [str(v) for v in values[:3]]


@pytest.mark.parametrize("unit", ["Y", "M", "W", "D", "h", "m", "s", "ms", "us", "ns", "3h", "ps"])
def test_every_unit_is_read_exactly(unit):
    if unit == "ps":
        # datetime64[ps] spans only about 106 days either side of 1970.
        values = np.array(["1969-10-01T23:59:59.999999999999", "1969-12-31T23:59:59.999999999999",
                           "1970-01-01T00:00:00.000000000001", "1970-04-11T12:00:00.000000001500"],
                          dtype="datetime64[ps]")
    else:
        values = np.array(["1999-12-31T23:59:59.999999999", "2016-12-31T23:59:59", "2000-02-29",
                           "2262-04-11"], dtype="datetime64[ns]").astype(f"datetime64[{unit}]")
    t = Instants.from_datetime64(values)
    expected = values.astype("datetime64[ns]")
    assert np.array_equal(t.to_datetime64(), expected)


def numpy_text(day, time="T00:00:00.000000000"):
    """The date numpy gives day (days from 1970), with a time of day."""
    return str(np.datetime64(day, "D")) + time


def big_endian(value, dtype):
    return np.array(value, dtype).astype(np.dtype(dtype).newbyteorder(">"))


A, B = np.datetime64("2020-01-01T00", "h"), np.datetime64("2020-01-02T00", "h")

# Instants that datetime64[ns] cannot hold, or given in unusual forms, with
# their text as numpy writes the same dates.
EXACT = [
    # 10^10 days is the largest part accepted: JD 10^10 is noon of its day.
    (lambda: Instants.from_jd(1e10), [numpy_text(10**10 - 2440588, "T12:00:00.000000000")]),
    # Noon before 1858 and before 1712, where the days count back from MJD 0,
    # in 64 and in 128 bits; and year 0.
    (lambda: Instants.from_datetime64(np.array(["1800-01-01T12:00", "1600-01-01T12:00",
                                                "0000-06-01"], "datetime64[m]")),
     ["1800-01-01T12:00:00.000000000", "1600-01-01T12:00:00.000000000",
      "0000-06-01T00:00:00.000000000"]),
    # Either byte order, in every constructor that reads datetime64 values.
    (lambda: Instants.from_datetime64(big_endian(["1914-01-01T00:00:00.000001"], "M8[ns]")),
     ["1914-01-01T00:00:00.000001000"]),
    (lambda: Instants.arange(big_endian(A, "M8[h]")[()], B, big_endian(6, "m8[h]")[()]),
     [f"2020-01-01T{h:02d}:00:00.000000000" for h in (0, 6, 12, 18)]),
    (lambda: Instants.linspace(A, big_endian(B, "M8[h]")[()], 3),
     ["2020-01-01T00:00:00.000000000", "2020-01-01T12:00:00.000000000",
      "2020-01-02T00:00:00.000000000"]),
    # A step longer than the span, of a unit near 2^31 weeks: start alone.
    (lambda: Instants.arange(A, B, np.timedelta64(1, "2147483647W")),
     ["2020-01-01T00:00:00.000000000"]),
    (lambda: Instants.arange(A, B, np.timedelta64(2**62, "2147483647W")),
     ["2020-01-01T00:00:00.000000000"]),
    # The widest span there is, in a few steps.
    (lambda: Instants.linspace(epochra.DateTime(0, 1, 1), epochra.DateTime(2**31 - 1, 1, 1), 3),
     ["0000-01-01T00:00:00.000000000", "1073741823-07-03T00:00:00.000000000",
      "2147483647-01-01T00:00:00.000000000"]),
    # Years and months far out, which numpy itself turns into days.
    (lambda: Instants.from_datetime64(np.array([2**31 - 1 - 1970, -1970], "datetime64[Y]")),
     ["2147483647-01-01T00:00:00.000000000", "0000-01-01T00:00:00.000000000"]),
    # Fields broadcast across two axes, and strided.
    (lambda: Instants(np.array([[2020, 2021]]), np.array([[1], [2]]), 1),
     ["2020-01-01T00:00:00.000000000", "2021-01-01T00:00:00.000000000",
      "2020-02-01T00:00:00.000000000", "2021-02-01T00:00:00.000000000"]),
    (lambda: Instants(np.arange(2000, 2010, dtype=">i8")[::4], np.int16(2), np.uint8(3)),
     ["2000-02-03T00:00:00.000000000", "2004-02-03T00:00:00.000000000",
      "2008-02-03T00:00:00.000000000"]),
]


def fields_of_text(text):
    """The seven calendar fields written in "YYYY-MM-DDThh:mm:ss.nnnnnnnnn"."""
    return [int(x) for x in re.fullmatch(r"(\d+)-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)\.(\d{9})",
                                          text).groups()]


@pytest.mark.parametrize("make, expected", EXACT)
def test_exact_instants_of_every_form(make, expected):
    t = make()
    assert t.isoformat().tolist() == expected
    # Stored normalised: the fields are those of the text, not another
    # spelling of the same instant (day 2, hour -12).
    assert np.stack([getattr(t, f) for f in FIELDS], axis=1).tolist() == [
        fields_of_text(e) for e in expected]


def test_far_dates_in_coarse_units():
    values = np.array(["0001-01-01", "9999-12-31", "-0001-01-01"], dtype="datetime64[D]")
    t = Instants.from_datetime64(values[:2])
    assert t.isoformat().tolist() == ["0001-01-01T00:00:00.000000000",
                                      "9999-12-31T00:00:00.000000000"]
    with pytest.raises(ValueError, match=r"values\[2\]: the year lies outside"):
        Instants.from_datetime64(values)


def test_calendar_fields_broadcast_and_normalise_as_datetime():
    t = Instants(2020, [1, 2], 31, 24, nanosecond=[1_500_000_000, 0])
    assert len(t) == 2
    d = epochra.DateTime(2020, 1, 31, 24, 0, 0, 1_500_000_000)
    assert [t.day[0], t.hour[0], t.second[0], t.nanosecond[0]] == [d.day, d.hour, d.second,
                                                                   d.nanosecond]
    assert Instants(np.uint8(5), np.int64(1), 1).year.tolist() == [5]
    assert len(Instants([], [], [])) == 0


START, STOP = epochra.DateTime(2020, 1, 1), epochra.DateTime(2020, 1, 2)

SEQUENCES = [
    (lambda: Instants.linspace(START, STOP, 5), ["2020-01-01T00", "2020-01-01T06",
                                                 "2020-01-01T12", "2020-01-01T18",
                                                 "2020-01-02T00"]),
    (lambda: Instants.linspace(START, STOP, 1), ["2020-01-01T00"]),
    (lambda: Instants.linspace(START, STOP, 0), []),
    (lambda: Instants.arange(START, STOP, np.timedelta64(6, "h")),
     ["2020-01-01T00", "2020-01-01T06", "2020-01-01T12", "2020-01-01T18"]),
    (lambda: Instants.arange(np.datetime64("2020-01-01T00"), np.datetime64("2020-01-01T13"),
                             np.timedelta64(6, "h")),
     ["2020-01-01T00", "2020-01-01T06", "2020-01-01T12"]),
    (lambda: Instants.arange(STOP, START, np.timedelta64(-12, "h")),
     ["2020-01-02T00", "2020-01-01T12"]),
    (lambda: Instants.arange(START, STOP, np.timedelta64(-1, "h")), []),
]


@pytest.mark.parametrize("make, expected", SEQUENCES)
def test_sequences(make, expected):
    assert [s[:13] for s in make().isoformat().tolist()] == expected


def test_sequences_are_exact_in_nanoseconds():
    a, b = np.datetime64("2020-01-01T00:00:00", "ns"), np.datetime64("2020-01-01T00:00:01", "ns")
    t = Instants.linspace(a, b, 4)  # steps of 333 333 333.33 ns, each rounded
    assert t.nanosecond.tolist() == [0, 333_333_333, 666_666_667, 0]
    step = np.timedelta64(7, "ns")
    stop = a + np.timedelta64(10**6, "ns")
    assert np.array_equal(Instants.arange(a, stop, step).to_datetime64(), np.arange(a, stop, step))


def test_from_epochra_reads_every_kind_of_value():
    d = epochra.DateTime(2016, 12, 31, 23, 59, 59, 999_999_999)
    array = epochra.linspace(d, epochra.DateTime(2017, 1, 2), 7)
    for value in (array, list(array), tuple(array)):
        assert Instants.from_epochra(value).isoformat().tolist() == [repr(x)[:0] or x_iso(x)
                                                                     for x in array]
    assert Instants.from_epochra(d).to_epochra()[0].jd_tt == d.jd_tt


def x_iso(d):
    return (f"{d.year:04d}-{d.month:02d}-{d.day:02d}T{d.hour:02d}:{d.minute:02d}:"
            f"{d.second:02d}.{d.nanosecond:09d}")


def test_now_is_now():
    before = np.datetime64(datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None), "ns")
    t = Instants.now()
    after = np.datetime64(datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None), "ns")
    assert before - np.timedelta64(1, "ms") <= t.to_datetime64()[0] <= after + np.timedelta64(1, "ms")


BAD = [
    (lambda: Instants(2020, 1.0, 1), TypeError, "month: expected integers, got floats (float64)"),
    (lambda: Instants(2020, 1, [1, 2.5]), TypeError, "day: expected integers, got floats"),
    (lambda: Instants(2020, "1", 1), TypeError, "month: expected integers, got values of dtype <U1"),
    (lambda: Instants(2020, 1, None), TypeError, "day: expected integers, got values of dtype object"),
    (lambda: Instants(2020, [1, 2], [1, 2, 3]), ValueError,
     "year, month, day, hour, minute, second, nanosecond: the shapes (), (2,), (3,), (), (), (), () "
     "do not broadcast together"),
    (lambda: Instants([2020, 2021, 2**31], 1, 1), OverflowError,
     "year[2]: 2147483648 does not fit a signed 32-bit integer"),
    (lambda: Instants(2020, 1, 1, 0, 0, [0, 0, 0, 2**31 - 1], 10**9), OverflowError,
     "second[3]: the carry from the field below takes it past the signed 32-bit range"),
    (lambda: Instants(2020, 1, 1, 0, 0, 0, np.array([1, 2**63], dtype=np.uint64)), OverflowError,
     "nanosecond[1]: 9223372036854775808 does not fit a signed 32-bit integer"),
    (lambda: Instants.from_jd([2451545.0, np.nan]), ValueError,
     "jd1[1]: not a finite Julian Date"),
    (lambda: Instants.from_jd(2451545.0, [0.0, 0.0, np.inf]), ValueError,
     "jd2[2]: not a finite Julian Date"),
    (lambda: Instants.from_jd(["a"]), TypeError, "jd1: expected numbers, got values of dtype <U1"),
    (lambda: Instants.from_datetime64(np.array(["2020-01-01", "NaT"], dtype="datetime64[s]")),
     ValueError, "values[1]: NaT is not an instant"),
    (lambda: Instants.from_datetime64([1, 2]), TypeError,
     "values: expected numpy.datetime64 values, got values of dtype int64"),
    (lambda: Instants.linspace(START, STOP, -1), ValueError, "n: must not be negative, got -1"),
    (lambda: Instants.linspace(epochra.DateTime(0, 1, 1), epochra.DateTime(2**31 - 1, 1, 1),
                               2**40 - 1), ValueError, "n: too many instants over so long a span"),
    (lambda: Instants.linspace(START, epochra.DateTime(-1, 1, 1), 3), ValueError,
     "stop: the year lies outside 0 .. 2147483647"),
    (lambda: Instants.arange(epochra.DateTime(-1, 1, 1), START, np.timedelta64(1, "D")),
     ValueError, "start: the year lies outside 0 .. 2147483647"),
    (lambda: Instants.arange(START, STOP, np.timedelta64("NaT")), ValueError,
     "step: NaT is not a step"),
    (lambda: Instants.arange(START, STOP, np.timedelta64(100)), ValueError,
     "step: the unit 'generic' has no fixed length"),
    # Counts whose days do not fit 64 bits, or whose years numpy would wrap.
    (lambda: Instants.from_datetime64(np.array([0, 2**62], "datetime64[W]")), ValueError,
     "values[1]: the year lies outside 0 .. 2147483647"),
    (lambda: Instants.from_datetime64(np.array([2**55], "datetime64[1000W]")), ValueError,
     "values[0]: the year lies outside"),
    (lambda: Instants.from_datetime64(np.array([2**63 - 1], "datetime64[D]")), ValueError,
     "values[0]: the year lies outside"),
    (lambda: Instants.from_datetime64(np.array([-2**63 + 1], "datetime64[D]")), ValueError,
     "values[0]: the year lies outside"),
    (lambda: Instants.from_datetime64(np.array([0, 25252734927766554], "datetime64[Y]")),
     ValueError, "values[1]: the year lies outside"),
    (lambda: Instants.linspace(np.datetime64(2**62, "W"), STOP, 3), ValueError,
     "start: the year lies outside"),
    (lambda: Instants([2020, 2**70], 1, 1), OverflowError,
     "year[1]: 1180591620717411303424 does not fit a signed 32-bit integer"),
    (lambda: Instants(2020, 1, 1)[2**63], IndexError,
     "index 9223372036854775808 is out of range for 1 instants"),
    (lambda: Instants(2020, 1, 1)[-2**70], IndexError,
     "index -1180591620717411303424 is out of range for 1 instants"),
    (lambda: Instants(2020, 1, 1).matrix("itrf\x00junk", "j2000"), ValueError,
     "from_frame: 'itrf\\x00junk' is not one of"),
    (lambda: Instants(2020, 1, 1) < np.array([1]), TypeError,
     "'<' not supported between instances of 'epochra_numpy.Instants' and 'numpy.ndarray'"),
    (lambda: Instants(2020, 1, 1) == np.array([[1], [2]], "datetime64[D]"), ValueError,
     "other: datetime64 values of 2 axes"),
    (lambda: Instants(2020, 1, 1) == np.datetime64("NaT"), ValueError,
     "other[0]: NaT is not an instant"),
    # Masked arrays: the mask would be dropped.
    (lambda: Instants(np.ma.array([2020, 2021], mask=[0, 1]), 1, 1), TypeError,
     "year: a masked array, whose mask would be ignored"),
    (lambda: Instants.from_jd(2451545.0, np.ma.array([0.0], mask=[1])), TypeError,
     "jd2: a masked array"),
    (lambda: Instants.from_datetime64(np.ma.array(np.array(["2020"], "M8[D]"))), TypeError,
     "values: a masked array"),
    (lambda: Instants(2020, 1, 1) == np.ma.array(np.array(["2020"], "M8[D]")), TypeError,
     "other: a masked array"),
    (lambda: Instants(2020, 1, 1).transform("j2000", "itrf", np.ma.array([1.0, 2.0, 3.0])),
     TypeError, "r: a masked array"),
    # The int64 minimum is NaT to numpy, never an instant.
    (lambda: Instants(1677, 9, 21, 0, 12, 43, 145224192).to_datetime64(), OverflowError,
     "instants[0]: outside the range of datetime64[ns]"),
    # Broadcast views can be far larger than their memory.
    (lambda: Instants(np.broadcast_to(np.int32(2020), (2**40, 1)),
                      np.broadcast_to(np.int32(1), (1, 2**40)), 1), MemoryError,
     "year, month, day, hour, minute, second, nanosecond: the broadcast shape holds too many"),
    (lambda: Instants.linspace(START, 2020, 3), TypeError,
     "stop: expected an epochra.DateTime or a numpy.datetime64, got int"),
    (lambda: Instants.linspace(np.datetime64("NaT", "ns"), STOP, 3), ValueError,
     "start: NaT is not an instant"),
    (lambda: Instants.arange(START, STOP, np.timedelta64(0, "s")), ValueError,
     "step: must not be zero"),
    (lambda: Instants.arange(START, STOP, np.timedelta64(1, "M")), ValueError,
     "step: the unit 'M' has no fixed length"),
    (lambda: Instants.arange(START, STOP, np.timedelta64(1, "ps")), ValueError,
     "step: not a whole number of nanoseconds"),
    (lambda: Instants.arange(START, STOP, 3600), TypeError,
     "step: expected a numpy.timedelta64, got int"),
    (lambda: Instants.from_epochra([epochra.DateTime(2020, 1, 1), 5]), TypeError,
     "value[1]: expected an epochra.DateTime, got int"),
    (lambda: Instants.from_epochra("2020"), TypeError,
     "value: expected an epochra.DateTime, an epochra.DateTimeArray or a sequence"),
    (lambda: Instants(2020, 1, 1)[1], IndexError, "index 1 is out of range for 1 instants"),
    (lambda: Instants(2020, 1, 1).matrix("itrf", "icrf"), ValueError,
     "to_frame: 'icrf' is not one of 'j2000', 'mod', 'tod', 'teme', 'gtod', 'itrf', 'tirs', "
     "'cirs', 'gcrs', 'eme2000'"),
    (lambda: Instants(2020, 1, 1).two_part_jd("ut2"), ValueError,
     "scale: 'ut2' is not one of 'utc', 'tai', 'tt', 'ut1', 'gps', "),
    (lambda: Instants(2263, 1, 1).to_datetime64(), OverflowError,
     "instants[0]: outside the range of datetime64[ns]"),
    (lambda: Instants([2020, 2021], 1, 1) == Instants([2020, 2021, 2022], 1, 1), ValueError,
     "other: 3 instants do not compare with 2"),
]


@pytest.mark.parametrize("call, error, message", BAD, ids=[b[2][:40] for b in BAD])
def test_bad_inputs(call, error, message):
    with pytest.raises(error) as raised:
        call()
    assert str(raised.value).startswith(message), str(raised.value)



# UTC days count 86400 s here; ERFA (and astropy, which uses it) gives a day
# that ends with a leap second 86401 s, so through that day their UTC Julian
# Dates run behind ours by the time of day over 86401 s: half a second at
# noon, almost a second at the day's end (what README.md and accuracy.md say).
@pytest.mark.parametrize("time_of_day", ["00:00:00", "12:00:00", "23:59:59.999"])
def test_utc_julian_dates_on_a_leap_second_day_differ_from_erfas_86401_s_day(time_of_day):
    erfa = pytest.importorskip("erfa")
    t = Instants.from_datetime64(np.array([f"2016-12-31T{time_of_day}"], dtype="datetime64[ns]"))
    h, m, s = time_of_day.split(":")
    since_midnight = int(h) * 3600 + int(m) * 60 + Fraction(s)
    day_start = Fraction(2457753.5)

    def seconds_into_the_day(jd1, jd2):
        return (Fraction(float(jd1)) + Fraction(float(jd2)) - day_start) * 86400

    ours = seconds_into_the_day(*(part[0] for part in t.two_part_jd("utc")))
    erfas = seconds_into_the_day(*erfa.dtf2d("UTC", 2016, 12, 31, int(h), int(m), float(s)))
    assert float(ours - since_midnight) == pytest.approx(0, abs=1e-5)
    assert float(ours - erfas) == pytest.approx(float(since_midnight / 86401), abs=1e-5)
