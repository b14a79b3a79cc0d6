"""A short tour of epochra: instants, their time scales, durations, frames,
sequences, and a plot of the built-in Earth-orientation table.

    python examples/demo.py                       # what `make demo` runs
    python examples/demo.py --plot /tmp/eop.png   # write the plot elsewhere
"""

import datetime

import numpy as np

import epochra
from epochra import DateTime, DateTimeArray
from _options import OptionParser, table_range        # beside this file
from ground_station_j2000 import geodetic_to_itrf   # the example beside this one


def show_instants():
    print("== Instants and their time scales ==")
    instants = [DateTime(2000, 1, 1, 12), DateTime(1992, 6, 30, 12), DateTime(2017, 1, 1),
                DateTime(2023, 11, 30, 6, 30, 15, 250_000_000)]
    offsets = DateTimeArray(instants)   # TAI - UTC and UT1 - UTC are gathered by arrays
    for d, tai_utc, ut1_utc in zip(instants, offsets.tai_minus_utc(), offsets.ut1_minus_utc()):
        print(d)
        print(f"  JD   UTC {d.jd_utc:.9f}   UT1 {d.jd_ut1:.9f}   TAI {d.jd_tai:.9f}   TT {d.jd_tt:.9f}")
        print(f"  MJD  UTC {d.mjd_utc:.9f}     UT1 {d.mjd_ut1:.9f}     TAI {d.mjd_tai:.9f}     TT {d.mjd_tt:.9f}")
        print(f"  TAI - UTC {tai_utc:.0f} s   UT1 - UTC {ut1_utc:+.7f} s   "
              f"polar motion x {d.px:+.5f}\"  y {d.py:+.5f}\"")
        print(f"  GMST {d.gmst:+.12f} rad   GAST {d.gast:+.12f} rad")
    print()


def show_ground_station():
    print("== A ground station carried from ITRF to J2000 over one day ==")
    station = geodetic_to_itrf(52.2160, 4.4197, 50.0)    # a station in the Netherlands
    print(f"ITRF position (m): {np.array2string(station, precision=3)}")
    np.set_printoptions(precision=12, suppress=False, floatmode="fixed")
    for hour in (0, 6, 12, 18):
        d = DateTime(2020, 3, 20, hour)
        m = d.itrf_to_j2000()
        print(f"{d}  itrf_to_j2000 =")
        print(m)
        print(f"  J2000 position (m): {np.array2string(m @ station, precision=3)}")
    np.set_printoptions()
    print()


def show_sequence():
    print("== One day in 10-minute steps (linspace), shown hourly ==")
    day = epochra.linspace(DateTime(2020, 3, 20), DateTime(2020, 3, 21), 145)
    columns = {name: getattr(day, name)() for name in
               ("mjd_utc", "mjd_tt", "ut1_minus_utc", "gmst", "gast", "px", "py")}
    print(f"{len(day)} instants from {day[0]} to {day[-1]}")
    print("linspace steps in double UTC Julian Dates, truncated to the nanosecond: 0:59:59.999986588\n"
          "is 13.4 us before 1:00, and 2:0:0.13411 is 13411 ns after 2:00 (the digits after the\n"
          "point are the nanosecond count, not padded)")
    print(f"{'instant':<30}{'MJD UTC':>16}{'MJD TT':>16}{'UT1-UTC s':>12}{'GMST rad':>12}"
          f"{'GAST rad':>12}{'x arcsec':>10}{'y arcsec':>10}")
    for k in range(0, len(day), 6):
        print(f"{str(day[k]):<30}{columns['mjd_utc'][k]:16.8f}{columns['mjd_tt'][k]:16.8f}"
              f"{columns['ut1_minus_utc'][k]:12.7f}{columns['gmst'][k]:12.8f}"
              f"{columns['gast'][k]:12.8f}{columns['px'][k]:10.6f}{columns['py'][k]:10.6f}")
    print()


def show_durations():
    print("== Durations: calendar arithmetic, field by field ==")
    d = DateTime(2020, 1, 31, 23, 30)
    print(f"{d} + 45 minutes       = {d + epochra.minutes(45)}    (carried into the next day)")
    print(f"{d} + 1 month          = {d + epochra.months(1)}     (days are not folded into months)")
    later = DateTime(2021, 3, 1)
    delta = later - d
    print(f"{later} - {d} = {delta}")
    print(f"  total_seconds() = {delta.total_seconds():.1f}  (a month counts 31 days, a year 365.25)")
    print(f"  elapsed by Julian Date: {(later.jd_utc - d.jd_utc) * 86400:.1f} s")
    print()


def show_julian_dates():
    print("== Julian Dates and the clock ==")
    for jd in (2451545.0, 2460000.25, 2458849.5 + 1 / 24):
        print(f"jd_to_datetime({jd!r:<18}) = {epochra.jd_to_datetime(jd)!r}")
    now = epochra.now()
    offsets = DateTimeArray([now])
    print(f"now() = {now!r}: JD UTC {now.jd_utc:.6f}, TAI - UTC {offsets.tai_minus_utc()[0]:.0f} s, "
          f"UT1 - UTC {offsets.ut1_minus_utc()[0]:+.7f} s ({source_of_today(now)})")
    print()


def source_of_today(now):
    """Where UT1 - UTC and polar motion of the instant `now` come from."""
    table = table_range()
    today = datetime.date(now.year, now.month, now.day)
    if today < table.first:
        return f"before the daily table, which starts on {table.first}: its first row holds"
    if today < table.last_observed:
        return "interpolated between observed daily rows"
    if today < table.last:
        return (f"interpolated from the IERS predictions; the observed rows end on "
                f"{table.last_observed}")
    return f"the daily table ends on {table.last}: its last row holds"


def show_plot(path):
    print("== The built-in Earth-orientation table, plotted ==")
    try:
        from plot_earth_orientation import write_plot
    except ImportError as missing:     # matplotlib is an optional extra
        print(f"No plot: {missing}. Install it with: pip install '.[examples]'")
        return
    output, values = write_plot(path)
    print(f"Sampled {len(values['mjd'])} days, {values['mjd'][0]:.0f} .. {values['mjd'][-1]:.0f} MJD")
    print(f"Wrote the polar motion and UT1 - UTC plot to {output}")


def main():
    parser = OptionParser("A short tour of epochra.")
    parser.add_argument("--plot", default="earth_orientation.png",
                        help="PNG file for the Earth-orientation plot")
    args = parser.parse_args()
    show_instants()
    show_durations()
    show_julian_dates()
    show_ground_station()
    show_sequence()
    show_plot(args.plot)


if __name__ == "__main__":
    main()
