"""The ground, side by side with its peers: look angles of 10^6 ITRF positions
from one station, and geodetic latitude, longitude and height of 10^6 points.

    python benchmarks/bench_ground.py [--size 1000000] [--repeat 7]

Look angles (azimuth, elevation, range) from the same Earth-fixed positions:
- numpy      the same formulas vectorised in NumPy: the station's east, north
             and up axes, three dot products, two arctan2, a square root
- skyfield   wgs84.latlon and altaz() of the line of sight built from the
             ITRS vectors (ICRF.from_time_and_frame_vectors with the station
             as its centre): what (satellite - station).at(t).altaz() does,
             10^5 instants a call (10^6 at once takes several GB)
- astropy    ITRS positions relative to an EarthLocation, to AltAz with
             pressure 0: its geometric topocentric path
Geodetic latitude, longitude and height from x, y, z:
- erfa       erfa.gc2gd(1, xyz) (WGS 84)
and the way there, geodetic_to_itrf against erfa.gd2gc (no target).

skyfield and astropy are timed where installed (`bench` extra).  Each
comparison runs the two sides alternately in this one process, one thread;
the figure is the median over the repetitions of the ratio ours / peer.  A
table goes to standard output, then one line of JSON; the exit status is 1
when a target is missed.
"""

from __future__ import annotations

import argparse
import json
import pathlib
import platform
import sys

import erfa
import numpy as np

from epochra_numpy import Instants, Station, geodetic_to_itrf, itrf_to_geodetic

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from bench_numpy_vs_erfa import machine  # noqa: E402
from bench_vs_erfa import compare  # noqa: E402

TARGETS = {"look angles vs numpy": 0.5, "look angles vs skyfield": 0.2,
           "look angles vs astropy": 0.01, "itrf_to_geodetic vs erfa.gc2gd": 0.3}
LAT, LON, HEIGHT = 52.0116, 4.3571, 0.0      # Delft
SKYFIELD_BLOCK = 100_000


def positions(n):
    """A LEO track in ITRF (m), every 10 s: a circular orbit 400 km up,
    inclined 51.6 deg, under the turning Earth."""
    seconds = np.arange(n) * 10.0
    a, inc = 6778137.0, np.radians(51.6)
    u = np.sqrt(3.986004418e14 / a**3) * seconds
    theta = 7.292115e-5 * seconds
    x, y, z = a * np.cos(u), a * np.sin(u) * np.cos(inc), a * np.sin(u) * np.sin(inc)
    return np.stack([np.cos(theta) * x + np.sin(theta) * y,
                     -np.sin(theta) * x + np.cos(theta) * y, z], axis=1)


def numpy_look_angles(r):
    lat, lon = np.radians(LAT), np.radians(LON)
    sin_lat, cos_lat, sin_lon, cos_lon = np.sin(lat), np.cos(lat), np.sin(lon), np.cos(lon)
    d = r - geodetic_to_itrf(LAT, LON, HEIGHT)
    x, y, z = d[:, 0], d[:, 1], d[:, 2]
    east = -sin_lon * x + cos_lon * y
    north = -sin_lat * cos_lon * x - sin_lat * sin_lon * y + cos_lat * z
    up = cos_lat * cos_lon * x + cos_lat * sin_lon * y + sin_lat * z
    azimuth = np.degrees(np.arctan2(east, north)) % 360
    elevation = np.degrees(np.arctan2(up, np.hypot(east, north)))
    return azimuth, elevation, np.sqrt(x * x + y * y + z * z)


def skyfield_look_angles(n):
    try:
        from skyfield.api import Distance, Velocity, load, wgs84
        from skyfield.framelib import itrs
        from skyfield.positionlib import ICRF
    except ImportError:
        return None
    site = wgs84.latlon(LAT, LON, elevation_m=HEIGHT)
    timescale = load.timescale(builtin=True)
    # skyfield's Earth rotation for 10^6 instants at once takes several GB
    # (its nutation series as arrays), so it gets them 10^5 at a time.
    blocks = [timescale.utc(2020, 1, 1, 0, 0, np.arange(k, min(k + SKYFIELD_BLOCK, n)) * 10.0)
              for k in range(0, n, SKYFIELD_BLOCK)]

    def task(r):
        seen = []
        for k, when in zip(range(0, n, SKYFIELD_BLOCK), blocks):
            part = r[k:k + SKYFIELD_BLOCK]
            line = ICRF.from_time_and_frame_vectors(when, itrs,
                                                    Distance(m=(part - site.itrs_xyz.m).T),
                                                    Velocity(km_per_s=np.zeros(part.T.shape)))
            line.center = site
            seen.append(line.altaz())
        return seen
    return task


