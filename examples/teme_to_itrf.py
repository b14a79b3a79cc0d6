"""A TEME state vector, as an SGP4 propagator gives it, carried to ITRF.

SGP4 gives position and velocity in TEME (true equator, mean equinox of the
instant).  Two rotations take them to the Earth-fixed ITRF:

    TEME --teme_to_gtod()--> GTOD --gtod_to_itrf()--> ITRF
          Earth rotation, GMST      polar motion

A position only needs the two matrices.  A velocity needs one more term,
because GTOD and ITRF turn with the Earth while TEME does not (see
state_teme_to_itrf below).

    python examples/teme_to_itrf.py
"""


import numpy as np

from epochra import DateTime, DateTimeArray
from _options import OptionParser   # beside this file

# The Earth's nominal rotation rate, rad/s: the rate of the Earth rotation
# angle, 2 pi * 1.00273781191135448 / 86400 (IERS).  The length-of-day excess
# (about 1 ms) changes it by about 1e-8 of itself, some 1e-5 m/s at 7000 km:
# far below an SGP4 velocity's accuracy, so it is left out here.
EARTH_ROTATION_RATE = 7.292115146706979e-5
OMEGA = np.array([0.0, 0.0, EARTH_ROTATION_RATE])


def state_teme_to_itrf(instant, r_teme, v_teme):
    """Position (km) and velocity (km/s) in TEME at instant, to ITRF.

    The position is rotated: r_gtod = G r_teme, with G = teme_to_gtod(), a
    rotation about the z axis by GMST, which grows at the Earth's rotation
    rate omega.  Differentiating r_gtod = G(t) r_teme(t) gives

        v_gtod = G v_teme + (dG/dt) r_teme = G v_teme - omega x r_gtod

    The second term is the velocity a body fixed in TEME appears to have to
    someone turning with the Earth: at 7000 km it is about 0.5 km/s, so
    rotating the velocity alone is badly wrong.  Polar motion W =
    gtod_to_itrf() changes by milliarcseconds a day, so its rate is
    negligible and the velocity is simply rotated: v_itrf = W v_gtod.
    """
    g = instant.teme_to_gtod()
    w = instant.gtod_to_itrf()
    r_gtod = g @ r_teme
    v_gtod = g @ v_teme - np.cross(OMEGA, r_gtod)
    return w @ r_gtod, w @ v_gtod


def states_teme_to_itrf(instants, r_teme, v_teme):
    """The same for many states at once: r_teme and v_teme are (n, 3) arrays."""
    g = np.array(instants.teme_to_gtod())          # (n, 3, 3)
    w = np.array(instants.gtod_to_itrf())
    r_gtod = np.einsum("nij,nj->ni", g, r_teme)
    v_gtod = np.einsum("nij,nj->ni", g, v_teme) - np.cross(OMEGA, r_gtod)
    return np.einsum("nij,nj->ni", w, r_gtod), np.einsum("nij,nj->ni", w, v_gtod)


def published_case():
    # The worked example of Vallado et al. (2006), "Revisiting Spacetrack
    # Report #3", AIAA 2006-6753: an SGP4 state at 2004-04-06 07:51:28.386009
    # UTC, and its ITRF form computed there with the IERS values of the day
    # (x = -0.140682", y = 0.333309", UT1 - UTC = -0.4399619 s).
    instant = DateTime(2004, 4, 6, 7, 51, 28, 386_009_000)
    r_teme = np.array([5094.18016210, 6127.64465950, 6380.34453270])     # km
    v_teme = np.array([-4.746131487, 0.785818041, 5.531931288])          # km/s
    r_itrf = np.array([-1033.4793830, 7901.2952754, 6380.3565958])
    v_itrf = np.array([-3.225636520, -2.872451450, 5.531924446])
    return instant, r_teme, v_teme, r_itrf, v_itrf


