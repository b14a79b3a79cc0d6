"""The CIO-based frames (gcrs, cirs, tirs, itrs) and eme2000 of
Instants.matrix and Instants.transform, and the model's coordinates, against
pyerfa fed the same two-part TT and UT1, the same pole and the same dX, dY."""

import itertools

import erfa
import numpy as np
import pytest

import epochra_numpy as en
from epochra_numpy import Instants

ARCSECOND = 4.848136811095359935899141e-6   # rad, ERFA's DAS2R
OMEGA = 7.292115146706979e-5                # rad/s, the rate the docstring states
NEW_FRAMES = ["itrs", "tirs", "cirs", "gcrs", "eme2000"]

# The leap seconds inside the daily table: each is the last second of the
# day before these.
LEAP_SECOND_DAYS = ["1992-07-01", "1993-07-01", "1994-07-01", "1996-01-01", "1997-07-01",
                    "1999-01-01", "2006-01-01", "2009-01-01", "2012-07-01", "2015-07-01",
                    "2017-01-01"]


@pytest.fixture(autouse=True)
def beyond_the_table():
    """The instants include the table's ends and the days past them on purpose,
    where ERFA is fed the same held end rows; the warnings are
    test_eop_policy.py's."""
    with en.eop_policy(outside="ignore", stale="ignore"):
        yield


@pytest.fixture(scope="module")
def instants():
    """10^4 random instants 1992-2027 to the nanosecond, the table's first and
    last days, and the seconds around every leap second."""
    rng = np.random.default_rng(27)
    start = np.datetime64("1992-01-01", "ns").astype(np.int64)
    stop = np.datetime64("2028-01-01", "ns").astype(np.int64)
    random = rng.integers(start, stop, 10_000).astype("datetime64[ns]")
    table = en.eop_table()
    ends = np.array([table["first_day"], table["last_predicted_day"]], "datetime64[ns]")
    ends = np.concatenate([ends, ends + np.timedelta64(43200, "s")])
    around = np.array(LEAP_SECOND_DAYS, "datetime64[ns]")
    around = np.concatenate([around + np.timedelta64(k, "s") for k in (-1, 0, 1, 43200)])
    return Instants.from_datetime64(np.concatenate([random, ends, around]))


def erfa_chain(t, pole_offsets=True):
    """GCRS -> ITRS by xys06a + c2ixys + era00 + sp00 + pom00, and its parts."""
    tt = t.two_part_jd("tt")
    ut1 = t.two_part_jd("ut1")
    x, y, s = erfa.xys06a(*tt)
    if pole_offsets:
        c2i = erfa.c2ixys(x + t.dx, y + t.dy, s)
    else:
        c2i = erfa.c2ixys(x, y, s)
    era = erfa.era00(*ut1)
    pom = erfa.pom00(t.px * ARCSECOND, t.py * ARCSECOND, erfa.sp00(*tt))
    return erfa.c2tcio(c2i, era, pom), (x, y, s, era)


def test_the_models_coordinates_are_erfas_within_1e_13(instants):
    t = instants
    _, (x, y, s, era) = erfa_chain(t)
    for ours, theirs in [(t.cip_x, x), (t.cip_y, y), (t.cio_s, s)]:
        assert np.abs(ours - theirs).max() <= 1e-13
    assert np.abs(np.angle(np.exp(1j * (t.era - era)))).max() <= 1e-13
    assert np.abs(t.tio_s - erfa.sp00(*t.two_part_jd("tt"))).max() <= 1e-18
    # dX, dY of the daily table: a few 0.1 mas, never more than 2 mas.
    assert 0 < np.abs(t.dx).max() < 1e-8 and 0 < np.abs(t.dy).max() < 1e-8


@pytest.mark.parametrize("pole_offsets", [True, False])
def test_gcrs_to_itrs_is_erfas_within_1e_13(instants, pole_offsets):
    t = instants
    expected, _ = erfa_chain(t, pole_offsets)
    ours = t.matrix("gcrs", "itrs", pole_offsets=pole_offsets, interpolate=False)
    assert np.abs(ours - expected).max() <= 1e-13
    np.testing.assert_array_equal(
        t.matrix("itrs", "gcrs", pole_offsets=pole_offsets, interpolate=False),
        ours.transpose(0, 2, 1))
    if not pole_offsets:
        # What erfa.c2t06a computes, from the same dates and pole.
        c2t = erfa.c2t06a(*t.two_part_jd("tt"), *t.two_part_jd("ut1"),
                          t.px * ARCSECOND, t.py * ARCSECOND)
        assert np.abs(ours - c2t).max() <= 1e-13


def test_eme2000_is_the_gcrs_through_the_frame_bias():
    t = Instants([2000, 2024], 1, 1)
    bias = erfa.bp06(*t.two_part_jd("tt"))[0]      # the frame bias, GCRS -> mean J2000
    assert np.abs(t.matrix("gcrs", "eme2000") - bias).max() <= 1e-16


MICROARCSECOND = 4.848136811095360e-12    # rad


