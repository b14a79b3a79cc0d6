"""epochra_numpy gives epochra's numbers bit for bit: every quantity and every
matrix of Instants against epochra.DateTime made from the same fields, over
more than 10^5 instants that take in every leap-second day, both ends of the
daily table, dates far outside it and fields that need normalising."""

import csv
import pathlib

import numpy as np
import pytest

import epochra
import epochra_numpy as en

ROOT = pathlib.Path(__file__).resolve().parent.parent
QUANTITIES = ("jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "mjd_ut1", "mjd_tai", "mjd_tt",
              "gmst", "gast", "px", "py", "tai_minus_utc", "ut1_minus_utc")
FIELDS = ("year", "month", "day", "hour", "minute", "second", "nanosecond")
FRAMES = ("j2000", "mod", "tod", "teme", "gtod", "itrf")
METHODS = {("j2000", "mod"): "j2000_to_mod", ("mod", "tod"): "mod_to_tod",
           ("tod", "teme"): "tod_to_teme", ("teme", "gtod"): "teme_to_gtod",
           ("gtod", "itrf"): "gtod_to_itrf", ("itrf", "j2000"): "itrf_to_j2000"}


def leap_dates():
    with open(ROOT / "data" / "leap_seconds.csv", newline="") as f:
        return [tuple(int(x) for x in row[0].split("-")) for row in list(csv.reader(f))[1:]]


def mjd_to_date(mjd):
    d = np.datetime64("1858-11-17") + np.timedelta64(int(mjd), "D")
    y, m, dd = (int(x) for x in str(d).split("-"))
    return y, m, dd


