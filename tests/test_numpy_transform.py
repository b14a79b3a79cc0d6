"""Instants.transform: positions and velocities between frames, against pyerfa."""

import itertools
import pathlib

import erfa
import numpy as np
import pytest

import epochra_numpy as en
from epochra_numpy import Instants

FRAMES = ["j2000", "mod", "tod", "teme", "gtod", "itrf"]
OMEGA = 7.292115146706979e-5          # rad/s, the rate the docstring states


@pytest.fixture(scope="module")
def day():
    """Every 10 s of 2019-12-09, with LEO-like states: 7000 km, 7 km/s, in metres."""
    t = Instants.arange(np.datetime64("2019-12-09", "ns"), np.datetime64("2019-12-10", "ns"),
                        np.timedelta64(10, "s"))
    rng = np.random.default_rng(20191209)
    r = rng.normal(size=(len(t), 3))
    r *= 7000e3 / np.linalg.norm(r, axis=1)[:, None]
    v = rng.normal(size=(len(t), 3))
    v *= 7e3 / np.linalg.norm(v, axis=1)[:, None]
    return t, r, v


@pytest.fixture(scope="module")
def span():
    """Instants 3 h 17 s apart over the whole daily table and beyond its ends."""
    return Instants.arange(np.datetime64("1992-04-20", "ns"), np.datetime64("2028-01-10", "ns"),
                           np.timedelta64(3 * 3600 + 17, "s"))


def row_norm(x):
    return np.linalg.norm(x, axis=1)


@pytest.mark.parametrize("a, b", list(itertools.permutations(FRAMES, 2)))
def test_there_and_back_returns_the_state(day, a, b):
    t, r, v = day
    r_b, v_b = t.transform(a, b, r, v)
    r_a, v_a = t.transform(b, a, r_b, v_b)
    # The matrices are products of up to five rotations, each entry rounded:
    # the product is orthogonal only to a few 1e-16, and there and back adds
    # two applications of about 2e-16 each.  Over 8640 states of every pair
    # the largest row error is 1.2e-15 of the row (j2000 <-> itrf, whose
    # velocity also takes the 0.5 km/s Earth-rotation term and gives it back).
    assert (row_norm(r_a - r) / row_norm(r)).max() < 1.5e-15
    assert (row_norm(v_a - v) / row_norm(v)).max() < 1.5e-15


def earth_fixed_by_erfa(t, r, v, gmst):
    """TEME -> ITRF with pyerfa: G = Rz(gmst), W = pom00(x, y, 0), both rotated
    by rxp, and the Earth-rotation term added in GTOD."""
    n = len(t)
    g = erfa.rz(gmst, np.broadcast_to(np.eye(3), (n, 3, 3)).copy())
    w = erfa.pom00(np.radians(t.px / 3600), np.radians(t.py / 3600), 0.0)
    r_gtod = erfa.rxp(g, r)
    v_gtod = erfa.rxp(g, v) - np.cross([0.0, 0.0, OMEGA], r_gtod)
    return erfa.rxp(w, r_gtod), erfa.rxp(w, v_gtod), g, w


def test_teme_to_itrf_and_back_agree_with_erfa(span):
    t = span
    rng = np.random.default_rng(7)
    r = rng.normal(size=(len(t), 3)) * 4000e3
    v = rng.normal(size=(len(t), 3)) * 4e3
    # The same Earth rotation angle on both sides, so that what is compared is
    # the rotations and the velocity term.
    # The span reaches past the table's ends, where the end rows are held.
    with pytest.warns(en.EopWarning):
        r_erfa, v_erfa, g, w = earth_fixed_by_erfa(t, r, v, t.gmst)
        r_itrf, v_itrf = t.transform("teme", "itrf", r, v)
    assert (row_norm(r_itrf - r_erfa) / row_norm(r)).max() < 1e-15
    assert np.abs(v_itrf - v_erfa).max() < 1e-6                   # m/s
    # And back: v_TEME = G^T (W^T v_ITRF + omega x r_GTOD).
    r_gtod = erfa.rxp(np.transpose(w, (0, 2, 1)), r_erfa)
    v_gtod = erfa.rxp(np.transpose(w, (0, 2, 1)), v_erfa) + np.cross([0.0, 0.0, OMEGA], r_gtod)
    r_teme, v_teme = t.transform("itrf", "teme", r_erfa, v_erfa, eop="ignore")
    gt = np.transpose(g, (0, 2, 1))
    assert (row_norm(r_teme - erfa.rxp(gt, r_gtod)) / row_norm(r)).max() < 1e-15
    assert np.abs(v_teme - erfa.rxp(gt, v_gtod)).max() < 1e-6


