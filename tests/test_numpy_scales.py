"""Time scales of Instants against ERFA, round trips through every way in and
out, ISO 8601 text good and bad, and UTC's leap-second days as ERFA's quasi
Julian Date."""

import datetime

import erfa
import numpy as np
import pytest

from epochra_numpy import Instants

NS = np.timedelta64(1, "ns")
SECONDS_PER_DAY = 86400.0


@pytest.fixture(scope="module")
def instants():
    """10^4 UTC instants, 1900 to 2100, to the nanosecond."""
    rng = np.random.default_rng(28)
    start = np.datetime64("1900-01-01T00:00", "ns").astype(np.int64)
    stop = np.datetime64("2100-01-01T00:00", "ns").astype(np.int64)
    return Instants.from_datetime64(rng.integers(start, stop, 10_000).view("M8[ns]"))


@pytest.fixture(scope="module")
def fewer(instants):
    """Every fifth of them, where each instant costs several series."""
    return instants[::5]


def seconds_apart(a, b):
    """(a1 + a2) - (b1 + b2) in seconds, the parts subtracted first."""
    return ((a[0] - b[0]) + (a[1] - b[1])) * SECONDS_PER_DAY


def test_tdb_tcg_tcb_are_within_a_nanosecond_of_erfa(instants):
    tt = instants.two_part_jd("tt")
    tdb = instants.two_part_jd("tdb")
    dtdb = erfa.dtdb(*tt, 0.0, 0.0, 0.0, 0.0)
    assert np.abs(seconds_apart(tdb, erfa.tttdb(*tt, dtdb))).max() < 1e-9
    assert np.abs(seconds_apart(instants.two_part_jd("tcg"), erfa.tttcg(*tt))).max() < 1e-9
    assert np.abs(seconds_apart(instants.two_part_jd("tcb"), erfa.tdbtcb(*tdb))).max() < 1e-9


@pytest.mark.parametrize("scale, seconds_after_tai", [
    ("tt", 32.184), ("gps", -19), ("gst", -19), ("bdt", -33), ("tai", 0),
])
def test_fixed_offsets_from_tai_are_exact(instants, scale, seconds_after_tai):
    shift = np.timedelta64(round(seconds_after_tai * 1000), "ms")
    assert (instants.to_datetime64(scale) == instants.to_datetime64("tai") + shift).all()


def test_single_float_accessors_follow_the_two_part_dates(fewer):
    for scale in ("gps", "gst", "bdt", "tdb", "tcg", "tcb"):
        jd1, jd2 = fewer.two_part_jd(scale)
        np.testing.assert_array_equal(getattr(fewer, "jd_" + scale), jd1 + jd2)
        np.testing.assert_array_equal(getattr(fewer, "mjd_" + scale),
                                      (jd1 - 2400000.5) + jd2)


ALL_SCALES = ["utc", "tai", "tt", "gps", "gst", "bdt", "tdb", "tcg", "tcb"]
# TDB, TCG and TCB readings are rounded to the nanosecond on the way out.
TOLERANCE = {"tdb": NS, "tcg": NS, "tcb": NS}


@pytest.mark.parametrize("scale", ALL_SCALES)
@pytest.mark.parametrize("way", ["jd", "datetime64", "iso"])
def test_every_way_out_and_back_in_gives_the_same_instants(fewer, scale, way):
    instants = fewer
    if way == "jd":
        back = Instants.from_jd(*instants.two_part_jd(scale), scale=scale)
    elif way == "datetime64":
        back = Instants.from_datetime64(instants.to_datetime64(scale), scale=scale)
    else:
        back = Instants.from_iso(instants.isoformat(scale), scale=scale)
    error = np.abs(back.to_datetime64() - instants.to_datetime64())
    assert error.max() <= TOLERANCE.get(scale, np.timedelta64(0, "ns"))


def test_gps_week_and_seconds_and_unix_time_go_both_ways(instants):
    week, seconds = instants.gps_week_seconds()
    assert ((seconds >= 0) & (seconds < 604800)).all()
    assert (Instants.from_gps(week, seconds) == instants).all()
    whole = instants.to_datetime64().astype("M8[s]")
    assert (Instants.from_unix(whole.astype(np.int64)).to_datetime64() == whole).all()
    np.testing.assert_allclose(instants.to_unix(),
                               instants.to_datetime64().astype(np.int64) / 1e9, rtol=0, atol=1e-6)


