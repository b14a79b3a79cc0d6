"""The values pinned in tests/pinned/instants.txt, from Python: every instant
made alone and all of them in one DateTimeArray give the pinned values to
within PINNED_ULPS units in the last place of each value's scale (the
largest magnitude a quantity takes in the file; 1 for a matrix entry).  Why
4: glibc's sine and cosine without FMA move values by 0.5 unit of scale at
most, while a build with contraction moves gmst by about 9760 units and
itrf_to_j2000 by 39000 (tests/pinned/README.md).  The same check in C++
covers the fields Python cannot read."""

import math

import numpy as np
import pytest

from epochra import DateTime, DateTimeArray
from pinned_file import PinnedValues   # beside this file

PINNED_ULPS = 4
SCALARS = ["jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "mjd_ut1", "mjd_tai", "mjd_tt",
           "centuries_tt", "gmst", "gast", "delta_psi", "delta_epsilon", "mean_obliquity",
           "px", "py", "tai_minus_utc", "ut1_minus_utc"]
MATRICES = ["j2000_to_mod", "mod_to_tod", "tod_to_teme", "teme_to_gtod", "gtod_to_itrf",
            "itrf_to_j2000"]
# What Python reads of a DateTime, and what DateTimeArray gives besides.
INSTANT_SCALARS = ["jd_utc", "jd_ut1", "jd_tai", "jd_tt", "mjd_utc", "mjd_ut1", "mjd_tai",
                   "mjd_tt", "gmst", "gast", "px", "py"]
ARRAY_SCALARS = INSTANT_SCALARS + ["tai_minus_utc", "ut1_minus_utc"]


PINNED = PinnedValues("instants.txt", SCALARS, MATRICES)
FIELDS, VALUES, expected = PINNED.fields, PINNED.values, PINNED.expected


def tolerance(name):
    scale = np.max(np.abs(expected(name))) if name in SCALARS else 1.0
    return PINNED_ULPS * math.ulp(scale)


def check(name, got):
    got = np.asarray(got, dtype=np.float64)
    difference = np.max(np.abs(got - expected(name)))
    assert difference <= tolerance(name), (
        f"{name}: {difference:.3g} from the pinned values, "
        f"{difference / tolerance(name) * PINNED_ULPS:.3g} units of its scale")


def test_the_file_holds_a_few_thousand_instants():
    assert len(FIELDS) > 2000
    assert VALUES.shape == (len(FIELDS), PINNED.columns_in_file())


@pytest.fixture(scope="module")
def instants():
    return [DateTime(*f) for f in FIELDS]


@pytest.mark.parametrize("name", INSTANT_SCALARS)
def test_each_instant_alone_gives_the_pinned_quantity(instants, name):
    check(name, [getattr(d, name) for d in instants])


@pytest.mark.parametrize("name", MATRICES)
def test_each_instant_alone_gives_the_pinned_matrix(instants, name):
    check(name, [getattr(d, name)() for d in instants])


@pytest.mark.parametrize("name", ARRAY_SCALARS + MATRICES)
def test_the_array_of_all_instants_gives_the_pinned_values(instants, name):
    check(name, getattr(DateTimeArray(instants), name)())