def astropy_look_angles(t):
    try:
        from astropy import units as u
        from astropy.coordinates import AltAz, CartesianRepresentation, EarthLocation, ITRS
        from astropy.time import Time
        from astropy.utils import iers
    except ImportError:
        return None
    iers.conf.auto_download = False
    site = EarthLocation.from_geodetic(LON * u.deg, LAT * u.deg, HEIGHT * u.m)
    when = Time(*t.two_part_jd("utc"), format="jd", scale="utc")
    frame = AltAz(obstime=when, location=site, pressure=0 * u.hPa)
    origin = site.get_itrs().cartesian.xyz.to_value(u.m)

    def task(r):
        relative = CartesianRepresentation(*(r.T - origin[:, None]), unit=u.m)
        seen = ITRS(relative, obstime=when, location=site).transform_to(frame)
        return seen.az.deg, seen.alt.deg, seen.distance.to_value(u.m)
    return task


def run(n, repeat):
    t = Instants.arange(np.datetime64("2020-01-01", "ns"),
                        np.datetime64("2020-01-01", "ns") + n * np.timedelta64(10, "s"),
                        np.timedelta64(10, "s"))
    r = positions(n)
    station = Station(LAT, LON, HEIGHT)
    ours = lambda: station.look_angles(r)   # noqa: E731
    rows = {"look angles vs numpy": compare(ours, lambda: numpy_look_angles(r), repeat)}
    for name, peer in (("skyfield", skyfield_look_angles(n)), ("astropy", astropy_look_angles(t))):
        if peer is not None:
            rows[f"look angles vs {name}"] = compare(ours, lambda peer=peer: peer(r), repeat)
    rows["itrf_to_geodetic vs erfa.gc2gd"] = compare(lambda: itrf_to_geodetic(r),
                                                     lambda: erfa.gc2gd(1, r), repeat)
    lat, lon, h = itrf_to_geodetic(r)
    lat_rad, lon_rad = np.radians(lat), np.radians(lon)
    rows["geodetic_to_itrf vs erfa.gd2gc"] = compare(lambda: geodetic_to_itrf(lat, lon, h),
                                                     lambda: erfa.gd2gc(1, lon_rad, lat_rad, h),
                                                     repeat)
    return rows


def report(n, repeat, rows):
    print(f"The ground: epochra_numpy vs NumPy {np.__version__}, pyerfa {erfa.__version__}"
          f"{'' if 'look angles vs skyfield' in rows else ', skyfield not installed'}"
          f"{'' if 'look angles vs astropy' in rows else ', astropy not installed'}; "
          f"Python {platform.python_version()}, {machine()}")
    print(f"{n} points, one station, medians of {repeat} alternate runs, one thread; "
          f"ratio = epochra / peer\n")
    print(f"{'task':<32} {'epochra':>10} {'peer':>10} {'ratio':>7}  target")
    missed = []
    for name, row in rows.items():
        line = (f"{name:<32} {row['epochra_s'] * 1e3:>8.1f}ms {row['peer_s'] * 1e3:>8.1f}ms "
                f"{row['ratio']:>7.3f}")
        if name in TARGETS:
            ok = row["ratio"] <= TARGETS[name]
            missed += [] if ok else [name]
            line += f"  [<= {TARGETS[name]}] {'ok' if ok else 'MISSED'}"
        print(line)
    print(json.dumps({"size": n, "repeat": repeat, "machine": machine(), "rows": rows,
                      "targets": TARGETS, "missed": missed}))
    return missed


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=7)
    args = parser.parse_args(argv)
    return 1 if report(args.size, args.repeat, run(args.size, args.repeat)) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
