"""DateTimeArray: copies of instants, list indexing, and per-instant quantities in one call."""

import numpy as np
import pytest

import epochra
from epochra import DateTime, DateTimeArray

SCALARS = ("jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "mjd_ut1", "mjd_tai", "mjd_tt",
           "gast", "gmst", "py", "px")
OFFSETS = ("tai_minus_utc", "ut1_minus_utc")
FRAMES = ("itrf_to_j2000", "gtod_to_itrf", "teme_to_gtod", "tod_to_teme", "mod_to_tod",
          "j2000_to_mod")


@pytest.fixture
def instants():
    # Out of order and with a duplicate: nothing is sorted or removed.
    return [DateTime(2020, 5, 6, 7, 8, 9), DateTime(1995, 1, 1), DateTime(2020, 5, 6, 7, 8, 9),
            DateTime(2016, 12, 31, 23, 59, 59)]


def fields(d):
    return (d.year, d.month, d.day, d.hour, d.minute, d.second, d.nanosecond)


def test_elements_keep_their_order_and_values(instants):
    arr = DateTimeArray(instants)
    assert len(arr) == 4
    assert [fields(x) for x in arr] == [fields(x) for x in instants]
    for name in SCALARS:
        assert getattr(arr, name)() == [getattr(x, name) for x in instants], name
    for name in FRAMES:
        for k, matrix in enumerate(getattr(arr, name)()):
            assert (matrix == getattr(instants[k], name)()).all(), name


def test_offsets_reach_python_through_the_array():
    arr = epochra.linspace(DateTime(2020, 1, 1), DateTime(2020, 12, 31), 20)
    assert arr.tai_minus_utc() == [37.0] * 20
    leap = DateTimeArray([DateTime(2016, 12, 31, 23, 59, 59), DateTime(2017, 1, 1)])
    assert leap.tai_minus_utc() == [36.0, 37.0]
    assert leap.ut1_minus_utc()[1] == 0.591282


def test_values_written_before_building_are_gathered():
    d = DateTime(2020, 1, 1)
    d.px, d.gmst = 0.5, 0.0
    arr = DateTimeArray([d])
    assert arr.px() == [0.5] and arr.gmst() == [0.0]
    assert (arr.teme_to_gtod()[0] == np.eye(3)).all()


def test_the_array_holds_copies(instants):
    arr = DateTimeArray(instants)
    instants[0].year = 1999
    assert arr[0].year == 2020
    element = arr[0]
    element.year = 1999
    element.px = 9.0
    assert arr[0].year == 2020 and arr.px()[0] != 9.0


@pytest.mark.parametrize("make", [list, tuple, DateTimeArray])
def test_any_sequence_of_instants_builds_the_same_array(instants, make):
    arr = DateTimeArray(make(instants))
    assert [fields(x) for x in arr] == [fields(x) for x in instants]


@pytest.mark.parametrize("argument", [
    "2020-1-1", b"xy", 5, None, [1.0], [None], [DateTime(2020, 1, 1), None],
    (x for x in [DateTime(2020, 1, 1)]),
])
def test_anything_but_a_sequence_of_instants_raises_type_error(argument):
    with pytest.raises(TypeError):
        DateTimeArray(argument)


def test_empty_array():
    arr = DateTimeArray([])
    assert len(arr) == 0 and list(arr) == []
    for name in SCALARS + OFFSETS + FRAMES:
        assert getattr(arr, name)() == [], name


@pytest.mark.parametrize("index, expected", [(0, 0), (3, 3), (-1, 3), (-4, 0), (-2, 2)])
def test_indices_count_from_either_end(instants, index, expected):
    assert fields(DateTimeArray(instants)[index]) == fields(instants[expected])


@pytest.mark.parametrize("index", [4, 5, -5, 2**31 - 1, -(2**31), 2**31, -(2**31) - 1, 2**63,
                                   -(2**63) - 1, 10**30, -(10**30), np.int64(4)])
def test_indices_outside_the_array_raise_index_error(instants, index):
    with pytest.raises(IndexError, match="DateTimeArray index out of range"):
        DateTimeArray(instants)[index]


@pytest.mark.parametrize("index", [1.0, np.float64(0.0), "0", None, slice(0, 2)])
def test_indices_that_do_not_convert_raise_type_error(instants, index):
    with pytest.raises(TypeError):
        DateTimeArray(instants)[index]


def test_each_call_returns_new_objects(instants):
    arr = DateTimeArray(instants)
    a, b = arr.gmst(), arr.gmst()
    assert a == b and a is not b
    m1, m2 = arr.mod_to_tod(), arr.mod_to_tod()
    assert m1[0] is not m2[0] and m1[0] is not m1[2]
    m1[0][:] = 0.0
    assert (arr.mod_to_tod()[0] == m2[0]).all()
    assert m2[0].dtype == np.float64 and m2[0].shape == (3, 3) and m2[0].strides == (8, 24)
