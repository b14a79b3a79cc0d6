"""Making Instants: exact conversions from Julian Dates and datetime64 values,
exact sequences, epochra values, and a table of bad inputs with the exception
and message each gives."""

import datetime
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
]


def test_from_jd_is_the_nearest_nanosecond_of_the_exact_sum():
    rng = np.random.default_rng(3)
    jd1 = np.concatenate([[c[0] for c in JD_CASES], 2448000.5 + rng.integers(0, 20000, 2000)])
    jd2 = np.concatenate([[c[1] for c in JD_CASES], rng.uniform(-2, 2, 2000)])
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
    (lambda: Instants.linspace(epochra.DateTime(0, 1, 1), epochra.DateTime(2**31 - 1, 1, 1), 3),
     ValueError, "n: too many instants over so long a span"),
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
    (lambda: Instants(2020, 1, 1).two_part_jd("tdb"), ValueError,
     "scale: 'tdb' is not one of 'utc', 'tai', 'tt', 'ut1'"),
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
