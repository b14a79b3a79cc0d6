import csv
import importlib
import os
import pathlib

import pytest
from hypothesis import HealthCheck, settings

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Property-based tests draw the same examples on every run (derandomize, no
# example database), so a red CI run is reproduced by running it again; no
# time limits, since a shared or sanitized machine runs slower.  The
# "search" profile is for hunting locally with many fresh random examples:
#   HYPOTHESIS_PROFILE=search .venv/bin/python -m pytest tests/test_properties.py
settings.register_profile("repeatable", derandomize=True, database=None, deadline=None,
                          max_examples=60, print_blob=True,
                          suppress_health_check=[HealthCheck.too_slow])
settings.register_profile("search", database=None, deadline=None, max_examples=5000,
                          print_blob=True, suppress_health_check=[HealthCheck.too_slow])
settings.load_profile(os.environ.get("HYPOTHESIS_PROFILE", "repeatable"))


@pytest.fixture(scope="session")
def eop_rows():
    """The daily Earth-orientation table as the CSV holds it: (mjd, x, y, ut1-utc),
    without the status column (observed or predicted), which the module ignores."""
    with open(ROOT / "data" / "eop_daily.csv", newline="") as f:
        return [tuple(float(v) for v in row[:4]) for row in list(csv.reader(f))[1:]]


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
