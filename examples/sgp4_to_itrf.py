"""A day of SGP4 states carried from TEME to ITRF, and the ground track they trace.

The satellite's two-line element set is propagated with the `sgp4` package
(pip install '.[examples]'), which gives positions (km) and velocities (km/s)
in TEME at the UTC instants it is given.  epochra_numpy makes those instants,
hands their two-part Julian Dates to SGP4 and carries every state to the
Earth-fixed ITRF in one call, the velocity with the Earth-rotation term.  The
ground track is the geodetic latitude and longitude under the satellite
(WGS 84, by epochra_numpy.itrf_to_geodetic), written as a PNG plot.

    python examples/sgp4_to_itrf.py                              # a day, every 10 s
    python examples/sgp4_to_itrf.py --hours 3 --step 1 --plot /tmp/track.png
"""

import time

import numpy as np

from epochra_numpy import Instants, itrf_to_geodetic
from _options import OptionParser, calendar_date, int_between   # beside this file

# The International Space Station's elements of 2019-12-09 (NORAD 25544).
ISS_TLE = (
    "1 25544U 98067A   19343.69339541  .00001764  00000-0  38792-4 0  9991",
    "2 25544  51.6439 211.2001 0007417  17.6667  85.6398 15.50103472202482",
)

# WGS 84 in kilometres, the unit of SGP4's states: equatorial radius and flattening.
WGS84_KM = (6378.137, 1 / 298.257223563)


def propagate(tle, instants):
    """TEME positions (km) and velocities (km/s) at the instants, by SGP4."""
    from sgp4.api import Satrec
    satellite = Satrec.twoline2rv(*tle)
    jd1, jd2 = instants.two_part_jd("utc")
    errors, r, v = satellite.sgp4_array(jd1, jd2)
    if errors.any():
        first = int(np.flatnonzero(errors)[0])
        raise SystemExit(f"SGP4 failed at {instants[first]} (error code {errors[first]})")
    return r, v


def write_plot(path, lat, lon, title):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    # Break the line where the track crosses the antimeridian.
    lon = lon.copy()
    lon[1:][np.abs(np.diff(lon)) > 180] = np.nan
    figure, axes = plt.subplots(figsize=(10, 5.2))
    axes.plot(lon, lat, lw=0.8)
    axes.plot(lon[0], lat[0], "o", label="start")
    axes.set(xlim=(-180, 180), ylim=(-90, 90), xlabel="longitude (deg)",
             ylabel="geodetic latitude (deg)", title=title)
    axes.set_xticks(range(-180, 181, 30))
    axes.set_yticks(range(-90, 91, 30))
    axes.grid(True, lw=0.3)
    axes.legend(loc="lower left")
    figure.savefig(path, dpi=100)
    plt.close(figure)


class Steps:
    """Prints the wall time of each step as it ends."""

    def __init__(self):
        self.started = time.perf_counter()

    def done(self, what):
        now = time.perf_counter()
        print(f"  {what:<34} {(now - self.started) * 1000:9.1f} ms")
        self.started = now


def main():
    parser = OptionParser(__doc__.splitlines()[0])
    parser.add_argument("--start", type=calendar_date, default="2019-12-09",
                        help="first day, 00:00 UTC, YYYY-MM-DD")
    parser.add_argument("--hours", type=int_between(1, 24 * 7), default=24,
                        help="length of the span, hours, 1 .. 168")
    parser.add_argument("--step", type=int_between(1, 3600), default=10,
                        help="seconds between states, 1 .. 3600")
    parser.add_argument("--plot", default="sgp4_ground_track.png",
                        help="where to write the ground-track plot (PNG)")
    args = parser.parse_args()

    start = np.datetime64("{:04d}-{:02d}-{:02d}".format(*args.start), "ns")
    stop = start + np.timedelta64(args.hours, "h")
    print(f"ISS (NORAD 25544), SGP4 from {start.astype('datetime64[s]')} UTC for "
          f"{args.hours} h every {args.step} s")
    steps = Steps()
    instants = Instants.arange(start, stop, np.timedelta64(args.step, "s"))
    steps.done(f"{len(instants)} instants")
    r_teme, v_teme = propagate(ISS_TLE, instants)
    steps.done("SGP4 (TEME states)")
    r_itrf, v_itrf = instants.transform("teme", "itrf", r_teme, v_teme)
    steps.done("TEME -> ITRF, positions, velocities")
    lat, lon, height = itrf_to_geodetic(r_itrf, ellipsoid=WGS84_KM)
    steps.done("geodetic latitude, longitude")
    first = str(instants.isoformat()[0])[:19]
    write_plot(args.plot, lat, lon, f"ISS ground track from {first} UTC, {args.hours} h")
    steps.done("plot")

    speed = np.linalg.norm(v_itrf, axis=1)
    print(f"height {height.min():.1f} .. {height.max():.1f} km, "
          f"speed in ITRF {speed.min():.4f} .. {speed.max():.4f} km/s, "
          f"latitude {lat.min():+.2f} .. {lat.max():+.2f} deg")
    print(f"first state in ITRF: r {np.array2string(r_itrf[0], precision=6)} km, "
          f"v {np.array2string(v_itrf[0], precision=9)} km/s")
    print(f"Wrote the ground track to {args.plot}")


if __name__ == "__main__":
    main()
