#!/usr/bin/env python3
"""Check an installed epochra: the module imports from site-packages, computes,
and its type stubs are installed beside it.

    make wheel-check      # builds the wheel, installs it in a new venv, runs this there

Run it with the interpreter of the environment to check, from a directory
outside the source tree.
"""

import pathlib
import sys
import sysconfig

import epochra
from epochra import DateTime, DateTimeArray


def main():
    site = pathlib.Path(sysconfig.get_paths()["platlib"]).resolve()
    module = pathlib.Path(epochra.__file__).resolve()
    assert module.parent == site, f"epochra imported from {module}, not from {site}"

    d = DateTime(2000, 1, 1, 12)
    assert d.jd_tt == 2451545.0007428704, d.jd_tt
    assert DateTimeArray([d, DateTime(2017, 1, 1)]).tai_minus_utc() == [32.0, 37.0]
    m = d.itrf_to_j2000()
    assert m.shape == (3, 3) and abs(m @ m.T - __import__("numpy").eye(3)).max() < 1e-15

    stubs = site / "epochra-stubs"
    text = (stubs / "__init__.pyi").read_text()
    assert "class DateTimeArray" in text
    assert (stubs / "py.typed").is_file()
    assert (site / "epochra.pyi").read_text() == text
    record = next(site.glob("epochra-*.dist-info")) / "RECORD"
    listed = {line.split(",")[0] for line in record.read_text().splitlines()}
    assert {"epochra-stubs/__init__.pyi", "epochra-stubs/py.typed", "epochra.pyi"} <= listed

    print(f"epochra imported from {module}")
    print(f"  DateTime(2000, 1, 1, 12).jd_tt = {d.jd_tt}, TAI - UTC 32 s and 37 s: ok")
    print(f"  stubs installed: {stubs}/__init__.pyi, py.typed, {site}/epochra.pyi")
    return 0


if __name__ == "__main__":
    sys.exit(main())
