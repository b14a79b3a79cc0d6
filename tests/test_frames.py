"""Earth rotation angles, IAU 1980 nutation and the frame matrices.

ERFA (pyerfa) implements the same IAU models independently and is the oracle;
each tolerance below says where it comes from."""

import math

import erfa
import numpy as np
import pytest

from epochra import DateTime, DateTimeArray

FRAMES = ("j2000_to_mod", "mod_to_tod", "tod_to_teme", "teme_to_gtod", "gtod_to_itrf",
          "itrf_to_j2000")
ARCSEC = math.pi / 180 / 3600


def r1(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[1, 0, 0], [0, c, s], [0, -s, c]])


def r3(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, s, 0], [-s, c, 0], [0, 0, 1]])


def spread_instants(count, seed=3):
    """Instants spread over the span of the built-in tables, 1992-05-01 .. 2023-11-30."""
    rng = np.random.default_rng(seed)
    start = DateTime(1992, 5, 1).jd_utc
    out = []
    for jd in rng.uniform(start, DateTime(2023, 11, 30).jd_utc, count):
        seconds = (jd - start) * 86400
        out.append(DateTime(1992, 5, 1, 0, 0, int(seconds), int((seconds % 1) * 1e9)))
    return out


INSTANTS = spread_instants(300)


def wrap(angle):
    return (angle + math.pi) % (2 * math.pi) - math.pi


@pytest.mark.parametrize("when, gmst", [
    ((2000, 1, 1, 12), 4.894987104021357),
    ((2020, 1, 1), 1.7474425105788132),
    # Here the polynomial is a whole number of days of seconds: the remainder
    # is 0, not a full turn of 2 pi.
    ((10000000, 1, 1, 0, 0, 1446286), 0.0),
])
def test_gmst_exact_values(when, gmst):
    assert DateTime(*when).gmst == gmst


@pytest.mark.parametrize("when, gmst", [
    ((1999, 12, 31, 17), -0.0928),   # before 1999-12-31 17:21 UT1 the angle is negative
    ((1999, 12, 31, 17, 30), 0.0384),
    ((1992, 5, 1), None),
])
def test_gmst_keeps_the_sign_of_its_polynomial(when, gmst):
    d = DateTime(*when)
    assert -2 * math.pi < d.gmst < 2 * math.pi
    if gmst is None:
        assert d.gmst < 0
    else:
        assert d.gmst == pytest.approx(gmst, abs=1e-4)


# 2000-01-01 11:58:55.816 UTC is J2000.0 TT to the resolution of a double
# Julian Date: T = 0 exactly, where no rate contributes.
J2000_TT = (2000, 1, 1, 11, 58, 55, 816_000_000)
DELTA_PSI_J2000 = -6.75024126194351e-5
DELTA_EPSILON_J2000 = -2.7992225255326218e-5
MEAN_OBLIQUITY_J2000 = 0.40909280420293637


def test_nutation_at_j2000():
    d = DateTime(*J2000_TT)
    assert d.jd_tt == 2451545.0
    assert (d.j2000_to_mod() == np.eye(3)).all()
    # tod_to_teme is r3(cos(mean obliquity) * delta psi): its (0, 1) entry
    # carries delta psi to the last bit.  The series adds 106 products of
    # rounded sines, so the printed value holds to one unit in the last place
    # (6.8e-21 here, 1.4e-20 in delta psi).
    expected = math.sin(math.cos(MEAN_OBLIQUITY_J2000) * DELTA_PSI_J2000)
    assert abs(d.tod_to_teme()[0, 1] - expected) <= np.spacing(abs(expected))
    # mod_to_tod's (1, 2) entry is about -delta epsilon; its rounding is that
    # of products of numbers near 1, a few 1e-17.
    expected = (r1(-MEAN_OBLIQUITY_J2000 - DELTA_EPSILON_J2000) @ r3(-DELTA_PSI_J2000)
                @ r1(MEAN_OBLIQUITY_J2000))
    np.testing.assert_allclose(d.mod_to_tod(), expected, rtol=0, atol=2e-16)


@pytest.mark.parametrize("d", INSTANTS[:100])
def test_precession_matches_erfa_pmat76(d):
    np.testing.assert_allclose(d.j2000_to_mod(), erfa.pmat76(2400000.5, d.mjd_tt), rtol=0,
                               atol=1e-14)


