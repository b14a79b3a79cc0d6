"""States in EME2000, as a CCSDS OEM file gives them, carried to ITRF and TEME.

Orbit-determination output and CCSDS Orbit Ephemeris Messages give states in
EME2000: the mean equator and equinox of J2000.0, tied to the GCRS by the
IAU 2006 frame bias.  epochra_numpy carries them by the IERS 2010 chain

    EME2000 --bias--> GCRS --X, Y, s, dX, dY--> CIRS --ERA--> TIRS --pole, s'--> ITRF

and on to TEME through the Earth-fixed frame.  Read as the classical "j2000"
instead, the same numbers land about a metre away at 7000 km: the frame bias,
the pole error of the IAU 1976/1980 models and the celestial pole offsets.

    python examples/eme2000_to_itrf.py
"""

import numpy as np

from epochra_numpy import Instants
from _options import OptionParser   # beside this file

# A few lines of an OEM data block (REF_FRAME = EME2000, TIME_SYSTEM = UTC):
# epoch, x y z in km, vx vy vz in km/s; a LEO near 7000 km.
OEM_LINES = """\
2024-03-01T00:00:00.000 -2578.447716 -6239.337498 1212.962839 -1.902345 -0.556143 -7.382452
2024-03-01T00:01:00.000 -2690.004186 -6264.032373 769.204356 -1.815014 -0.266817 -7.404437
2024-03-01T00:02:00.000 -2796.253349 -6271.380305 323.851458 -1.725693 0.022883 -7.435014
2024-03-01T12:00:00.000 5102.508958 4728.506812 -1310.217711 3.125624 -1.712131 6.953231
"""


def read_oem(text):
    """The epochs as Instants and the states as (n, 3) arrays, km and km/s."""
    rows = [line.split() for line in text.splitlines() if line.strip()]
    epochs = np.array([row[0] for row in rows], dtype="datetime64[ns]")
    numbers = np.array([[float(x) for x in row[1:]] for row in rows])
    return Instants.from_datetime64(epochs), numbers[:, :3], numbers[:, 3:]


def astropy_itrs(t, r_gcrs):
    """The GCRS positions (km) in astropy's ITRS, with astropy's own IERS data;
    None where astropy is not installed."""
    try:
        from astropy import units as u
        from astropy.coordinates import GCRS, ITRS, CartesianRepresentation
        from astropy.time import Time
        from astropy.utils import iers
    except ImportError:
        return None
    iers.conf.auto_download = False     # the bundled tables, offline
    jd1, jd2 = t.two_part_jd("utc")
    time = Time(jd1, jd2, format="jd", scale="utc")
    gcrs = GCRS(CartesianRepresentation(r_gcrs.T * u.km), obstime=time)
    return gcrs.transform_to(ITRS(obstime=time)).cartesian.xyz.to_value(u.km).T


def main():
    OptionParser(__doc__.splitlines()[0]).parse_args()
    t, r, v = read_oem(OEM_LINES)
    r_itrf, v_itrf = t.transform("eme2000", "itrf", r, v)
    r_teme, v_teme = t.transform("eme2000", "teme", r, v)
    # The same numbers read as the classical J2000 of the IAU 1976/1980 chain.
    r_classical, v_classical = t.transform("j2000", "itrf", r, v)
    r_teme_classical, _ = t.transform("j2000", "teme", r, v)
    print("epoch (UTC)                    r ITRF (km)                          "
          "v ITRF (km/s)")
    for k, stamp in enumerate(t.isoformat()):
        print(f"{stamp[:23]}  {np.array2string(r_itrf[k], precision=6, floatmode='fixed')}  "
              f"{np.array2string(v_itrf[k], precision=6, floatmode='fixed')}")
    print("\nr TEME (km):")
    for k in range(len(t)):
        print(f"  {np.array2string(r_teme[k], precision=6, floatmode='fixed')}")
    itrf_m = np.linalg.norm(r_itrf - r_classical, axis=1) * 1e3
    teme_m = np.linalg.norm(r_teme - r_teme_classical, axis=1) * 1e3
    print("\nEME2000 read as the classical J2000 instead, largest difference:")
    print(f"  ITRF position  {itrf_m.max():.3f} m")
    print(f"  TEME position  {teme_m.max():.3f} m")
    print(f"  ITRF velocity  "
          f"{np.linalg.norm(v_itrf - v_classical, axis=1).max() * 1e6:.3f} mm/s")
    r_astropy = astropy_itrs(t, t.transform("eme2000", "gcrs", r))
    if r_astropy is None:
        print("\nastropy is not installed: no comparison with it.")
    else:
        with_offsets = np.linalg.norm(r_itrf - r_astropy, axis=1).max() * 1e3
        without = t.transform("eme2000", "itrf", r, pole_offsets=False)
        no_offsets = np.linalg.norm(without - r_astropy, axis=1).max() * 1e3
        print("\nAgainst astropy's GCRS -> ITRS (its own IERS data, no dX, dY):")
        print(f"  with the celestial pole offsets     {with_offsets * 1e3:.1f} mm")
        print(f"  pole_offsets=False, as astropy      {no_offsets * 1e3:.1f} mm")


if __name__ == "__main__":
    main()
