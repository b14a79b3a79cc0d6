#!/usr/bin/env python3
"""Measure epochra's angles and frame matrices against ERFA (pyerfa).

    python tools/compare_with_erfa.py              # 5000 instants, 1992-05-01 .. 2023-11-30
    python tools/compare_with_erfa.py --count 200 --seed 1

ERFA implements the same IAU models independently.  For instants drawn at
random (uniformly in UTC) over the span of the built-in tables, each step of
the chain is compared with its ERFA counterpart, fed with epochra's own TT and
UT1 dates and polar motion, so that only the models are compared, not the
Earth-orientation data:

    j2000_to_mod   erfa.pmat76   IAU 1976 precession
    mod_to_tod     erfa.nutm80   IAU 1980 nutation
    gmst           erfa.gmst82   IAU 1982 GMST, both reduced to (-pi, pi]; a second
                                 time with ERFA fed the exact two-part UT1 date,
                                 formed from the calendar fields, to show what
                                 the one-double date of epochra costs
    gast - gmst    erfa.eqeq94   equation of the equinoxes, with the Moon-node terms
    gtod_to_itrf   erfa.pom00    polar motion, s' = 0
    itrf_to_j2000  the whole chain built from the ERFA pieces above, with
                   TEME's equation of the equinoxes cos(obl80) * dpsi (nut80)

For each the worst difference is printed as a Markdown table: for matrices the
largest element difference and the angle of the residual rotation A . B^T, for
angles the difference itself; and, to give a feel for it, how far that angle
moves a point on the Earth's equator (6378 km).
"""

from __future__ import annotations

import argparse
import math
import sys

import erfa
import numpy as np

from epochra import DateTime, DateTimeArray, jd_to_datetime

EARTH_RADIUS_M = 6378137.0
RAD_TO_MICROARCSEC = 180 / math.pi * 3600 * 1e6
FIRST, LAST = DateTime(1992, 5, 1), DateTime(2023, 11, 30)


def random_instants(count: int, seed: int) -> DateTimeArray:
    """Instants as users make them, from calendar fields: a second drawn
    uniformly in UTC, with a nanosecond field drawn uniformly too.  (An
    instant made by jd_to_datetime lies within a nanosecond of a double
    Julian Date, which would hide the rounding of the dates formed from the
    fields.)"""
    rng = np.random.default_rng(seed)
    instants = []
    for jd, nanosecond in zip(rng.uniform(FIRST.jd_utc, LAST.jd_utc, count),
                              rng.integers(0, 1_000_000_000, count)):
        d = jd_to_datetime(jd)
        instants.append(DateTime(d.year, d.month, d.day, d.hour, d.minute, d.second,
                                 int(nanosecond)))
    return DateTimeArray(instants)


def exact_ut1(d: DateTime) -> tuple[float, float]:
    """The UT1 Julian Date of the instant in two parts, formed by ERFA from the
    calendar fields (plain 86400-second days, as epochra counts them) plus
    epochra's own UT1 - UTC: exact to far below a microsecond."""
    day, fraction = erfa.dtf2d("", d.year, d.month, d.day, d.hour, d.minute,
                               d.second + d.nanosecond * 1e-9)
    return float(day), float(fraction) + DateTimeArray([d]).ut1_minus_utc()[0] / 86400.0


def wrap(angle: float) -> float:
    """The angle reduced to (-pi, pi]."""
    return math.remainder(angle, 2 * math.pi)


def residual_angle(a: np.ndarray, b: np.ndarray) -> float:
    """Angle (radians) of the small rotation a . b^T, from its antisymmetric part."""
    d = a @ b.T
    axis = np.array([d[1, 2] - d[2, 1], d[2, 0] - d[0, 2], d[0, 1] - d[1, 0]]) / 2
    return float(np.linalg.norm(axis))


def measure(instants: DateTimeArray) -> list[tuple[str, str, float | None, float]]:
    """(epochra quantity, ERFA function, worst element difference, worst angle in radians)."""
    arcsec = math.pi / 180 / 3600
    worst = {name: [0.0, 0.0] for name in ("pmat76", "nutm80", "pom00", "chain")}
    worst_gmst = worst_gmst_exact = worst_eqeq = 0.0
    for k in range(len(instants)):
        d = instants[k]
        tt, ut1 = (2400000.5, d.mjd_tt), (2400000.5, d.mjd_ut1)
        polar = erfa.pom00(d.px * arcsec, d.py * arcsec, 0.0)
        earth = erfa.rz(erfa.gmst82(*ut1) + math.cos(erfa.obl80(*tt)) * erfa.nut80(*tt)[0],
                        np.eye(3))
        pairs = {
            "pmat76": (d.j2000_to_mod(), erfa.pmat76(*tt)),
            "nutm80": (d.mod_to_tod(), erfa.nutm80(*tt)),
            "pom00": (d.gtod_to_itrf(), polar),
            "chain": (d.itrf_to_j2000(), (polar @ earth @ erfa.nutm80(*tt) @ erfa.pmat76(*tt)).T),
        }
        for name, (ours, theirs) in pairs.items():
            w = worst[name]
            w[0] = max(w[0], float(np.abs(ours - theirs).max()))
            w[1] = max(w[1], residual_angle(ours, theirs))
        worst_gmst = max(worst_gmst, abs(wrap(d.gmst - erfa.gmst82(*ut1))))
        worst_gmst_exact = max(worst_gmst_exact, abs(wrap(d.gmst - erfa.gmst82(*exact_ut1(d)))))
        worst_eqeq = max(worst_eqeq, abs((d.gast - d.gmst) - erfa.eqeq94(*tt)))
    return [
        ("`j2000_to_mod()`", "`erfa.pmat76`", *worst["pmat76"]),
        ("`mod_to_tod()`", "`erfa.nutm80`", *worst["nutm80"]),
        ("`gmst`", "`erfa.gmst82`", None, worst_gmst),
        ("`gmst`", "`erfa.gmst82`, exact UT1 from the fields", None, worst_gmst_exact),
        ("`gast - gmst`", "`erfa.eqeq94`", None, worst_eqeq),
        ("`gtod_to_itrf()`", "`erfa.pom00`", *worst["pom00"]),
        ("`itrf_to_j2000()`", "the chain of the above", *worst["chain"]),
    ]


def table(rows: list[tuple[str, str, float | None, float]]) -> str:
    lines = ["| epochra | ERFA | worst element difference | worst angle | at the equator |",
             "|---|---|---|---|---|"]
    for ours, theirs, element, angle in rows:
        element_text = "—" if element is None else f"{element:.1e}"
        lines.append(f"| {ours} | {theirs} | {element_text} | {angle:.1e} rad "
                     f"= {angle * RAD_TO_MICROARCSEC:.3g} µas | "
                     f"{angle * EARTH_RADIUS_M * 1000:.3g} mm |")
    return "\n".join(lines)


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=5000, help="instants to compare")
    parser.add_argument("--seed", type=int, default=2024, help="seed of the random instants")
    args = parser.parse_args(argv)
    instants = random_instants(args.count, args.seed)
    print(f"{len(instants)} instants drawn uniformly from {FIRST} to {LAST} UTC "
          f"(seed {args.seed}), pyerfa {erfa.__version__}:\n")
    print(table(measure(instants)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
