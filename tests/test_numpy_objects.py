"""Instants as a Python object: selections, comparisons, copies and pickles,
text, time stamps on the other scales, the Earth-orientation status, threads
and Ctrl-C."""

import copy
import csv
import datetime
import pathlib
import pickle
import threading
import tracemalloc
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import epochra
import epochra_numpy as en
from epochra_numpy import Instants
from sigint import sigint_during_call   # beside this file

QUANTITIES = ("jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "mjd_ut1", "mjd_tai", "mjd_tt",
              "gmst", "gast", "px", "py", "tai_minus_utc", "ut1_minus_utc")
FIELDS = ("year", "month", "day", "hour", "minute", "second", "nanosecond")
ROOT_DATA = pathlib.Path(__file__).resolve().parent.parent / "data"


@pytest.fixture(scope="module")
def week():
    return Instants.arange(np.datetime64("2016-12-28"), np.datetime64("2017-01-04"),
                           np.timedelta64(97, "m"))


def same(a, b):
    return all(np.array_equal(getattr(a, f), getattr(b, f)) for f in FIELDS)


def test_selections_give_instants(week):
    mask = week.hour < 6
    index = np.array([5, 0, -1, 5])
    for key, expected in [(slice(2, 40, 3), np.arange(len(week))[2:40:3]),
                          (mask, np.flatnonzero(mask)), (index, index % len(week)),
                          (slice(None, None, -1), np.arange(len(week))[::-1])]:
        chosen = week[key]
        assert isinstance(chosen, Instants)
        assert np.array_equal(chosen.gast, week.gast[expected])
    assert [d.jd_utc for d in week[:3]] == week.jd_utc[:3].tolist()
    assert repr(week) == ("Instants(104: 2016-12-28T00:00:00.000000000 .. "
                          "2017-01-03T22:31:00.000000000)")


def test_comparisons_are_exact(week):
    # A nanosecond apart: the Julian Dates are equal, the instants are not.
    a = Instants(2020, 1, 1, 0, 0, 0, [0, 1, 2])
    b = Instants(2020, 1, 1, 0, 0, 0, 1)
    assert a.jd_utc[0] == a.jd_utc[1]
    assert (a == b).tolist() == [False, True, False]
    assert (a != b).tolist() == [True, False, True]
    assert (a < b).tolist() == [True, False, False]
    assert (a <= b).tolist() == [True, True, False]
    assert (a > b).tolist() == [False, False, True]
    assert (a >= epochra.DateTime(2020, 1, 1, 0, 0, 0, 1)).tolist() == [False, True, True]
    # Unnormalised fields denote the same instant.
    assert (Instants(2020, 13, 1) == Instants(2021, 1, 1)).tolist() == [True]
    assert (week == week[::-1][::-1]).all()
    assert (a == "2020") is False and (a != 2020) is True


def test_comparisons_with_datetime64_are_exact_as_utc():
    a = Instants(2020, 1, 1, 0, 0, 0, [0, 1, 2])
    one = np.datetime64("2020-01-01T00:00:00.000000001", "ns")
    assert (a == one).tolist() == [False, True, False]
    assert (a < one).tolist() == [True, False, False]
    # Reflected: numpy steps aside, and Instants answers.
    assert (one > a).tolist() == [True, False, False]
    assert (one == a).tolist() == [False, True, False]
    values = np.array(["2019-12-31", "2020-01-01", "2020-01-02"], "datetime64[D]")
    assert (a >= values).tolist() == [True, True, False]
    assert (values.astype(">M8[D]") <= a).tolist() == [True, True, False]


# Every way into an Instants made without its constructor.
UNCONSTRUCTED = {
    "len": len, "repr": repr, "str": str, "gast": lambda t: t.gast, "year": lambda t: t.year,
    "item": lambda t: t[0], "iter": list, "eq": lambda t: t == t,
    "eq other": lambda t: Instants(2020, 1, 1) == t, "copy": copy.copy,
    "pickle": pickle.dumps, "matrix": lambda t: t.matrix("teme", "itrf"),
    "transform": lambda t: t.transform("teme", "itrf", [1.0, 2.0, 3.0]),
    "to_datetime64": lambda t: t.to_datetime64(), "two_part_jd": lambda t: t.two_part_jd("tt"),
}


