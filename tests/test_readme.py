"""README.md stays true: its tour runs as printed, its accuracy table is what
tools/compare_with_erfa.py measures, the days it gives for the daily table are
those of data/, and it names the whole public API."""

import csv
import datetime
import doctest
import pathlib
import re
import subprocess
import sys

import numpy as np

import epochra

ROOT = pathlib.Path(__file__).resolve().parent.parent
README = (ROOT / "README.md").read_text()


def python_blocks(text):
    return re.findall(r"^```python\n(.*?)^```", text, flags=re.S | re.M)


def test_the_tour_prints_what_the_readme_shows():
    blocks = python_blocks(README)
    assert len(blocks) >= 10
    # The blocks form one session, in order, as a reader would type them.
    session = "\n".join(blocks)
    test = doctest.DocTestParser().get_doctest(session, {}, "README.md", "README.md", 0)
    assert len(test.examples) >= 50
    report = []
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    with np.printoptions():
        runner.run(test, out=report.append)
    assert runner.failures == 0, "".join(report)


def test_the_accuracy_table_is_the_measured_one():
    out = subprocess.run([sys.executable, str(ROOT / "tools" / "compare_with_erfa.py")],
                         capture_output=True, text=True, check=True).stdout
    measured = [line for line in out.splitlines() if line.startswith("|")]
    assert len(measured) == 9
    start = README.index(measured[0])
    assert README[start:].splitlines()[:9] == measured
    count, seed = re.search(r"^(\d+) instants .*\(seed (\d+)\)", out, flags=re.M).groups()
    assert f"compares each step for {count} instants" in README.replace("\n", " ")
    assert f"(seed {seed})" in README


def test_every_public_name_is_in_the_readme():
    names = [n for n in dir(epochra) if not n.startswith("_")]
    for cls in (epochra.DateTime, epochra.TimeDelta, epochra.DateTimeArray):
        names += [n for n in vars(cls) if not n.startswith("_")]
    missing = sorted({n for n in names if f"`{n}" not in README and f".{n}" not in README})
    assert not missing


def test_every_example_and_make_target_is_in_the_readme():
    for script in (ROOT / "examples").glob("*.py"):
        if script.name.startswith("_"):
            continue                      # a module the scripts share, not an example
        assert f"examples/{script.name}" in README
    for target in ("make demo", "make test", "make wheel-check", "make update-tables", "bash .ci/run"):
        assert target in README


def test_the_readme_states_the_days_of_the_daily_table_as_data_holds_them():
    with open(ROOT / "data" / "eop_daily.csv", newline="") as f:
        rows = list(csv.DictReader(f))
    observed = [r for r in rows if r["status"] == "observed"]

    def day(row):
        return (datetime.date(1858, 11, 17) + datetime.timedelta(days=int(row["mjd"]))).isoformat()
    table = (day(rows[0]), day(observed[-1]), day(rows[-1]))
    text = " ".join(README.split())
    stated = re.findall(r"table runs from (\S+), one row per day, to the last row of "
                        r"`data/eop_daily.csv` \(as committed: observed values to (\S+), "
                        r"predictions to (\S+)\)", text)
    assert stated == [table], ("write the first, last observed and last days of "
                               "data/eop_daily.csv into the README's Date range section")
    assert (f"For any instant from {table[0]} to the last day of its built-in "
            "Earth-orientation table") in text
