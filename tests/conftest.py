import csv
import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parent.parent


@pytest.fixture(scope="session")
def eop_rows():
    """The daily Earth-orientation table as the CSV holds it: (mjd, x, y, ut1-utc)."""
    with open(ROOT / "data" / "eop_daily.csv", newline="") as f:
        return [tuple(float(v) for v in row) for row in list(csv.reader(f))[1:]]