def test_nutation_matches_erfa_nutm80():
    # The fundamental arguments here are the simpler IAU 1980 expressions; ERFA
    # uses its own, so the two differ by a few 1e-10 rad.
    worst = max(np.abs(d.mod_to_tod() - erfa.nutm80(2400000.5, d.mjd_tt)).max() for d in INSTANTS)
    assert worst < 5e-10


def test_gmst_matches_erfa_gmst82():
    # One double holds the UT1 Julian Date to 4.7e-10 day, which is 3e-9 rad
    # of Earth rotation; ERFA takes the date in two parts.
    worst = max(abs(wrap(d.gmst - erfa.gmst82(2400000.5, d.mjd_ut1))) for d in INSTANTS)
    assert worst < 4e-9


def test_gmst_against_erfa_fed_the_exact_date_of_the_fields():
    # The UTC Julian Date from the fields is rounded to its double (up to
    # 20 us), and the UT1 date formed from it is rounded again (up to 20 us):
    # 40 us of Earth rotation is 2.92e-9 rad.
    # The fields carry only upward, so the day may run past the month's end:
    # the date is counted from the first of the month, in whole days plus a
    # fraction, both exact.
    worst = 0.0
    for d in INSTANTS:
        base, first_of_month = erfa.cal2jd(d.year, d.month, 1)
        day = base + (first_of_month + (d.day - 1))
        fraction = (d.hour * 3600 + d.minute * 60 + d.second + d.nanosecond * 1e-9) / 86400
        ut1 = fraction + DateTimeArray([d]).ut1_minus_utc()[0] / 86400
        worst = max(worst, abs(wrap(d.gmst - erfa.gmst82(day, ut1))))
    assert worst < 2.95e-9


def test_equation_of_the_equinoxes_matches_erfa_eqeq94():
    worst = max(abs((d.gast - d.gmst) - erfa.eqeq94(2400000.5, d.mjd_tt)) for d in INSTANTS)
    assert worst < 5e-10


def test_teme_leaves_out_the_moon_node_terms():
    for d in INSTANTS[:50]:
        earth = d.teme_to_gtod() @ d.tod_to_teme()
        angle = math.atan2(earth[0, 1], earth[0, 0])
        assert abs(wrap(angle - d.gmst)) < 1e-4                      # the equation of the equinoxes
        node_terms = wrap(d.gast - angle)
        assert abs(node_terms) < 1.311e-8
        eqeq_without_node = erfa.eqeq94(2400000.5, d.mjd_tt) - node_terms
        assert wrap(angle - d.gmst) == pytest.approx(eqeq_without_node, abs=5e-10)


@pytest.mark.parametrize("d", INSTANTS[:40])
def test_polar_motion_matches_erfa_pom00(d):
    # The terrestrial frame is reached from the true pole by R1(-y) R2(-x).
    expected = erfa.pom00(d.px * ARCSEC, d.py * ARCSEC, 0.0)
    np.testing.assert_allclose(d.gtod_to_itrf(), expected, rtol=0, atol=1e-16)


def test_polar_motion_moves_the_pole_towards_x_and_away_from_y():
    # The CIP lies at x'' along the Greenwich meridian and y'' along 90 deg W,
    # so in ITRF the pole's unit vector has components (x, -y, 1).
    d = DateTime(2020, 1, 1)
    d.px, d.py = 0.3, 0.2
    pole = d.gtod_to_itrf() @ np.array([0.0, 0.0, 1.0])
    np.testing.assert_allclose(pole[:2], [0.3 * ARCSEC, -0.2 * ARCSEC], rtol=1e-9, atol=0)


def test_full_chain_matches_erfa():
    # A station on the equator: positions from the two chains agree to within
    # the nutation difference above times the Earth's radius (a few mm).
    station = np.array([6378137.0, 0.0, 0.0])
    worst = 0.0
    for d in INSTANTS[:100]:
        tt, ut1 = (2400000.5, d.mjd_tt), (2400000.5, d.mjd_ut1)
        dpsi, _ = erfa.nut80(*tt)
        # TEME's equation of the equinoxes: cos(mean obliquity) * delta psi.
        earth = erfa.rz(erfa.gmst82(*ut1) + math.cos(erfa.obl80(*tt)) * dpsi, np.eye(3))
        polar = erfa.pom00(d.px * ARCSEC, d.py * ARCSEC, 0.0)
        c2t = polar @ earth @ erfa.nutm80(*tt) @ erfa.pmat76(*tt)
        worst = max(worst, np.abs(d.itrf_to_j2000() @ station - c2t.T @ station).max())
    assert worst < 0.01