@pytest.mark.parametrize("use", UNCONSTRUCTED.values(), ids=UNCONSTRUCTED.keys())
def test_an_instance_made_without_its_constructor_is_refused(use):
    with pytest.raises(TypeError, match="made without running its constructor"):
        use(Instants.__new__(Instants))


def test_a_second_init_is_refused_and_changes_nothing():
    t = Instants(2020, 1, [1, 2])
    with pytest.raises(TypeError, match=r"__init__\(\) called on an object that is already"):
        t.__init__(2021, 1, 1)
    assert t.isoformat().tolist() == ["2020-01-01T00:00:00.000000000",
                                      "2020-01-02T00:00:00.000000000"]


# NumPy functions a program replaced: what they answer is never trusted with memory.
REPLACED = [
    ("broadcast_arrays", lambda *a: tuple(np.zeros(10**5, np.int64) for _ in a),
     lambda: Instants([2020], 1, 1).isoformat().tolist(), ["2020-01-01T00:00:00.000000000"]),
    ("ravel", lambda a: np.zeros(10**5), lambda: Instants.from_jd([2451545.0]).nanosecond.tolist(),
     [0]),
    ("arange", lambda n, arange=np.arange: arange(n) + 10**5, lambda: Instants(2020, 1, 1)[[0]].year.tolist(),
     IndexError),
]


@pytest.mark.parametrize("name, replacement, call, expected", REPLACED,
                         ids=[r[0] for r in REPLACED])
def test_replaced_numpy_functions_cannot_reach_out_of_bounds(monkeypatch, name, replacement,
                                                             call, expected):
    monkeypatch.setattr(np, name, replacement)
    if expected is IndexError:
        with pytest.raises(IndexError, match="out of range for 1 instants"):
            call()
    else:
        assert call() == expected


def test_fields_given_once_are_not_copied_out_to_every_instant():
    # NumPy reports its allocations to tracemalloc: a field given as one
    # number must not become an int64 array of the full length.
    year = np.full(10**6, 2020, np.int32)
    jd1 = np.full(10**6, 2451545.0)
    tracemalloc.start()
    try:
        Instants(year, 1, 1, 12)
        Instants.from_jd(jd1, 0.25)
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert peak < 100_000


def test_copies_and_pickles_are_equal_and_independent(week):
    week.gast  # computed columns are not pickled, and not needed
    for clone in (copy.copy(week), copy.deepcopy(week),
                  pickle.loads(pickle.dumps(week, protocol=pickle.HIGHEST_PROTOCOL)),
                  pickle.loads(pickle.dumps(week, protocol=2))):
        assert isinstance(clone, Instants) and clone is not week and same(clone, week)
        assert np.array_equal(clone.gast, week.gast)
    assert len(pickle.dumps(week)) < 7 * 4 * len(week) + 1000


def test_views_are_read_only_and_kept_by_the_object(week):
    t = Instants(2020, 1, [1, 2])
    gmst = t.gmst
    with pytest.raises(ValueError):
        gmst[0] = 0.0
    assert t.gmst is not gmst and np.shares_memory(t.gmst, gmst)
    del t
    assert gmst.tolist() == Instants(2020, 1, [1, 2]).gmst.tolist()


@pytest.mark.parametrize("scale, offset_ns", [("utc", 0), ("tai", 37 * 10**9),
                                              ("tt", 37 * 10**9 + 32_184_000_000)])
