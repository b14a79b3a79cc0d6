#!/usr/bin/env python3
"""Compare the C++ IAU 2006/2000A chain with pyerfa at random instants.

    python tools/check_cip_chain.py [--dump build/cpp/tests/cpp/dump_cip_chain] [-n 10000]

Draws instants uniformly over 1992-2027 (TT as a two-part Julian Date split
into whole day and fraction; UT1 = TT + a random offset of up to +-70 s, also
two-part; a random pole within 1" and celestial pole offsets within 1 mas),
feeds them to tools/dump_cip_chain.cpp, and compares with pyerfa given the
same numbers: X, Y and s with xys06a, the Earth rotation angle with era00,
s' with sp00, and the GCRS -> ITRS matrix with the chain of c2t06a built by
hand so that the offsets enter the same way: c2ixys(X + dX, Y + dY, s),
era00, pom00(xp, yp, sp00), c2tcio.  Prints the largest differences; exits 1
when one exceeds 1e-13 (radians, or matrix entries).
"""

from __future__ import annotations

import argparse
import pathlib
import subprocess
import sys

import erfa
import numpy as np

ROOT = pathlib.Path(__file__).resolve().parent.parent
BOUND = 1e-13
MAS = np.pi / 180 / 3600 / 1000


def instants(n: int, seed: int) -> np.ndarray:
    rng = np.random.default_rng(seed)
    jd = rng.uniform(2448622.5, 2461771.5, n)  # 1992-01-01 .. 2028-01-01
    tt1 = np.floor(jd)
    tt2 = jd - tt1
    days = rng.uniform(-70, 70, n) / 86400  # UT1 - TT
    ut1_1 = tt1.copy()
    ut1_2 = tt2 + days
    xp = rng.uniform(-1000, 1000, n) * MAS
    yp = rng.uniform(-1000, 1000, n) * MAS
    dx = rng.uniform(-1, 1, n) * MAS
    dy = rng.uniform(-1, 1, n) * MAS
    return np.column_stack([tt1, tt2, ut1_1, ut1_2, xp, yp, dx, dy])


def run_dump(dump: pathlib.Path, rows: np.ndarray) -> np.ndarray:
    text = "\n".join(" ".join(float(v).hex() for v in row) for row in rows) + "\n"
    out = subprocess.run([str(dump)], input=text, capture_output=True, text=True, check=True)
    return np.array([[float.fromhex(v) for v in line.split()] for line in out.stdout.splitlines()])


def reference(rows: np.ndarray) -> np.ndarray:
    tt1, tt2, ut1_1, ut1_2, xp, yp, dx, dy = rows.T
    x, y, s = erfa.xys06a(tt1, tt2)
    era = erfa.era00(ut1_1, ut1_2)
    sp = erfa.sp00(tt1, tt2)
    rc2i = erfa.c2ixys(x + dx, y + dy, s)
    rpom = erfa.pom00(xp, yp, sp)
    rc2t = erfa.c2tcio(rc2i, era, rpom)
    return np.column_stack([x, y, s, era, sp, rc2t.reshape(-1, 9)])


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dump", type=pathlib.Path,
                        default=ROOT / "build" / "cpp" / "tests" / "cpp" / "dump_cip_chain")
    parser.add_argument("-n", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=2006)
    args = parser.parse_args(argv)
    rows = instants(args.n, args.seed)
    ours = run_dump(args.dump, rows)
    theirs = reference(rows)
    diff = np.abs(ours - theirs)
    # The angle is taken modulo a turn: 0 and 2 pi are the same angle.
    diff[:, 3] = np.minimum(diff[:, 3], 2 * np.pi - diff[:, 3])
    worst = diff.max(axis=0)
    names = ["X", "Y", "s", "ERA", "s'"]
    for name, value in zip(names, worst):
        print(f"{name:>8}: largest difference {value:.2e} rad")
    print(f"{'matrix':>8}: largest entry difference {worst[5:].max():.2e}")
    print(f"{len(rows)} instants, pyerfa {erfa.__version__}")
    return 0 if worst.max() <= BOUND else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
