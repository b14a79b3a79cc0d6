"""Plot the built-in Earth-orientation table, from its first row to its last, to a PNG file.

Left: polar motion, the pole's path x against y, which circles with the
Chandler wobble (about 433 days) and the annual term.  Right: UT1 - UTC, which
drifts down as the Earth's rotation lags atomic time and jumps up by one
second at each leap second.

Everything comes from the module: the instants from linspace, the values from
the DateTimeArray accessors.  Needs matplotlib (pip install '.[examples]').

    python examples/plot_earth_orientation.py                      # earth_orientation.png
    python examples/plot_earth_orientation.py --output /tmp/eop.png --samples 2000
"""

import pathlib

import matplotlib

matplotlib.use("Agg")           # files only, no window: works without a display

import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import epochra  # noqa: E402
from epochra import DateTime  # noqa: E402
from _options import OptionParser, int_between, table_range  # noqa: E402  (beside this file)

TABLE = table_range()
FIRST = DateTime(TABLE.first.year, TABLE.first.month, TABLE.first.day)
LAST = DateTime(TABLE.last.year, TABLE.last.month, TABLE.last.day)
DAYS = round(LAST.jd_utc - FIRST.jd_utc) + 1           # one sample per daily row
# More points than a plot can show only cost memory (about 200 bytes each).
MAX_SAMPLES = 10_000_000


def sample(samples):
    """Evenly spaced instants over the table; samples=DAYS gives 00:00 UTC of every day."""
    instants = epochra.linspace(FIRST, LAST, samples)
    return {
        "mjd": np.array(instants.mjd_utc()),
        "x": np.array(instants.px()),
        "y": np.array(instants.py()),
        "ut1_utc": np.array(instants.ut1_minus_utc()),
        "tai_utc": np.array(instants.tai_minus_utc()),
    }


def date_text(d):
    return f"{d.year:04d}-{d.month:02d}-{d.day:02d}"


def year_of(mjd):
    """Decimal year of a UTC MJD, for the axes."""
    return 2000.0 + (mjd - 51544.5) / 365.25


def leap_second_positions(values):
    """Indices k where TAI - UTC has grown since sample k - 1."""
    return np.nonzero(np.diff(values["tai_utc"]) > 0)[0] + 1


def leap_second_dates(values):
    """The day each leap second took effect: the first 00:00 UTC with the new TAI - UTC.

    Samples may be days apart, so the days between the two samples around
    each step are searched one by one."""
    dates = []
    for k in leap_second_positions(values):
        before = epochra.jd_to_datetime(values["mjd"][k - 1] + 2400000.5)
        after = epochra.jd_to_datetime(values["mjd"][k] + 2400000.5)
        days = epochra.arange(DateTime(before.year, before.month, before.day),
                              after + epochra.days(1), epochra.days(1))
        steps = days.tai_minus_utc()
        first = next(i for i, v in enumerate(steps) if v == values["tai_utc"][k])
        dates.append((days[first], steps[first]))
    return dates


def plot(values, output):
    years = year_of(values["mjd"])
    leaps = leap_second_positions(values)
    fig, (pole, ut1) = plt.subplots(1, 2, figsize=(13, 5.5), layout="constrained")

    path = pole.scatter(values["x"], values["y"], c=years, s=2, cmap="viridis")
    pole.set_xlabel("x (arcsec)")
    pole.set_ylabel("y (arcsec)")
    pole.set_title("Polar motion")
    pole.set_aspect("equal", adjustable="datalim")
    fig.colorbar(path, ax=pole, label="year")

    ut1.plot(years, values["ut1_utc"], lw=1)
    for k in leaps:
        ut1.axvline(years[k], color="grey", lw=0.6, ls=":")
    ut1.set_xlabel("year (UTC)")
    ut1.set_ylabel("UT1 - UTC (s)")
    ut1.set_title(f"UT1 - UTC, {len(leaps)} leap seconds (dotted)")
    ut1.grid(alpha=0.3)

    fig.suptitle(f"epochra built-in Earth orientation, {date_text(FIRST)} .. {date_text(LAST)}, "
                 f"{len(values['mjd'])} samples")
    fig.savefig(output, dpi=110)
    plt.close(fig)


def write_plot(output="earth_orientation.png", samples=DAYS):
    """Sample, plot, write the PNG; returns its absolute path and the sampled values."""
    output = pathlib.Path(output).resolve()
    values = sample(samples)
    plot(values, output)
    return output, values


def main():
    parser = OptionParser(f"{__doc__.splitlines()[0]} The table runs from {TABLE.first} to "
                          f"{TABLE.last} (observed values to {TABLE.last_observed}, "
                          "predictions after).")
    parser.add_argument("--output", default="earth_orientation.png", help="PNG file to write")
    parser.add_argument("--samples", type=int_between(2, MAX_SAMPLES), default=DAYS,
                        help=f"instants over the span, 2 .. {MAX_SAMPLES}; the default is "
                             "every day at 00:00")
    args = parser.parse_args()
    output, values = write_plot(args.output, args.samples)
    print(f"{len(values['mjd'])} instants: x {values['x'].min():+.4f} .. {values['x'].max():+.4f}\", "
          f"y {values['y'].min():+.4f} .. {values['y'].max():+.4f}\", "
          f"UT1 - UTC {values['ut1_utc'].min():+.4f} .. {values['ut1_utc'].max():+.4f} s")
    print("leap seconds, TAI - UTC from that day on:",
          ", ".join(f"{date_text(d)} {v:.0f} s" for d, v in leap_second_dates(values)))
    print(f"Wrote the polar motion and UT1 - UTC plot to {output}")


if __name__ == "__main__":
    main()