@pytest.mark.parametrize("times", [
    # Every 10 minutes of 2024, each at a random nanosecond of its minute.
    np.arange(np.datetime64("2024-01-01", "ns"), np.datetime64("2025-01-01", "ns"),
              np.timedelta64(10, "m"))
    + np.random.default_rng(1).integers(0, 60_000_000_000, 52_704).astype("timedelta64[ns]"),
    # 250 000 instants at random over 1992-2027: every node of the span.
    np.random.default_rng(2).integers(np.datetime64("1992-01-01", "ns").astype(np.int64),
                                      np.datetime64("2028-01-01", "ns").astype(np.int64),
                                      250_000).astype("datetime64[ns]"),
], ids=["dense", "spread"])
def test_interpolation_stays_within_a_microarcsecond_of_the_full_series(times):
    t = Instants.from_datetime64(times)
    interpolated = t.matrix("gcrs", "itrs")
    full = t.matrix("gcrs", "itrs", interpolate=False)
    difference = np.abs(interpolated - full).max()
    assert 0 < difference <= MICROARCSECOND
    r = np.array([7000e3, 0.0, 0.0])
    np.testing.assert_array_equal(t.transform("itrs", "gcrs", r),
                                  np.einsum("nji,j->ni", interpolated, r))


def test_sparse_instants_take_the_full_series():
    t = Instants([1995, 2005, 2015, 2025], 3, 1)
    np.testing.assert_array_equal(t.matrix("gcrs", "itrs"),
                                  t.matrix("gcrs", "itrs", interpolate=False))


@pytest.fixture(scope="module")
def day():
    """Every 10 s of 2024-03-01, with LEO-like states: 7000 km, 7 km/s, in metres."""
    t = Instants.arange(np.datetime64("2024-03-01", "ns"), np.datetime64("2024-03-02", "ns"),
                        np.timedelta64(10, "s"))
    rng = np.random.default_rng(20240301)
    r = rng.normal(size=(len(t), 3))
    r *= 7000e3 / np.linalg.norm(r, axis=1)[:, None]
    v = rng.normal(size=(len(t), 3))
    v *= 7e3 / np.linalg.norm(v, axis=1)[:, None]
    return t, r, v


def row_norm(x):
    return np.linalg.norm(x, axis=1)


@pytest.mark.parametrize("a, b", [(a, b) for a, b in itertools.permutations(en.FRAMES, 2)
                                  if a in NEW_FRAMES or b in NEW_FRAMES])
def test_there_and_back_returns_the_state(day, a, b):
    t, r, v = day
    r_b, v_b = t.transform(a, b, r, v)
    r_a, v_a = t.transform(b, a, r_b, v_b)
    # Paths of up to eight rotations, each entry rounded, applied twice.
    assert (row_norm(r_a - r) / row_norm(r)).max() < 3e-15
    assert (row_norm(v_a - v) / row_norm(v)).max() < 3e-15


def test_itrs_is_itrf_and_the_chains_meet_there(day):
    t, r, _ = day
    for other in ["teme", "gcrs", "j2000"]:
        np.testing.assert_array_equal(t.matrix("itrs", other), t.matrix("itrf", other))
    through = t.matrix("itrf", "gcrs") @ t.matrix("teme", "itrf")
    assert np.abs(t.matrix("teme", "gcrs") - through).max() < 1e-15


def test_the_velocity_across_cirs_tirs_is_omega_cross_r(day):
    t, r, v = day
    # A body at rest in the CIRS moves at -omega x r in the TIRS, and back.
    r_tirs, v_tirs = t.transform("cirs", "tirs", r, np.zeros(3))
    expected = -np.cross([0.0, 0.0, OMEGA], r_tirs)
    assert np.abs(v_tirs - expected).max() < 1e-15 * 7000e3 * OMEGA * 10
    # gcrs -> itrs carries it through the same term, in the ITRS.
    r_itrs, v_itrs = t.transform("gcrs", "itrs", r, v)
    w = t.matrix("tirs", "itrs")
    r_t = np.einsum("nij,nj->ni", t.matrix("gcrs", "tirs"), r)
    v_t = np.einsum("nij,nj->ni", t.matrix("gcrs", "tirs"), v) - np.cross([0, 0, OMEGA], r_t)
    assert np.abs(v_itrs - np.einsum("nij,nj->ni", w, v_t)).max() < 1e-9   # m/s
    # No other edge of the new chain turns.
    for a, b in [("gcrs", "cirs"), ("tirs", "itrs"), ("gcrs", "eme2000")]:
        assert t.transform(a, b, r, np.zeros(3))[1].max() == 0


@pytest.mark.parametrize("a, b, through", [
    ("teme", "gcrs", "itrs"), ("gcrs", "teme", "itrs"),
    ("teme", "cirs", "tirs"), ("cirs", "teme", "tirs"),
])
def test_teme_meets_the_cio_frames_by_one_turn_as_edge_by_edge(day, a, b, through):
    # The pole drops out between TEME and the CIO-based frames and the two
    # turning edges cancel: the one-turn form against the two halves each
    # carried edge by edge, both positions and velocities.
    t, r, v = day
    r_mid, v_mid = t.transform(a, through, r, v)
    r_edges, v_edges = t.transform(through, b, r_mid, v_mid)
    r_one, v_one = t.transform(a, b, r, v)
    assert (row_norm(r_one - r_edges) / row_norm(r)).max() < 2e-15
    assert (row_norm(v_one - v_edges) / row_norm(v)).max() < 2e-15
    halves = t.matrix(through, b) @ t.matrix(a, through)
    assert np.abs(t.matrix(a, b) - halves).max() < 1e-15
