"""A short tour of epochra: instants, their time scales, frames and sequences."""

import math

import numpy as np

import epochra
from epochra import DateTime, DateTimeArray


def geodetic_to_itrf(lat_deg, lon_deg, height_m):
    """WGS84 geodetic coordinates to Earth-fixed Cartesian coordinates, metres."""
    a, f = 6378137.0, 1 / 298.257223563
    e2 = f * (2 - f)
    lat, lon = math.radians(lat_deg), math.radians(lon_deg)
    n = a / math.sqrt(1 - e2 * math.sin(lat) ** 2)
    return np.array([(n + height_m) * math.cos(lat) * math.cos(lon),
                     (n + height_m) * math.cos(lat) * math.sin(lon),
                     (n * (1 - e2) + height_m) * math.sin(lat)])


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
    print(f"{'instant':<30}{'MJD UTC':>16}{'MJD TT':>16}{'UT1-UTC s':>12}{'GMST rad':>12}"
          f"{'GAST rad':>12}{'x arcsec':>10}{'y arcsec':>10}")
    for k in range(0, len(day), 6):
        print(f"{str(day[k]):<30}{columns['mjd_utc'][k]:16.8f}{columns['mjd_tt'][k]:16.8f}"
              f"{columns['ut1_minus_utc'][k]:12.7f}{columns['gmst'][k]:12.8f}"
              f"{columns['gast'][k]:12.8f}{columns['px'][k]:10.6f}{columns['py'][k]:10.6f}")
    print()


def main():
    show_instants()
    show_ground_station()
    show_sequence()


if __name__ == "__main__":
    main()
