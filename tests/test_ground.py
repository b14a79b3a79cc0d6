"""The ground: geodetic coordinates against ERFA and by round trip, look
angles by geometry and against astropy and skyfield where installed, and
passes against a dense reference."""

import itertools
import pickle

import erfa
import numpy as np
import pytest

from epochra_numpy import Instants, Station, geodetic_to_itrf, itrf_to_geodetic
from sigint import sigint_during_call   # beside this file

WGS84 = (6378137.0, 1 / 298.257223563)
ELLIPSOIDS = {"wgs84": 1, "grs80": 2}      # ERFA's identifiers


def angle_error(a, b):
    """Difference of two angles in degrees, as radians, across the +-180 wrap."""
    return np.abs(np.radians((np.asarray(a) - b + 180) % 360 - 180))


# --- geodetic <-> ITRF ---------------------------------------------------------

LATITUDES = [-90, -89.9999999, -45, -1e-9, 0, 1e-9, 30, 89.9999999, 90]
LONGITUDES = [-180, -90, 0, 37.5, 179.999]
HEIGHTS = [-6000e3, -1000e3, -1, 0, 1, 400e3, 36000e3, 400000e3]


@pytest.mark.parametrize("ellipsoid", ["wgs84", "grs80", (6378.137, 1 / 298.257223563),
                                       (6371e3, 0.0)])
def test_there_and_back_at_the_poles_equator_and_height_extremes(ellipsoid):
    lat, lon, h = (np.array(v, float) for v in zip(*itertools.product(LATITUDES, LONGITUDES,
                                                                        HEIGHTS)))
    if isinstance(ellipsoid, tuple) and ellipsoid[0] < 1e5:
        h = h / 1000                                  # an ellipsoid in km takes km
    xyz = geodetic_to_itrf(lat, lon, h, ellipsoid=ellipsoid)
    lat2, lon2, h2 = itrf_to_geodetic(xyz, ellipsoid=ellipsoid)
    unit = 1e-3 if isinstance(ellipsoid, tuple) and ellipsoid[0] < 1e5 else 1.0
    assert np.abs(h2 - h).max() <= 1e-4 * unit
    assert angle_error(lat2, lat).max() <= 1e-11
    off_axis = np.abs(lat) < 90
    assert angle_error(lon2, lon)[off_axis].max() <= 1e-11
    assert np.linalg.norm(geodetic_to_itrf(lat2, lon2, h2, ellipsoid=ellipsoid) - xyz,
                          axis=-1).max() <= 1e-4 * unit


def test_the_geocentre_and_the_points_around_it_come_back():
    # Within 60 km of the geocentre, where up to four normals of the ellipsoid
    # meet at a point: any of them is a valid answer, so the test is the way back.
    g = np.linspace(-60e3, 60e3, 41)
    xyz = np.stack(np.meshgrid(g, [0.0, 1e3, 25e3], g, indexing="ij"), axis=-1).reshape(-1, 3)
    xyz = np.concatenate([xyz, [[0, 0, 0], [1e-300, 0, 0], [0, 0, -1e-300], [42697.67, 0, 0]]])
    lat, lon, h = itrf_to_geodetic(xyz)
    assert np.isfinite(lat).all() and np.isfinite(h).all()
    assert np.abs(geodetic_to_itrf(lat, lon, h) - xyz).max() <= 1e-4
    # The geocentre: under the north pole, the polar radius b down.
    assert (lat[-4], lon[-4]) == (90.0, 0.0)
    assert h[-4] == pytest.approx(-WGS84[0] * (1 - WGS84[1]), abs=1e-8)


