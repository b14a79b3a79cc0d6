#!/usr/bin/env python3
"""Check an installed epochra: both modules, epochra and epochra_numpy, import
from site-packages and compute, and their type stubs are installed beside them.

    make wheel-check      # builds the wheel, installs it in a new venv, runs this there

Run it with the interpreter of the environment to check, from a directory
outside the source tree.
"""

import pathlib
import sys
import sysconfig

import epochra
import epochra_numpy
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

    numpy_module = pathlib.Path(epochra_numpy.__file__).resolve()
    assert numpy_module.parent == site, f"epochra_numpy imported from {numpy_module}"
    t = epochra_numpy.Instants([2000, 2017], 1, 1, [12, 0])
    assert t.jd_tt[0] == d.jd_tt and t.tai_minus_utc.tolist() == [32.0, 37.0]
    assert (t.matrix("itrf", "j2000")[0] == m).all()
    numpy_stubs = site / "epochra_numpy-stubs"
    numpy_text = (numpy_stubs / "__init__.pyi").read_text()
    assert "class Instants" in numpy_text and (numpy_stubs / "py.typed").is_file()
    assert (site / "epochra_numpy.pyi").read_text() == numpy_text
    assert {"epochra_numpy-stubs/__init__.pyi", "epochra_numpy-stubs/py.typed",
            "epochra_numpy.pyi"} <= listed
    # The IERS files' reader ships beside epochra_numpy, which imports it to
    # load tables; this new environment has no astropy-iers-data to load from.
    assert "epochra_iers.py" in listed
    try:
        epochra_numpy.load_tables(source="astropy-iers-data")
    except ValueError as error:
        assert str(error).startswith("astropy-iers-data: the package is not installed"), error
    else:
        raise AssertionError("load_tables found an astropy-iers-data the wheel's environment lacks")

    print(f"epochra imported from {module}")
    print(f"epochra_numpy {epochra_numpy.__version__} imported from {numpy_module}: "
          "Instants gives epochra's bits, stubs installed")
    print(f"  DateTime(2000, 1, 1, 12).jd_tt = {d.jd_tt}, TAI - UTC 32 s and 37 s: ok")
    print(f"  stubs installed: {stubs}/__init__.pyi, py.typed, {site}/epochra.pyi")
    return 0


if __name__ == "__main__":
    sys.exit(main())