def instants():
    """Seven int lists, about 120 000 instants."""
    rng = np.random.default_rng(18)
    rows = []
    # Normalised fields across the tables and beyond them.
    n = 100_000
    rows += list(zip(rng.integers(1990, 2030, n), rng.integers(1, 13, n), rng.integers(1, 29, n),
                     rng.integers(0, 24, n), rng.integers(0, 60, n), rng.integers(0, 60, n),
                     rng.integers(0, 1_000_000_000, n)))
    # Fields that need normalising (carries) or stay unnormalised (month 0,
    # 13, 14, day 0 and 40, negative time of day).
    n = 10_000
    rows += list(zip(rng.integers(1995, 2025, n), rng.integers(0, 15, n), rng.integers(0, 41, n),
                     rng.integers(-30, 100, n), rng.integers(-100, 200, n),
                     rng.integers(-100, 5000, n), rng.integers(-2_000_000_000, 2_000_000_000, n)))
    # Around every leap second: the day before it, its last nanosecond, the
    # midnight after it.
    for y, m, d in leap_dates():
        for hour, minute, second, ns in [(0, 0, 0, 0), (12, 0, 0, 0), (23, 59, 59, 999_999_999),
                                         (23, 59, 60, 0), (24, 0, 0, 0), (23, 0, 3599, 999_999_999)]:
            rows.append((y, m, d - 1, hour, minute, second, ns))
    # Both ends of the daily table, and where it stops being observed.
    table = en.eop_table()
    for day in ("first_day", "last_observed_day", "last_predicted_day"):
        y, m, d = (int(x) for x in str(table[day]).split("-"))
        for delta_ns in (-86_400_000_000_000, -1, 0, 1, 43_200_000_000_000, 86_400_000_000_000):
            rows.append((y, m, d, 0, 0, 0, 0))
            rows.append((y, m, d - 1, 23, 59, 59, 1_000_000_000 + delta_ns % 1_000_000_000))
            rows.append((y, m, d, 0, 0, delta_ns // 1_000_000_000, delta_ns % 1_000_000_000))
    # Far dates.
    for y in (1, 100, 1582, 1858, 1900, 1970, 1971, 2100, 2500, 3000, 9999, 100000):
        rows += [(y, 1, 1, 0, 0, 0, 0), (y, 2, 29, 12, 0, 0, 0), (y, 12, 31, 23, 59, 59, 999_999_999)]
    return [list(map(int, c)) for c in zip(*rows)]


@pytest.fixture(autouse=True)
def beyond_the_table():
    """The instants reach far outside the Earth-orientation table on purpose,
    to hold the end rows held there, and the predictions, to epochra's bits;
    the warnings are test_eop_policy.py's."""
    with en.eop_policy(outside="ignore", stale="ignore"):
        yield


@pytest.fixture(scope="module")
def pair():
    columns = instants()
    ours = en.Instants(*columns)
    reference = epochra.DateTimeArray([epochra.DateTime(*f) for f in zip(*columns)])
    return ours, reference


def bits(values):
    return np.asarray(values, dtype=np.float64).view(np.uint64)


def test_there_are_enough_instants(pair):
    assert len(pair[0]) == len(pair[1]) > 100_000


def test_fields_are_normalised_as_epochra_normalises_them(pair):
    ours, reference = pair
    for name in FIELDS:
        column = getattr(ours, name)
        assert column.dtype == np.int32 and not column.flags.writeable
        expected = [getattr(reference[k], name) for k in range(0, len(reference), 7)]
        assert column[::7].tolist() == expected, name


@pytest.mark.parametrize("name", QUANTITIES)
def test_every_quantity_is_bit_identical(pair, name):
    ours, reference = pair
    values = getattr(ours, name)
    assert values.dtype == np.float64 and not values.flags.writeable
    assert np.array_equal(bits(values), bits(getattr(reference, name)()))


@pytest.mark.parametrize("name", QUANTITIES)
def test_a_quantity_read_first_is_the_same(name):
    # Read first, a quantity computes the columns it is formed from itself;
    # the order of reading changes no bit.
    columns = [c[::97] for c in instants()]
    alone = getattr(en.Instants(*columns), name)
    everything = en.Instants(*columns)
    for other in reversed(QUANTITIES):
        getattr(everything, other)
    assert np.array_equal(bits(alone), bits(getattr(everything, name)))


@pytest.mark.parametrize("step", METHODS.items(), ids=METHODS.values())
def test_the_method_pairs_are_bit_identical(pair, step):
    (source, target), method = step
    ours, reference = pair
    # Every 13th instant keeps the lists of epochra's matrices short.
    chosen = ours[::13]
    matrices = chosen.matrix(source, target)
    assert matrices.shape == (len(chosen), 3, 3) and matrices.flags.c_contiguous
    expected = np.array(getattr(chosen.to_epochra(), method)())
    assert np.array_equal(bits(matrices), bits(expected))
    # The way back is the transpose, exactly.
    assert np.array_equal(bits(chosen.matrix(target, source)),
                          bits(np.swapaxes(expected, 1, 2)))


def test_every_pair_is_the_chain_product(pair):
    ours = pair[0][::101]
    steps = [ours.matrix(a, b) for a, b in zip(FRAMES, FRAMES[1:])]
    for i, source in enumerate(FRAMES):
        for j, target in enumerate(FRAMES):
            got = ours.matrix(source, target)
            expected = np.broadcast_to(np.eye(3), got.shape).copy()
            for step in steps[min(i, j):max(i, j)]:
                expected = step @ expected
            if j < i:
                expected = np.swapaxes(expected, 1, 2)
                assert np.array_equal(bits(got), bits(np.swapaxes(ours.matrix(target, source), 1, 2)))
            assert np.abs(got - expected).max() < 1e-14, (source, target)


def test_single_instants_are_epochra_values(pair):
    ours, reference = pair
    for k in (0, 1, 50_000, len(ours) - 1, -1):
        d = ours[k]
        assert isinstance(d, epochra.DateTime)
        assert repr(d) == repr(reference[k % len(reference)])
        for name in QUANTITIES[:12]:
            assert getattr(d, name) == getattr(ours, name)[k]
        assert np.array_equal(bits(d.itrf_to_j2000()), bits(ours.matrix("itrf", "j2000")[k]))
