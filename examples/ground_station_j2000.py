"""A ground station tracked over one day in the J2000 frame.

A station is fixed in the Earth (ITRF); seen from the stars (J2000) it turns
once per sidereal day.  One DateTimeArray gives every ITRF -> J2000 matrix of
the day in one call; the station's J2000 position is that matrix times its
ITRF position.

    python examples/ground_station_j2000.py              # 2020-03-20, every 15 minutes
    python examples/ground_station_j2000.py --minutes 60 --date 2023-06-21
"""

import math

import numpy as np

import epochra
from epochra import DateTime, DateTimeArray
from _options import OptionParser, calendar_date, int_between   # beside this file

# WGS84 ellipsoid.
WGS84_A = 6378137.0                 # equatorial radius, m
WGS84_F = 1 / 298.257223563         # flattening


def geodetic_to_itrf(lat_deg, lon_deg, height_m):
    """WGS84 latitude, longitude (degrees) and height (m) to ITRF x, y, z in metres."""
    e2 = WGS84_F * (2 - WGS84_F)
    lat, lon = math.radians(lat_deg), math.radians(lon_deg)
    n = WGS84_A / math.sqrt(1 - e2 * math.sin(lat) ** 2)
    return np.array([(n + height_m) * math.cos(lat) * math.cos(lon),
                     (n + height_m) * math.cos(lat) * math.sin(lon),
                     (n * (1 - e2) + height_m) * math.sin(lat)])


def day_in_steps(start, minutes_per_step):
    """start, start + step, ... up to start + 1 day, each made by calendar arithmetic.

    Adding whole minutes to the fields gives instants exactly on the grid.
    epochra.linspace(start, start + epochra.days(1), n) gives the same grid
    through a double Julian Date, whose resolution (about 40 microseconds
    today) shows as instants like 0:59:59.999986588."""
    return DateTimeArray([start + epochra.minutes(m)
                          for m in range(0, 24 * 60 + 1, minutes_per_step)])


def track(station_itrf, instants):
    """The station's J2000 positions (len(instants) x 3, metres)."""
    matrices = np.array(instants.itrf_to_j2000())      # (n, 3, 3), one call for the day
    return matrices @ station_itrf                      # one matrix-vector product per instant


def pole_of_date_in_j2000(instant):
    """Unit vector of the true pole of date in J2000 coordinates."""
    to_tod = instant.mod_to_tod() @ instant.j2000_to_mod()
    return to_tod.T @ np.array([0.0, 0.0, 1.0])


def calendar_text(d):
    """YYYY-MM-DD hh:mm:ss, for instants whose fields are normalised and whole seconds."""
    return f"{d.year:04d}-{d.month:02d}-{d.day:02d} {d.hour:02d}:{d.minute:02d}:{d.second:02d}"


def right_ascension_declination(positions):
    """Right ascension in 0..360 and declination, degrees, of each row."""
    x, y, z = positions.T
    ra = np.degrees(np.arctan2(y, x)) % 360
    dec = np.degrees(np.arctan2(z, np.hypot(x, y)))
    return ra, dec


def main():
    parser = OptionParser(__doc__.splitlines()[0])
    parser.add_argument("--date", type=calendar_date, default="2020-03-20",
                        help="UTC day to track, YYYY-MM-DD")
    parser.add_argument("--minutes", type=int_between(1, 24 * 60), default=15,
                        help="minutes between instants, 1 .. 1440")
    args = parser.parse_args()

    year, month, day = args.date
    station = geodetic_to_itrf(52.2160, 4.4197, 50.0)     # a station in the Netherlands
    instants = day_in_steps(DateTime(year, month, day), args.minutes)
    positions = track(station, instants)
    ra, dec = right_ascension_declination(positions)

    print(f"Station ITRF position: {np.array2string(station / 1000, precision=6)} km")
    print(f"{len(instants)} instants, {args.minutes} minutes apart, "
          f"from {instants[0]} to {instants[-1]} UTC\n")
    print(f"{'UTC':<20}{'x J2000 km':>14}{'y J2000 km':>14}{'z J2000 km':>14}"
          f"{'RA deg':>11}{'Dec deg':>10}")
    every = max(1, 60 // args.minutes)                    # hourly rows
    for k in range(0, len(instants), every):
        x, y, z = positions[k] / 1000
        print(f"{calendar_text(instants[k]):<20}{x:14.6f}{y:14.6f}{z:14.6f}{ra[k]:11.5f}{dec[k]:10.5f}")

    # What to check the track by.  The distance from the geocentre does not
    # change: every matrix is a rotation.  The right ascension grows by a
    # little more than a turn a day (one turn per sidereal day, 23 h 56 m 4 s).
    # The declination swings once a day: the Earth turns about the pole of
    # date, which precession and nutation have moved away from the J2000 pole.
    radius = np.linalg.norm(positions, axis=1)
    turned = np.degrees(np.unwrap(np.radians(ra)))[-1] - ra[0]
    days = instants[len(instants) - 1].jd_utc - instants[0].jd_utc
    pole = math.degrees(math.acos(pole_of_date_in_j2000(instants[0])[2]))
    print(f"\n|r| = {radius.mean() / 1000:.6f} km, varying by {np.ptp(radius) * 1e9:.0f} nm")
    print(f"right ascension advanced {turned:.4f} deg in {days:g} day(s)")
    print(f"declination swings by +-{np.ptp(dec) / 2:.4f} deg about {np.mean(dec):.4f} deg; "
          f"the pole of date is {pole:.4f} deg from the J2000 pole")


if __name__ == "__main__":
    main()