def main():
    OptionParser(__doc__.splitlines()[0]).parse_args()
    instant, r_teme, v_teme, r_expected, v_expected = published_case()
    offsets = DateTimeArray([instant])
    print(f"Instant {instant} UTC: UT1 - UTC {offsets.ut1_minus_utc()[0]:+.7f} s, "
          f"polar motion x {instant.px:+.6f}\"  y {instant.py:+.6f}\" (built-in table)")
    r_itrf, v_itrf = state_teme_to_itrf(instant, r_teme, v_teme)
    print(f"r TEME  {np.array2string(r_teme, precision=8)} km")
    print(f"v TEME  {np.array2string(v_teme, precision=9)} km/s")
    print(f"r ITRF  {np.array2string(r_itrf, precision=8)} km")
    print(f"v ITRF  {np.array2string(v_itrf, precision=9)} km/s")
    print(f"against the published ITRF state: |dr| = "
          f"{np.linalg.norm(r_itrf - r_expected) * 1000:.3f} m, |dv| = "
          f"{np.linalg.norm(v_itrf - v_expected) * 1e6:.3f} mm/s")
    rotated_only = instant.gtod_to_itrf() @ instant.teme_to_gtod() @ v_teme
    print(f"rotating the velocity without the omega x r term is off by "
          f"{np.linalg.norm(rotated_only - v_expected):.3f} km/s")

    # The published state was computed with other Earth-orientation values;
    # most of the difference is UT1 - UTC, i.e. where the Earth has turned to.
    dut1 = offsets.ut1_minus_utc()[0] - (-0.4399619)
    along = EARTH_ROTATION_RATE * np.hypot(r_itrf[0], r_itrf[1]) * dut1 * 1000
    print(f"  (UT1 - UTC differs from the published value by {dut1 * 1000:+.3f} ms, "
          f"which turns the position by {abs(along):.3f} m)")

    # A check that needs no published numbers: a point fixed in the Earth.
    # Its TEME velocity, by central differences over +-10 s, carried to ITRF
    # comes out as zero but for the rounding of the dates: GMST is computed
    # from one double UT1 Julian Date, which resolves a step of the double
    # (about 40 us), so each of the two positions may be turned by up to
    # that step of the Earth's rotation, and their difference over 20 s
    # carries both.
    station = np.array([3904.379031, 301.776019, 5017.604053])           # km, ITRF
    around = DateTimeArray([DateTime(2020, 3, 20, 11, 59, 50), DateTime(2020, 3, 20, 12),
                            DateTime(2020, 3, 20, 12, 0, 10)])
    to_teme = [(w @ g).T for w, g in zip(around.gtod_to_itrf(), around.teme_to_gtod())]
    positions = np.array([m @ station for m in to_teme])
    v_station = (positions[2] - positions[0]) / 20.0
    r_back, v_back = state_teme_to_itrf(around[1], positions[1], v_station)
    date_step = np.spacing(around[1].jd_ut1) * 86400                      # seconds
    turned_mm = EARTH_ROTATION_RATE * np.hypot(station[0], station[1]) * date_step * 1e6
    print(f"\nA ground station: TEME speed {np.linalg.norm(v_station):.6f} km/s; back in ITRF: "
          f"|r - station| {np.linalg.norm(r_back - station) * 1e9:.3f} um, "
          f"speed {np.linalg.norm(v_back) * 1e6:.3f} mm/s")
    print(f"  (zero but for the rounding of the dates: a double UT1 Julian Date resolves "
          f"{date_step * 1e6:.0f} us, {turned_mm:.1f} mm of the station's turning, so the "
          f"difference of two positions over 20 s may be off by up to "
          f"{2 * turned_mm / 20:.2f} mm/s)")

    # Many states at once, as a propagator's output comes: the published
    # state's neighbours, one a minute (moved along a straight line, which is
    # enough to compare the two functions).
    instants = DateTimeArray([DateTime(2004, 4, 6, 7, 51 + m, 28, 386_009_000)
                              for m in range(10)])
    r_many = r_teme + np.outer(np.arange(10) * 60.0, v_teme)
    v_many = np.tile(v_teme, (10, 1))
    r_all, v_all = states_teme_to_itrf(instants, r_many, v_many)
    one_by_one = [state_teme_to_itrf(instants[k], r_many[k], v_many[k]) for k in range(10)]
    worst = max(max(np.abs(r_all[k] - r).max(), np.abs(v_all[k] - v).max())
                for k, (r, v) in enumerate(one_by_one))
    print(f"{len(instants)} states in one call; largest difference from one state at a time: "
          f"{worst:.1e} km, km/s")


if __name__ == "__main__":
    main()