def test_the_earth_rotation_angle_is_erfas_within_the_ut1_rounding(span, day):
    # pyerfa's gmst82 on the two-part UT1 date against the angle transform uses:
    # the difference is the resolution of the one-double UT1 date that gmst is
    # computed from (about 40 us of UT1, 3e-9 rad), and it moves a 7000 km
    # position by at most that angle times its distance from the axis.
    t = span
    with pytest.warns(en.EopWarning):
        jd1, jd2 = t.two_part_jd("ut1")
        difference = np.angle(np.exp(1j * (erfa.gmst82(jd1, jd2) - t.gmst)))
    assert np.abs(difference).max() < 4e-9
    t, r, v = day
    jd1, jd2 = t.two_part_jd("ut1")
    r_erfa, v_erfa, _, _ = earth_fixed_by_erfa(t, r, v, erfa.gmst82(jd1, jd2))
    r_itrf, v_itrf = t.transform("teme", "itrf", r, v)
    assert (row_norm(r_itrf - r_erfa) / row_norm(r)).max() < 4e-9
    assert np.abs(v_itrf - v_erfa).max() < 7e3 * 4e-9 + 1e-6


def test_positions_are_the_matrix_of_the_pair_times_r(day):
    t, r, v = day
    def times(m, x):
        return np.stack([m[:, i, 0] * x[:, 0] + m[:, i, 1] * x[:, 1] + m[:, i, 2] * x[:, 2]
                         for i in range(3)], axis=1)

    for a, b in [("teme", "itrf"), ("itrf", "j2000"), ("j2000", "tod"), ("gtod", "mod"),
                 ("j2000", "teme"), ("gtod", "itrf")]:
        m = t.matrix(a, b)
        expected = times(m, r)
        np.testing.assert_array_equal(t.transform(a, b, r), expected)
        # The velocity does not change the positions.
        r_b, v_b = t.transform(a, b, r, v)
        np.testing.assert_array_equal(r_b, expected)
        # Off the Earth's rotation, velocities turn with the same matrix.
        if (a in ("gtod", "itrf")) == (b in ("gtod", "itrf")):
            np.testing.assert_allclose(v_b, times(m, v), rtol=0, atol=1e-9)


@pytest.mark.parametrize("a, b, crosses", [("teme", "itrf", True), ("gtod", "j2000", True),
                                           ("j2000", "teme", False), ("gtod", "itrf", False)])
def test_only_a_path_across_the_earth_rotation_adds_its_velocity(day, a, b, crosses):
    t, r, _ = day
    # A body at rest in the source frame.
    _, v_b = t.transform(a, b, r, np.zeros(3))
    speed = row_norm(v_b)
    if crosses:
        axis_distance = np.hypot(r[:, 0], r[:, 1]) if a in ("teme", "gtod") else None
        assert speed.min() > 0
        if axis_distance is not None and a == "teme":
            np.testing.assert_allclose(speed, OMEGA * axis_distance, rtol=1e-12)
    else:
        assert speed.max() == 0


def test_a_single_state_is_used_at_every_instant(day):
    t, _, _ = day
    r = np.array([7000e3, 0.0, 0.0])
    v = np.array([0.0, 7.5e3, 0.0])
    one = t.transform("teme", "itrf", r, v)
    each = t.transform("teme", "itrf", np.tile(r, (len(t), 1)), np.tile(v, (len(t), 1)))
    np.testing.assert_array_equal(one[0], each[0])
    np.testing.assert_array_equal(one[1], each[1])
    assert one[0].shape == (len(t), 3) and one[0].flags.c_contiguous and one[0].flags.writeable
    # Any unit, and integers: kilometres give kilometres.
    km = t.transform("teme", "itrf", [7000, 0, 0])
    np.testing.assert_allclose(km * 1000, one[0], rtol=1e-15)