@pytest.mark.parametrize("d", INSTANTS[:30])
def test_every_matrix_is_a_rotation(d):
    for name in FRAMES:
        m = getattr(d, name)()
        np.testing.assert_allclose(m @ m.T, np.eye(3), rtol=0, atol=2e-15)
        assert np.linalg.det(m) == pytest.approx(1.0, abs=2e-15)


@pytest.mark.parametrize("d", INSTANTS[:30])
def test_itrf_to_j2000_inverts_the_chain(d):
    forward = (d.gtod_to_itrf() @ d.teme_to_gtod() @ d.tod_to_teme() @ d.mod_to_tod()
               @ d.j2000_to_mod())
    np.testing.assert_allclose(d.itrf_to_j2000(), forward.T, rtol=0, atol=2e-15)
    np.testing.assert_allclose(d.itrf_to_j2000() @ forward, np.eye(3), rtol=0, atol=2e-15)


def test_written_fields_feed_the_next_matrix_call():
    d = DateTime(2015, 3, 4, 5, 6, 7)
    original = d.itrf_to_j2000()
    d.gmst = 0.0
    assert (d.teme_to_gtod() == np.eye(3)).all()
    d.px = d.py = 0.0
    assert (d.gtod_to_itrf() == np.eye(3)).all()
    d.py = 0.5
    np.testing.assert_array_equal(d.gtod_to_itrf(), r1(-0.5 * ARCSEC))
    assert not np.allclose(d.itrf_to_j2000(), original, rtol=0, atol=1e-12)


def test_precession_angles_at_one_century():
    # At T = 1: zeta = 2306.537978", theta = 2003.842417", z = 2307.330983".
    d = DateTime(2100, 1, 1, 11, 58, 55, 816_000_000)
    t = (d.jd_tt - 2451545.0) / 36525
    assert t == pytest.approx(1.0, abs=1e-6)
    zeta = (2306.2181 * t + 0.30188 * t**2 + 0.017998 * t**3) * ARCSEC
    theta = (2004.3109 * t - 0.42665 * t**2 - 0.041833 * t**3) * ARCSEC
    z = (2306.2181 * t + 1.09468 * t**2 + 0.018203 * t**3) * ARCSEC
    r2 = np.array([[math.cos(theta), 0, -math.sin(theta)], [0, 1, 0],
                   [math.sin(theta), 0, math.cos(theta)]])
    np.testing.assert_allclose(d.j2000_to_mod(), r3(-z) @ r2 @ r3(-zeta), rtol=0, atol=1e-15)
    np.testing.assert_allclose(d.j2000_to_mod(), erfa.pmat76(2400000.5, d.mjd_tt), rtol=0,
                               atol=1e-14)


def test_matrices_are_new_private_column_major_arrays():
    d = DateTime(2020, 6, 1)
    for name in FRAMES:
        a, b = getattr(d, name)(), getattr(d, name)()
        assert a is not b and (a == b).all()
        assert a.dtype == np.float64 and a.shape == (3, 3) and a.strides == (8, 24)
        assert a.flags.writeable
        a[:] = 7.0
        assert (b != 7.0).all() and (getattr(d, name)() == b).all()


MATRIX_SOURCES = {
    "DateTime method": lambda name: getattr(DateTime(2020, 6, 1), name)(),
    "DateTimeArray list": lambda name: getattr(DateTimeArray([DateTime(2020, 6, 1)]), name)()[0],
}


@pytest.mark.parametrize("make", MATRIX_SOURCES.values(), ids=MATRIX_SOURCES.keys())
def test_matrix_arrays_view_a_private_copy_held_by_a_capsule(make):
    # The layout pybind11's Eigen conversion gives: column-major, writeable,
    # not owning its data; the base, a capsule, owns the copy and frees it
    # with the array.
    for name in FRAMES:
        a = make(name)
        assert a.flags.f_contiguous and not a.flags.c_contiguous
        assert a.flags.writeable and a.flags.aligned and not a.flags.owndata
        assert type(a.base).__name__ == "PyCapsule"
