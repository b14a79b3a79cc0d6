"""The IAU 2006/2000A values pinned in tests/pinned/modern.txt, from
epochra_numpy: one Instants of all the pinned instants gives the model's
columns and the GCRS -> ITRS matrices, with the pole offsets and without, to
within PINNED_ULPS units in the last place of each value's scale, the
tolerance of tests/test_pinned_values.py and its reasons.  The scale is the
largest magnitude a quantity takes in the file, but 1 for a matrix entry and
for X and Y, themselves entries of the bias-precession-nutation matrix whose
rounding is absolute, and X's for s, which takes that rounding through
X Y / 2 (tools/modern_values.hpp).  The instants are
scattered, so no interpolation pays and the full series runs at each; the C++
test of the pinned values checks the interpolated values too."""

import math

import numpy as np
import pytest

from epochra_numpy import Instants
from pinned_file import PinnedValues   # beside this file

PINNED_ULPS = 4
SCALARS = ["cip_x", "cip_y", "cio_s", "era", "tio_s", "dx", "dy",
           "cip_x_interpolated", "cip_y_interpolated", "cio_s_interpolated"]
MATRICES = ["gcrs_to_itrs", "gcrs_to_itrs_without_offsets", "gcrs_to_itrs_interpolated"]


PINNED = PinnedValues("modern.txt", SCALARS, MATRICES)
FIELDS, VALUES, expected = np.array(PINNED.fields), PINNED.values, PINNED.expected


SCALE_OF = {"cip_x": None, "cip_y": None, "cio_s": "cip_x"}


def check(name, got):
    of = SCALE_OF.get(name, name) if name in SCALARS else None
    scale = np.max(np.abs(expected(of))) if of is not None else 1.0
    tolerance = PINNED_ULPS * math.ulp(scale)
    difference = np.max(np.abs(np.asarray(got, dtype=np.float64) - expected(name)))
    assert difference <= tolerance, (
        f"{name}: {difference:.3g} from the pinned values, "
        f"{difference / tolerance * PINNED_ULPS:.3g} units of its scale")


def test_the_file_holds_the_instants_of_the_classical_one_and_the_tables_last_day():
    assert len(FIELDS) > 2000
    assert VALUES.shape == (len(FIELDS), PINNED.columns_in_file())
    assert tuple(FIELDS[-1][:3]) == (2023, 11, 28)


@pytest.fixture(scope="module")
def instants():
    return Instants(*FIELDS.T)


@pytest.mark.parametrize("name", SCALARS[:7])
def test_the_models_columns_are_the_pinned_ones(instants, name):
    check(name, getattr(instants, name))


@pytest.mark.parametrize("name, pole_offsets", [
    ("gcrs_to_itrs", True), ("gcrs_to_itrs_without_offsets", False)])
def test_the_matrices_are_the_pinned_ones_both_ways(instants, name, pole_offsets):
    forward = instants.matrix("gcrs", "itrs", pole_offsets=pole_offsets)
    back = instants.matrix("itrs", "gcrs", pole_offsets=pole_offsets, interpolate=False)
    check(name, forward)
    check(name, np.transpose(back, (0, 2, 1)))