def random_points(n, lowest, name, seed=29):
    rng = np.random.default_rng(seed)
    lat = np.degrees(np.arcsin(rng.uniform(-1, 1, n)))
    lon = rng.uniform(-180, 180, n)
    h = np.concatenate([rng.uniform(lowest, 1e3, n // 2), 10 ** rng.uniform(3, 8.6, n - n // 2)])
    return lat, lon, h, geodetic_to_itrf(lat, lon, h, ellipsoid=name)


@pytest.mark.parametrize("name", ELLIPSOIDS)
def test_agrees_with_erfa_from_1000_km_below_to_400000_km_above(name):
    lat, lon, h, xyz = random_points(10**6, -1000e3, name)
    assert np.abs(xyz - erfa.gd2gc(ELLIPSOIDS[name], np.radians(lon), np.radians(lat), h)).max() \
        <= 1e-4
    elong, phi, height = erfa.gc2gd(ELLIPSOIDS[name], xyz)
    lat2, lon2, h2 = itrf_to_geodetic(xyz, ellipsoid=name)
    assert np.abs(h2 - height).max() <= 1e-4
    # The latitudes differ by ERFA's: against the latitude the points were
    # made from, its error reaches 2.6e-11 rad from 1000 to 10^5 km up, and
    # 2e-12 rad 1000 km down (the next test goes deeper); ours stays below 1e-15.
    assert angle_error(lat2, np.degrees(phi)).max() <= 3e-11
    assert angle_error(lat2, lat).max() <= 1e-15
    assert angle_error(lon2, np.degrees(elong)).max() <= 1e-11


def test_deep_below_the_surface_erfa_drifts_and_the_exact_inverse_does_not():
    # Down to 6000 km below, ERFA's heights still agree to 0.1 mm, but its
    # latitude drifts (1.9e-5 rad at -6000 km), and its own way back misses
    # the point by up to 6 m; ours comes back to a few nanometres.
    lat, lon, h, xyz = random_points(20000, -6000e3, "wgs84")
    elong, phi, height = erfa.gc2gd(1, xyz)
    lat2, lon2, h2 = itrf_to_geodetic(xyz)
    assert np.abs(h2 - height).max() <= 1e-4
    assert angle_error(lat2, lat).max() <= 1e-14
    erfa_miss = np.abs(erfa.gd2gc(1, elong, phi, height) - xyz).max()
    assert erfa_miss > 1 and np.abs(geodetic_to_itrf(lat2, lon2, h2) - xyz).max() < 1e-6


def test_each_point_comes_out_the_same_alone_or_in_any_place_of_an_array():
    # Points run in blocks of vector lanes, the few the two fixed Newton steps
    # do not cover (near the geocentre, far out, NaN) again by the iteration:
    # neither the block nor the neighbours may change a point's bits.
    rng = np.random.default_rng(7)
    directions = rng.normal(size=(40, 3))
    directions /= np.linalg.norm(directions, axis=1)[:, None]
    sixth = WGS84[0] / 6                              # where the lanes' region begins
    radii = rng.choice([7e6, 4.2e7, 4e8, 1e12, 3e5, sixth * (1 - 1e-12), sixth * (1 + 1e-12)], 40)
    xyz = np.concatenate([directions * radii[:, None], [[0, 0, 7e6], [np.nan, 1, 2]]])
    together = itrf_to_geodetic(xyz)
    for k in range(len(xyz)):
        alone = itrf_to_geodetic(xyz[k])
        for a, b in zip(alone, together):
            assert a.tobytes() == b[k].tobytes()
    for start in (1, 5, 13):
        for a, b in zip(itrf_to_geodetic(xyz[start:]), together):
            assert a.tobytes() == b[start:].tobytes()
    # Either side of the lanes' edge the point comes back to a few nanometres.
    lat, lon, h = together
    edge = np.abs(radii - sixth) < 1
    assert edge.any()
    assert np.abs(geodetic_to_itrf(lat, lon, h)[:40][edge] - xyz[:40][edge]).max() < 1e-7


def test_shapes_broadcast_and_the_named_ellipsoids_are_their_pairs():
    xyz = geodetic_to_itrf([[10.0], [20.0]], [1.0, 2.0, 3.0], 5.0)
    assert xyz.shape == (2, 3, 3)
    assert itrf_to_geodetic(xyz)[0].shape == (2, 3)
    assert geodetic_to_itrf(0.0, 0.0).tolist() == [6378137.0, 0.0, 0.0]
    assert (geodetic_to_itrf(45, 45, 0, "wgs84") == geodetic_to_itrf(45, 45, 0, WGS84)).all()
    for coordinates in ([np.nan, 0, 0], [0, np.nan, 0], [7e6, 0, np.nan]):
        assert np.isnan(itrf_to_geodetic(coordinates)).all()
    assert np.isnan(STATIONS.look_angles([np.nan, 0, 0]).azimuth).all()


@pytest.mark.parametrize("call, error, message", [
    (lambda: itrf_to_geodetic(np.zeros((4, 2))), ValueError, r"xyz: expected shape \(\.\.\., 3\)"),
    (lambda: itrf_to_geodetic(np.zeros(3, complex)), TypeError, "xyz: expected real numbers"),
    (lambda: geodetic_to_itrf(0, 0, 0, "clarke"), ValueError, "'clarke' is not one of"),
    (lambda: geodetic_to_itrf(0, 0, 0, (6378e3, 1.5)), ValueError, "0 <= f < 1"),
    (lambda: geodetic_to_itrf([0, 1], [0, 1, 2]), ValueError, "shape mismatch"),
    (lambda: Station(91, 0), ValueError, r"Station\[0\]: latitude must lie in \[-90, 90\]"),
])
def test_bad_arguments_are_named(call, error, message):
    with pytest.raises(error, match=message):
        call()


# --- stations and look angles --------------------------------------------------

STATIONS = Station([52.2160, -35.4014, 19.8206], [4.4197, 148.9817, -155.4681],
                   [50.0, 680.0, 4205.0])
START = np.datetime64("2019-12-09T00:00", "ns")


def circular_orbit(seconds):
    """ITRF positions (m) and velocities (m/s) of a circular orbit 400 km up,
    inclined 51.6 deg, under an Earth turning at 7.292115e-5 rad/s: exact,
    independent of the module."""
    gm, a, inc, node = 3.986004418e14, 6778137.0, np.radians(51.6), np.radians(30)
    n, omega = np.sqrt(gm / a**3), 7.292115e-5
    u = n * seconds + 1.0
    p = np.array([np.cos(node), np.sin(node), 0.0])
    q = np.array([-np.sin(node) * np.cos(inc), np.cos(node) * np.cos(inc), np.sin(inc)])
    r = a * (np.cos(u)[:, None] * p + np.sin(u)[:, None] * q)
    v = a * n * (-np.sin(u)[:, None] * p + np.cos(u)[:, None] * q)
    theta = omega * seconds
    c, s = np.cos(theta)[:, None], np.sin(theta)[:, None]

    def earth_fixed(x):
        return np.stack([c[:, 0] * x[:, 0] + s[:, 0] * x[:, 1],
                         -s[:, 0] * x[:, 0] + c[:, 0] * x[:, 1], x[:, 2]], axis=1)
    r_f = earth_fixed(r)
    v_f = earth_fixed(v) - np.cross([0.0, 0.0, omega], r_f)
    return r_f, v_f


@pytest.mark.parametrize("station, text", [
    (Station(52.216, 4.4197, 50.0),
     "Station(lat=52.216, lon=4.4197, height=50.0, ellipsoid='wgs84')"),
    (Station([52.216, -35.4014], [4.4197, 148.9817], 0, "grs80"),
     "Station(lat=[52.216, -35.4014], lon=[4.4197, 148.9817], height=[0.0, 0.0], "
     "ellipsoid='grs80')"),
    (Station(0.1, 0.2, ellipsoid=(6378.0, 0.0)),
     "Station(lat=0.1, lon=0.2, height=0.0, ellipsoid=(6378.0, 0.0))"),
    (Station(np.arange(10.0), 5.0),
     "Station(lat=[0., 1., ..., 8., 9.], lon=[5., 5., ..., 5., 5.], height=[0., 0., ..., 0., 0.], "
     "ellipsoid='wgs84')"),
])
def test_repr_gives_the_positions_and_the_ellipsoid(station, text):
    assert repr(station) == text


@pytest.mark.parametrize("station", [STATIONS, Station(-33.9, 18.4, 12.0),
                                     Station([[1.0], [2.0]], [3.0, 4.0, 5.0], 6.0,
                                             ellipsoid=(6378.0, 1 / 300))])
def test_a_pickled_station_sees_exactly_what_the_original_sees(station):
    restored = pickle.loads(pickle.dumps(station))
    assert type(restored) is Station and repr(restored) == repr(station)
    assert restored.shape == station.shape and restored.ellipsoid == station.ellipsoid
    r, v = circular_orbit(np.arange(0.0, 600.0, 10.0))
    if station.ellipsoid[0] < 1e5:
        r, v = r / 1000, v / 1000                     # an ellipsoid in km takes km
    for name in ("azimuth", "elevation", "range", "range_rate"):
        assert getattr(restored.look_angles(r, v), name).tobytes() == \
            getattr(station.look_angles(r, v), name).tobytes()
    assert restored.itrf.tobytes() == station.itrf.tobytes()
    with pytest.raises(ValueError, match="expected the pickled state"):
        Station.__new__(Station).__setstate__((1.0, 2.0))


@pytest.mark.parametrize("enu, azimuth, elevation", [
    ((0, 1, 0), 0, 0), ((1, 0, 0), 90, 0), ((0, -1, 0), 180, 0), ((-1, 0, 0), 270, 0),
    ((1, 1, np.sqrt(2)), 45, 45), ((-1, -1e-30, 0), 270, 0), ((0, 0, 1), None, 90),
    ((3, -4, -5), 180 - np.degrees(np.arctan2(3, 4)), -45),
])
def test_look_angles_of_points_placed_in_the_local_axes(enu, azimuth, elevation):
    station = Station(-33.9, 18.4, 12.0)
    up = geodetic_to_itrf(-33.9, 18.4, 1012.0) - station.itrf
    # A chord symmetric about the station is parallel to the tangent, east.
    east = geodetic_to_itrf(-33.9, 18.401, 12.0) - geodetic_to_itrf(-33.9, 18.399, 12.0)
    east /= np.linalg.norm(east)
    up /= np.linalg.norm(up)
    north = np.cross(up, east)
    r = station.itrf + 1e5 * (enu[0] * east + enu[1] * north + enu[2] * up)
    angles = station.look_angles(r)
    assert angles.azimuth.shape == ()
    # The axes above are differences of 6e6 m coordinates over 1 km: their
    # directions are good to about 1e-12, so the lengths to 1e-12 of the range.
    length = 1e5 * np.linalg.norm(enu)
    assert 0 <= angles.azimuth < 360
    if azimuth is not None:                          # none at the zenith
        assert angle_error(angles.azimuth, azimuth) <= 1e-11
    assert abs(angles.elevation - elevation) <= 1e-9
    assert abs(angles.range - length) <= 1e-12 * length
    assert np.abs(station.enu(r) - 1e5 * np.array(enu)).max() <= 1e-12 * length


def test_n_instants_by_m_stations_and_range_rate():
    seconds = np.arange(0.0, 6000.0, 10.0)
    r, v = circular_orbit(seconds)
    angles = STATIONS.look_angles(r, v)
    assert angles.azimuth.shape == angles.range_rate.shape == (600, 3)
    assert STATIONS.enu(r).shape == (600, 3, 3)
    one = Station(STATIONS.lat[1], STATIONS.lon[1], STATIONS.height[1]).look_angles(r, v)
    assert (one.elevation == angles.elevation[:, 1]).all()
    # The range rate is the derivative of the range: central differences over
    # 0.01 s, good to 1e-4 m/s (the range's rounding over 0.02 s is 5e-7 m/s).
    ahead = STATIONS.look_angles(circular_orbit(seconds + 0.01)[0]).range
    behind = STATIONS.look_angles(circular_orbit(seconds - 0.01)[0]).range
    assert np.abs((ahead - behind) / 0.02 - angles.range_rate).max() < 1e-4


def test_range_rate_without_velocities_is_a_clear_error():
    angles = STATIONS.look_angles(np.array([7e6, 0, 0]))
    assert angles.elevation.shape == (3,)
    with pytest.raises(ValueError, match="range_rate needs velocities: pass v to "):
        angles.range_rate


@pytest.mark.parametrize("call, error, message", [
    (lambda t, r: STATIONS.look_angles(r, r[:, :2]), ValueError, r"v: expected shape \(\.\.\., 3\)"),
    (lambda t, r: STATIONS.look_angles(r, r[:5]), ValueError, r"v: expected the shape of r"),
    (lambda t, r: STATIONS.look_angles(r, frame="teme"), ValueError, "instants: states in 'teme'"),
    (lambda t, r: STATIONS.enu(r, instants=t, frame="icrs"), ValueError, "frame: 'icrs' is not"),
    (lambda t, r: STATIONS.find_passes(t, r[:-1]), ValueError, r"r: expected shape \(600, 3\)"),
    (lambda t, r: STATIONS.find_passes(r, r), TypeError, "instants: expected epochra_numpy.Inst"),
    (lambda t, r: STATIONS.find_passes(t, r, min_elevation=95), ValueError, "min_elevation"),
])
def test_bad_states_are_named(call, error, message):
    t = Instants.arange(START, START + np.timedelta64(6000, "s"), np.timedelta64(10, "s"))
    with pytest.raises(error, match=message):
        call(t, circular_orbit(np.arange(600) * 10.0)[0])


def test_states_in_another_frame_are_carried_to_itrf_first():
    t = Instants.arange(START, START + np.timedelta64(600, "s"), np.timedelta64(10, "s"))
    r, v = circular_orbit(np.arange(60) * 10.0)
    r_teme, v_teme = t.transform("itrf", "teme", r, v)
    direct = STATIONS.look_angles(r, v)
    carried = STATIONS.look_angles(r_teme, v_teme, instants=t, frame="teme")
    for name in ("azimuth", "elevation", "range", "range_rate"):
        assert np.allclose(getattr(carried, name), getattr(direct, name), rtol=1e-12, atol=1e-8)


@pytest.fixture(scope="module")
def peer_case():
    """1e4 instants a minute apart, each a LEO-like ITRF position, and three stations."""
    t = Instants.arange(START, START + np.timedelta64(10**4, "m"), np.timedelta64(1, "m"))
    r, v = circular_orbit(np.arange(10**4) * 60.0)
    return t, r, v, STATIONS.look_angles(r, v)


def test_agrees_with_astropy_altaz(peer_case):
    pytest.importorskip("astropy")
    from astropy import units as u
    from astropy.coordinates import AltAz, CartesianRepresentation, EarthLocation, ITRS
    from astropy.time import Time
    t, r, _, ours = peer_case
    jd1, jd2 = t.two_part_jd("utc")
    when = Time(jd1, jd2, format="jd", scale="utc")
    for j in range(3):
        site = EarthLocation.from_geodetic(STATIONS.lon[j] * u.deg, STATIONS.lat[j] * u.deg,
                                           STATIONS.height[j] * u.m)
        # Topocentric ITRS to AltAz is astropy's geometric path (a rotation):
        # no aberration, no refraction at pressure 0.
        relative = CartesianRepresentation(*(r - STATIONS.itrf[j]).T, unit=u.m)
        seen = ITRS(relative, obstime=when, location=site).transform_to(
            AltAz(obstime=when, location=site, pressure=0 * u.hPa))
        assert angle_error(seen.az.deg, ours.azimuth[:, j]).max() <= 1e-9
        assert angle_error(seen.alt.deg, ours.elevation[:, j]).max() <= 1e-9
        assert np.abs(seen.distance.to_value(u.m) - ours.range[:, j]).max() <= 1e-3


def test_agrees_with_skyfield_altaz(peer_case):
    pytest.importorskip("skyfield")
    from skyfield.api import Distance, Velocity, load, wgs84
    from skyfield.framelib import itrs
    from skyfield.positionlib import ICRF
    _, r, v, ours = peer_case
    when = load.timescale(builtin=True).utc(2019, 12, 9, 0, np.arange(10**4))
    for j in range(3):
        site = wgs84.latlon(STATIONS.lat[j], STATIONS.lon[j], elevation_m=STATIONS.height[j])
        # (satellite - station).at(t): the Earth-fixed line of sight, seen
        # from the station's horizon.
        seen = ICRF.from_time_and_frame_vectors(when, itrs, Distance(m=(r - site.itrs_xyz.m).T),
                                                Velocity(km_per_s=v.T / 1000))
        seen.center = site
        alt, az, distance = seen.altaz()
        assert angle_error(az.degrees, ours.azimuth[:, j]).max() <= 1e-9
        assert angle_error(alt.degrees, ours.elevation[:, j]).max() <= 1e-9
        assert np.abs(distance.m - ours.range[:, j]).max() <= 1e-3


# --- passes --------------------------------------------------------------------

def dense_crossing(station, seconds, rising, mask):
    """The mask crossing near `seconds`, from the exact orbit sampled every
    0.01 s over +-15 s and linear interpolation between the two samples around it."""
    grid = seconds + np.arange(-1500, 1501) * 0.01
    e = station.look_angles(circular_orbit(grid)[0]).elevation - mask
    k = np.flatnonzero((e[:-1] < 0) & (e[1:] >= 0) if rising else (e[:-1] >= 0) & (e[1:] < 0))
    assert len(k) == 1
    k = k[0]
    return grid[k] + 0.01 * e[k] / (e[k] - e[k + 1])


def test_a_track_inside_a_pass_has_neither_rise_nor_set():
    t = Instants.arange(START, START + np.timedelta64(30, "s"), np.timedelta64(10, "s"))
    overhead = geodetic_to_itrf(STATIONS.lat[0], STATIONS.lon[0], STATIONS.height[0] + 500e3)
    for n in (1, 3):
        passes = STATIONS.find_passes(t[:n], np.tile(overhead, (n, 1)), min_elevation=10)
        assert len(passes) == 1 and passes["station"][0] == 0
        assert np.isnat(passes["rise"][0]) and np.isnat(passes["set"][0])
        assert passes["culmination_elevation"][0] == pytest.approx(90)


@pytest.mark.parametrize("with_velocity", [True, False])
def test_rise_and_set_within_a_few_ms_of_a_dense_reference(with_velocity):
    day = 86400
    t = Instants.arange(START, START + np.timedelta64(day, "s"), np.timedelta64(10, "s"))
    r, v = circular_orbit(np.arange(day // 10) * 10.0)
    mask = 10.0
    passes = STATIONS.find_passes(t, r, v if with_velocity else None, min_elevation=mask)
    assert len(passes) >= 6 and set(passes["station"]) == {0, 1, 2}
    worst = worst_peak = 0.0
    for p in passes:
        station = Station(STATIONS.lat[p["station"]], STATIONS.lon[p["station"]],
                          STATIONS.height[p["station"]])
        for field, rising in (("rise", True), ("set", False)):
            if np.isnat(p[field]):
                continue
            ours = (p[field] - START) / np.timedelta64(1, "s")
            worst = max(worst, abs(ours - dense_crossing(station, ours, rising, mask)))
        culmination = (p["culmination"] - START) / np.timedelta64(1, "s")
        assert p["rise"] < p["culmination"] < p["set"] or np.isnat(p["rise"]) or np.isnat(p["set"])
        grid = culmination + np.arange(-1000, 1001) * 0.01
        dense = station.look_angles(circular_orbit(grid)[0]).elevation
        worst_peak = max(worst_peak, abs(dense.max() - p["culmination_elevation"]))
    print(f"worst rise or set {worst:.2e} s, culmination {worst_peak:.2e} deg")
    # The cubic's own error is a few 1e-7 s with velocities; without them the
    # divided differences leave a few 1e-5 s and 1e-6 deg.
    assert worst < (1e-5 if with_velocity else 1e-3)
    assert worst_peak < (1e-7 if with_velocity else 1e-5)


# --- Ctrl-C --------------------------------------------------------------------

MANY = np.tile([[7e6, 1e6, 2e6]], (2_000_000, 1))
LONG_CALLS = {
    "itrf_to_geodetic": lambda: [itrf_to_geodetic(MANY) for _ in range(20)],
    "geodetic_to_itrf": lambda: [geodetic_to_itrf(MANY[:, 0], 0.0) for _ in range(20)],
    "look_angles": lambda: [STATIONS.look_angles(MANY) for _ in range(20)],
}


@pytest.mark.parametrize("call", LONG_CALLS.values(), ids=LONG_CALLS.keys())
def test_sigint_interrupts_a_long_call(call):
    with sigint_during_call():
        with pytest.raises(KeyboardInterrupt):
            call()