def test_inputs_are_not_changed(day):
    t, r, v = day
    r0, v0 = r.copy(), v.copy()
    t.transform("j2000", "itrf", r, v)
    np.testing.assert_array_equal(r, r0)
    np.testing.assert_array_equal(v, v0)


def test_nan_gives_nan_in_its_row_only(day):
    t, r, v = day
    r = r.copy()
    r[5, 1] = np.nan
    r[9, 0] = np.inf
    r_b, v_b = t.transform("teme", "itrf", r, v)
    bad = ~np.isfinite(r_b).all(axis=1)
    assert list(np.flatnonzero(bad)) == [5, 9]
    assert list(np.flatnonzero(~np.isfinite(v_b).all(axis=1))) == [5, 9]


BAD_STATES = [
    ("teme", "itrf", np.zeros((5, 3)), None, ValueError, "r: expected shape (8640, 3)"),
    ("teme", "itrf", np.zeros((8640, 2)), None, ValueError, "got (8640, 2)"),
    ("teme", "itrf", np.zeros(4), None, ValueError, "r: expected shape (8640, 3), one row per "
                                                    "instant, or (3,), got (4,)"),
    ("teme", "itrf", 1.0, None, ValueError, "r: expected shape"),
    ("teme", "itrf", np.zeros(3), np.zeros((2, 3)), ValueError, "v: expected shape (8640, 3)"),
    ("teme", "itrf", np.zeros(3), np.zeros((8640, 3, 1)), ValueError, "got (8640, 3, 1)"),
    ("teme", "itrf", ["a", "b", "c"], None, TypeError, "r: expected an array of floats"),
    ("teme", "itrf", np.zeros(3, complex), None, TypeError, "r: expected an array of floats"),
    ("teme", "ecef", np.zeros(3), None, ValueError, "to_frame: 'ecef' is not one of"),
    ("TEME", "itrf", np.zeros(3), None, ValueError, "from_frame: 'TEME' is not one of"),
]


@pytest.mark.parametrize("a, b, r, v, error, message", BAD_STATES)
def test_bad_states_are_refused_naming_the_argument(day, a, b, r, v, error, message):
    t, _, _ = day
    with pytest.raises(error) as raised:
        t.transform(a, b, r, v)
    assert message in str(raised.value)


def test_no_instants_take_any_one_state():
    t = Instants.from_jd(np.array([], dtype=float))
    assert t.transform("teme", "itrf", np.zeros(3)).shape == (0, 3)
    assert t.transform("teme", "itrf", np.zeros((0, 3)), np.zeros((0, 3)))[1].shape == (0, 3)


FRAMES_PAGE = " ".join((pathlib.Path(__file__).resolve().parent.parent / "docs" / "frames.md")
                       .read_text().split())
GMST82_RATE = 7.2921158553e-5         # rad/s, the rate astropy and skyfield turn ITRS by


@pytest.mark.parametrize("radius_km, stated_mm_per_s", [(7000, 0.05), (42164, 0.3)])
def test_omega_is_the_earth_rotation_angle_rate_and_the_stated_gap_to_gmst82(radius_km,
                                                                              stated_mm_per_s):
    # The rate of the Earth rotation angle, to the last bit of its double.
    assert OMEGA == pytest.approx(2 * np.pi * 1.00273781191135448 / 86400, rel=2e-16, abs=0)
    docstring = " ".join(Instants.transform.__doc__.split())
    assert "the rate of the Earth rotation angle" in docstring
    # The velocity of a point on the equator at that distance, turned by the
    # one rate and by the other: what the docs say the difference is.
    t = Instants(2020, 3, 20)
    r = np.array([[radius_km * 1e3, 0.0, 0.0]])
    _, v = t.transform("itrf", "teme", r, np.zeros((1, 3)))
    gap_mm_per_s = (GMST82_RATE - OMEGA) / OMEGA * np.linalg.norm(v) * 1e3
    assert round(gap_mm_per_s, 2 if stated_mm_per_s < 0.1 else 1) == stated_mm_per_s
    assert f"{stated_mm_per_s} mm/s" in docstring
    assert f"{stated_mm_per_s} mm/s" in FRAMES_PAGE
