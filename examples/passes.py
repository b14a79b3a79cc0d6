"""A week of ISS passes over three ground stations, and a sky plot of one.

The ISS's two-line elements are propagated with the `sgp4` package
(pip install '.[examples]') every 10 s for a week; epochra_numpy carries the
TEME states to ITRF, finds every pass above the elevation mask over the three
stations in one call (rise, culmination and set, refined between the samples
on the Hermite cubic of positions and velocities), prints them, and draws the
passes over the first station on a polar sky plot (azimuth clockwise from
north, elevation from the horizon at the rim to the zenith at the centre).

    python examples/passes.py                          # what `make demo` runs
    python examples/passes.py --days 2 --min-elevation 20 --plot /tmp/sky.png
"""

import numpy as np

from epochra_numpy import Instants, Station
from _options import OptionParser, calendar_date, int_between   # beside this file
from sgp4_to_itrf import ISS_TLE, Steps, propagate              # the example beside this one

# name, geodetic latitude and longitude (degrees), height (m, WGS 84).
STATIONS = [
    ("Delft", 52.0116, 4.3571, 0.0),
    ("Canberra", -35.4014, 148.9817, 680.0),
    ("Houston", 29.5593, -95.0900, 10.0),
]


def utc(t):
    return str(t.astype("datetime64[s]")).replace("T", " ") if not np.isnat(t) else "-" * 19


def print_passes(passes):
    for j, (name, *_) in enumerate(STATIONS):
        mine = passes[passes["station"] == j]
        print(f"\n{name}: {len(mine)} passes")
        print(f"  {'rise (UTC)':<19}   az    {'culmination':<19}  elev   az    "
              f"{'set':<19}   az   minutes")
        for p in mine:
            minutes = (p["set"] - p["rise"]) / np.timedelta64(60, "s")
            print(f"  {utc(p['rise'])} {p['rise_azimuth']:5.0f}  {utc(p['culmination'])} "
                  f"{p['culmination_elevation']:5.1f} {p['culmination_azimuth']:5.0f}  "
                  f"{utc(p['set'])} {p['set_azimuth']:5.0f}  {minutes:5.1f}")


def write_sky_plot(path, station, times, r, passes, min_elevation, title):
    """Each pass over `station` as a track of azimuth and elevation."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    figure = plt.figure(figsize=(7, 7.4))
    axes = figure.add_subplot(projection="polar")
    axes.set_theta_zero_location("N")
    axes.set_theta_direction(-1)                       # azimuth clockwise, as seen from below
    for p in passes:
        inside = (times >= p["rise"]) & (times <= p["set"])
        seen = station.look_angles(r[inside])
        axes.plot(np.radians(seen.azimuth), 90 - seen.elevation, lw=0.9)
        axes.plot(np.radians(p["culmination_azimuth"]), 90 - p["culmination_elevation"], "k.",
                  ms=3)
    axes.set_rlim(0, 90)                               # the horizon at the rim
    axes.set_rticks([0, 30, 60, 90 - min_elevation, 90])
    axes.set_yticklabels(["90", "60", "30", f"{min_elevation:g}", ""])
    axes.set_title(title, pad=18)
    figure.savefig(path, dpi=100)
    plt.close(figure)


def main():
    parser = OptionParser(__doc__.splitlines()[0])
    parser.add_argument("--start", type=calendar_date, default="2019-12-09",
                        help="first day, 00:00 UTC, YYYY-MM-DD")
    parser.add_argument("--days", type=int_between(1, 14), default=7,
                        help="length of the span, days, 1 .. 14")
    parser.add_argument("--step", type=int_between(1, 60), default=10,
                        help="seconds between states, 1 .. 60")
    parser.add_argument("--min-elevation", type=int_between(0, 60), default=10,
                        help="elevation mask, degrees, 0 .. 60")
    parser.add_argument("--plot", default="iss_passes_sky.png",
                        help="where to write the sky plot of the first station (PNG)")
    args = parser.parse_args()

    start = np.datetime64("{:04d}-{:02d}-{:02d}".format(*args.start), "ns")
    stop = start + np.timedelta64(args.days, "D")
    print(f"ISS (NORAD 25544) passes above {args.min_elevation} deg, SGP4 from "
          f"{start.astype('datetime64[s]')} UTC for {args.days} days every {args.step} s")
    steps = Steps()
    instants = Instants.arange(start, stop, np.timedelta64(args.step, "s"))
    steps.done(f"{len(instants)} instants")
    r_teme, v_teme = propagate(ISS_TLE, instants)
    steps.done("SGP4 (TEME states)")
    # SGP4 works in km; the ground stations in metres.
    r_itrf, v_itrf = instants.transform("teme", "itrf", r_teme * 1e3, v_teme * 1e3)
    steps.done("TEME -> ITRF, positions, velocities")
    names, lat, lon, height = zip(*STATIONS)
    stations = Station(lat, lon, height)
    passes = stations.find_passes(instants, r_itrf, v_itrf, min_elevation=args.min_elevation)
    steps.done(f"{len(passes)} passes over {len(names)} stations")
    print_passes(passes)

    first = Station(lat[0], lon[0], height[0])
    write_sky_plot(args.plot, first, instants.to_datetime64(), r_itrf,
                   passes[passes["station"] == 0], args.min_elevation,
                   f"ISS over {names[0]}, {args.days} days from {utc(start)[:10]}")
    print(f"\nWrote the sky plot of the passes over {names[0]} to {args.plot}")


if __name__ == "__main__":
    main()
