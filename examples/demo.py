"""A short tour of epochra: instants on the UTC scale and what they carry."""

import epochra


def show_instant(d):
    print(f"{d.year:04d}-{d.month:02d}-{d.day:02d} {d.hour:02d}:{d.minute:02d}:{d.second:02d}"
          f".{d.nanosecond:09d} UTC")
    print(f"  JD  UTC {d.jd_utc:.9f}  UT1 {d.jd_ut1:.9f}  TAI {d.jd_tai:.9f}  TT {d.jd_tt:.9f}")
    print(f"  MJD UTC {d.mjd_utc:.9f}  UT1 {d.mjd_ut1:.9f}  TAI {d.mjd_tai:.9f}  TT {d.mjd_tt:.9f}")
    print(f"  TAI - UTC {(d.mjd_tai - d.mjd_utc) * 86400:.6f} s   UT1 - UTC {(d.mjd_ut1 - d.mjd_utc) * 86400:+.6f} s")
    print(f"  polar motion x {d.px:+.6f}\"  y {d.py:+.6f}\"")


def main():
    for fields in [(2000, 1, 1, 12), (1992, 6, 30, 12), (2017, 1, 1), (2023, 11, 30)]:
        show_instant(epochra.DateTime(*fields))
        print()


if __name__ == "__main__":
    main()