def test_two_part_jd_is_exact(scale, offset_ns):
    t = Instants(2020, 1, 1, 23, 59, [10, 30], 999_999_999)
    jd1, jd2 = t.two_part_jd(scale)
    day = 86400 * 10**9
    for k, second in enumerate([10, 30]):
        ns = ((23 * 60 + 59) * 60 + second) * 10**9 + 999_999_999 + offset_ns
        assert (jd1[k], jd2[k]) == (2458849.5 + ns // day, (ns % day) / day)
    ut1 = t.two_part_jd("ut1")
    assert ut1[0].tolist() == t.two_part_jd("utc")[0].tolist()
    assert np.abs(ut1[0] + ut1[1] - t.jd_ut1).max() < 1e-9


def test_eop_status_and_table():
    table = en.eop_table()
    first, observed, predicted = (table[k] for k in ("first_day", "last_observed_day",
                                                     "last_predicted_day"))
    assert first == np.datetime64("1992-05-01") and first < observed < predicted
    assert table["last_leap_second"] == np.datetime64("2016-12-31")
    assert table["tai_minus_utc_after_it"] == 37.0
    today = np.datetime64(datetime.datetime.now(datetime.timezone.utc).date(), "D")
    assert table["age_days"] in ((today - observed).astype(int) + np.array([-1, 0]))
    # Where the tables came from, as the last update wrote it into data/.
    with open(ROOT_DATA / "provenance.csv", newline="") as f:
        provenance = {row["field"]: row["value"] for row in csv.DictReader(f)}
    assert {k: table[k] for k in provenance} == provenance
    assert set(provenance) == {"source_file", "source_package", "source_package_version",
                               "updated"}
    day = np.timedelta64(1, "D")
    ns = np.timedelta64(1, "ns")
    t = Instants.from_datetime64(np.array([
        first - ns, first, observed - day, observed - ns, observed, observed + ns, predicted,
        predicted + ns]).astype("datetime64[ns]"))
    assert t.eop_status.tolist() == [en.EOP_OUTSIDE, en.EOP_OBSERVED, en.EOP_OBSERVED,
                                     en.EOP_OBSERVED, en.EOP_OBSERVED, en.EOP_PREDICTED,
                                     en.EOP_PREDICTED, en.EOP_OUTSIDE]
    assert len({en.EOP_OBSERVED, en.EOP_PREDICTED, en.EOP_OUTSIDE}) == 3


def test_the_module_says_who_it_is():
    assert en.__version__ == epochra_version()
    for member in (Instants, Instants.from_jd, Instants.matrix, Instants.gast, en.eop_table):
        assert member.__doc__ and len(member.__doc__) > 20


def epochra_version():
    import importlib.metadata
    try:
        return importlib.metadata.version("epochra")
    except importlib.metadata.PackageNotFoundError:  # the sanitizer build, not installed
        return en.__version__


def test_threads_reading_the_same_columns_agree():
    """Eight threads read every quantity and a matrix of one shared Instants at
    once (each column computed once, the others waiting without the GIL) and
    of their own; all answers are those of one thread."""
    shared = Instants.linspace(epochra.DateTime(1995, 1, 1), epochra.DateTime(2025, 1, 1), 300_000)
    alone = Instants.linspace(epochra.DateTime(1995, 1, 1), epochra.DateTime(2025, 1, 1), 300_000)
    expected = {q: getattr(alone, q) for q in QUANTITIES}
    expected["m"] = alone.matrix("teme", "itrf")
    start = threading.Barrier(8)

    def worker(k):
        start.wait(timeout=60)
        order = QUANTITIES[k:] + QUANTITIES[:k]
        got = {q: getattr(shared, q) for q in order}
        got["m"] = shared.matrix("teme", "itrf")
        return all(np.array_equal(got[q], expected[q]) for q in expected)

    with ThreadPoolExecutor(max_workers=8) as pool:
        assert all(pool.map(worker, range(8)))


START, END = epochra.DateTime(1992, 5, 1), epochra.DateTime(2023, 11, 30)
LONG_CALLS = {
    "gast": lambda: [Instants.linspace(START, END, 2_000_000).gast for _ in range(20)],
    "matrix": lambda: [Instants.linspace(START, END, 2_000_000).matrix("itrf", "j2000")
                       for _ in range(20)],
    "making": lambda: [Instants.from_jd(np.linspace(2448000.5, 2460000.5, 4_000_000))
                       for _ in range(20)],
}


@pytest.mark.parametrize("call", LONG_CALLS.values(), ids=LONG_CALLS.keys())
def test_sigint_interrupts_a_long_call(call):
    with sigint_during_call():
        with pytest.raises(KeyboardInterrupt):
            call()


def test_an_interrupted_column_is_computed_afresh():
    t = Instants.linspace(START, END, 3_000_000)
    with sigint_during_call():
        with pytest.raises(KeyboardInterrupt):
            for _ in range(100):
                Instants.linspace(START, END, 3_000_000).gast
            t.gast
    assert np.array_equal(t.gast[::1000], Instants.linspace(START, END, 3_000_000)[::1000].gast)