@pytest.mark.parametrize("week, seconds, gps_text", [
    (0, 0, "1980-01-06T00:00:00.000000000"),
    (1024, 0.5, "1999-08-22T00:00:00.500000000"),
    (2400, 3600, "2026-01-04T01:00:00.000000000"),
])
def test_gps_weeks_count_from_1980_01_06_without_wrapping(week, seconds, gps_text):
    assert Instants.from_gps(week, seconds).isoformat("gps")[0] == gps_text


def test_mjd_is_the_julian_date_less_2400000_5():
    mjd = np.array([15020.0, 60000.123456789, 51544.5])
    for scale in ("utc", "tt", "tdb"):
        assert (Instants.from_mjd(mjd, scale=scale)
                == Instants.from_jd(2400000.5, mjd, scale=scale)).all()


GOOD_ISO = [
    "2026-12-16T12:34:56.123456789",
    "2026-12-16 12:34:56",
    "2026-12-16T12:34:56Z",
    "2026-12-16T12:34:56.5Z",
    "2026-12-16",
    "1900-02-28T23:59:59.999999999",
    "2000-02-29T00:00:00.1",
]


def test_iso_text_reads_as_numpy_reads_it():
    expected = np.array([s.rstrip("Z") for s in GOOD_ISO], dtype="M8[ns]")
    for given in (GOOD_ISO, np.array(GOOD_ISO), np.array(GOOD_ISO, dtype="S")):
        assert (Instants.from_iso(given).to_datetime64() == expected).all()


@pytest.mark.parametrize("text, same_as", [
    ("2026-350T06:00:00", "2026-12-16T06:00:00"),
    ("2024-366", "2024-12-31"),
    ("2016-12-31T23:59:60.25", "2016-12-31T23:59:59.999999999"),  # held in its day
])
def test_day_of_year_and_leap_seconds(text, same_as):
    assert (Instants.from_iso([text]) == Instants.from_iso([same_as])).all()


@pytest.mark.parametrize("text, scale, fault", [
    ("2026-13-01", "utc", "month out of range"),
    ("2026-02-29T00:00:00", "utc", "day out of range for the month"),
    ("2026-366", "utc", "day of the year out of range"),
    ("2026-12-16T12:34:56.1234567891", "utc", "more than 9 fraction digits"),
    ("2026-12-16T12:34", "utc", "expected a time hh:mm:ss"),
    ("2026-12-16T12:34:56+01:00", "utc", "unexpected text after the date and time"),
    ("2015-12-31T23:59:60", "utc", "second 60 on a day without a leap second"),
    ("2016-12-31T23:59:60", "tai", "second 60 on a day without a leap second"),
    ("2026-12-16T12:34:56\u00b7", "utc", "unexpected text"),
])
def test_bad_text_is_refused_naming_its_index_and_the_text(text, scale, fault):
    for given in ([GOOD_ISO[0], text], np.array([GOOD_ISO[0], text])):
        with pytest.raises(ValueError, match=r"^strings\[1\]: ") as raised:
            Instants.from_iso(given, scale=scale)
        assert repr(text) in str(raised.value) and fault in str(raised.value)


def long_iso_texts(count):
    """count instants a second and a nanosecond apart from 2020, as numpy writes them."""
    start = np.datetime64("2020-01-01T00:00:00", "ns")
    return np.datetime_as_string(start + np.arange(count) * np.timedelta64(1_000_000_001, "ns"))


@pytest.mark.parametrize("form", [list, tuple, np.array, lambda t: np.array(t, dtype="S")])
@pytest.mark.parametrize("scale", ["utc", "tt"])
def test_long_inputs_read_every_text_and_name_the_first_bad_one(form, scale):
    # More texts than a list is read at once and than an array's chunk.
    texts = long_iso_texts(70_000)
    expected = Instants.from_datetime64(texts.astype("M8[ns]"), scale=scale)
    assert (Instants.from_iso(form(texts.tolist()), scale=scale) == expected).all()
    bad = texts.tolist()
    bad[66_000] = "2020-02-30T00:00:00"
    bad[69_000] = "2020-13-01"
    with pytest.raises(ValueError, match=r"^strings\[66000\]: b?'2020-02-30T00:00:00': day out"):
        Instants.from_iso(form(bad), scale=scale)


