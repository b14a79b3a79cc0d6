import csv
import importlib
import os
import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parent.parent


@pytest.fixture(scope="session")
def eop_rows():
    """The daily Earth-orientation table as the CSV holds it: (mjd, x, y, ut1-utc)."""
    with open(ROOT / "data" / "eop_daily.csv", newline="") as f:
        return [tuple(float(v) for v in row) for row in list(csv.reader(f))[1:]]


@pytest.fixture
def extra():
    """extra(name) imports a package of the `examples` extra, or skips the test without it.

    CI sets EPOCHRA_REQUIRE_EXTRAS=1, so that there a missing package fails
    the test instead of skipping it quietly."""
    def require(name):
        if os.environ.get("EPOCHRA_REQUIRE_EXTRAS") == "1":
            return importlib.import_module(name)
        return pytest.importorskip(name)
    return require