def test_a_list_item_that_is_no_str_is_named_before_any_bad_text():
    texts = long_iso_texts(5_000).tolist()
    texts[10] = "2020-13-01"
    texts[4_000] = b"2020-01-01"
    with pytest.raises(TypeError, match=r"^strings\[4000\]: expected str, got bytes"):
        Instants.from_iso(texts)


LEAP_SECOND_DAYS = [
    (1992, 6, 30), (1993, 6, 30), (1994, 6, 30), (1995, 12, 31), (1997, 6, 30), (1998, 12, 31),
    (2005, 12, 31), (2008, 12, 31), (2012, 6, 30), (2015, 6, 30), (2016, 12, 31),
]


@pytest.mark.parametrize("year, month, day", LEAP_SECOND_DAYS)
def test_erfa_quasi_julian_dates_on_every_leap_second_day(year, month, day):
    rng = np.random.default_rng(year)
    ns = np.concatenate([[0, 1, 43_200 * 10**9, 86_400 * 10**9 - 1],
                         rng.integers(0, 86_400 * 10**9, 200)])
    start = np.datetime64(datetime.date(year, month, day), "ns")
    instants = Instants.from_datetime64(start + ns.astype("m8[ns]"))
    jd1, jd2 = instants.two_part_jd("utc", leap="erfa")
    fields = [instants.hour, instants.minute, instants.second + instants.nanosecond / 1e9]
    e1, e2 = erfa.dtf2d("UTC", year, month, day, *fields)
    assert (jd1 == e1).all()
    assert np.abs(jd2 - e2).max() * 86401 < 1e-10
    # And back: ERFA's dates give the same nanoseconds, and d2dtf the same fields.
    assert (Instants.from_jd(e1, e2, leap="erfa") == instants).all()
    *_, hmsf = erfa.d2dtf("UTC", 9, jd1, jd2)
    assert (hmsf["h"] == instants.hour).all() and (hmsf["f"] == instants.nanosecond).all()
    # The leap second itself is held as the last nanosecond of its day.
    e1, e2 = erfa.dtf2d("UTC", year, month, day, 23, 59, 60.5)
    held = Instants.from_jd(e1, e2, leap="erfa")
    assert held.isoformat()[0].endswith("T23:59:59.999999999")


@pytest.mark.parametrize("call, message", [
    (lambda: Instants.from_jd(2451545.0, scale="ut2"), "scale: 'ut2' is not one of"),
    (lambda: Instants.from_jd(2451545.0, scale="tt", leap="erfa"), "leap: 'erfa' applies"),
    (lambda: Instants.from_jd(2451545.0, leap="smear"), "leap: expected None or 'erfa'"),
    (lambda: Instants.from_iso([1.5]), r"strings\[0\]: expected str"),
    (lambda: Instants.from_gps(1.5, 0), "week: expected integers"),
    (lambda: Instants.from_unix([np.nan]), r"seconds\[0\]: not a finite"),
    (lambda: Instants.from_gps(2**70, 0), "week: a value does not fit a signed 64-bit"),
    # A masked array's mask would be dropped by the conversion: refused in every way in.
    (lambda: Instants.from_unix(np.ma.masked_array([0.0, 1.0], mask=[0, 1])), "seconds: a masked"),
    (lambda: Instants.from_mjd(np.ma.masked_array([6e4, 1.0], mask=[0, 1])), "mjd: a masked"),
    (lambda: Instants.from_gps(np.ma.masked_array([2000, 1], mask=[0, 1]), 0), "week: a masked"),
    (lambda: Instants.from_gps(2000, np.ma.masked_array([0.0], mask=[1])), "seconds: a masked"),
    (lambda: Instants.from_iso(np.ma.masked_array(["2020-01-01", "x"], mask=[0, 1])),
     "strings: a masked"),
])
def test_bad_arguments(call, message):
    with pytest.raises((ValueError, TypeError, OverflowError), match=message):
        call()
