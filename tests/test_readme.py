"""README.md and docs/*.md stay true: every tour runs as printed, the accuracy
table is what tools/compare_with_erfa.py measures, the days they give for the
daily table are those of data/, every relative link leads somewhere, and
together they name the whole public API, every example and every make target."""

import csv
import datetime
import doctest
import pathlib
import re
import subprocess
import sys

import numpy as np
import pytest

import epochra
import epochra_numpy

ROOT = pathlib.Path(__file__).resolve().parent.parent
README = (ROOT / "README.md").read_text()
PAGES = [ROOT / "README.md", *sorted((ROOT / "docs").glob("*.md"))]
DOCS = "\n".join(page.read_text() for page in PAGES)
ACCURACY = (ROOT / "docs" / "accuracy.md").read_text()


def python_blocks(text):
    return re.findall(r"^```python\n(.*?)^```", text, flags=re.S | re.M)


@pytest.mark.parametrize("page", PAGES, ids=lambda p: p.relative_to(ROOT).as_posix())
def test_every_page_prints_what_it_shows(page):
    blocks = python_blocks(page.read_text())
    if not blocks:
        return
    # A page's blocks form one session, in order, as a reader would type them.
    session = "\n".join(blocks)
    name = page.relative_to(ROOT).as_posix()
    test = doctest.DocTestParser().get_doctest(session, {}, name, name, 0)
    report = []
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    with np.printoptions():
        runner.run(test, out=report.append)
    assert runner.failures == 0, "".join(report)


def test_the_tours_are_doctested_at_length():
    # A fence written other than ```python would drop a block silently.
    for name, blocks, examples in (("README.md", 1, 10), ("docs/tour.md", 10, 50)):
        text = (ROOT / name).read_text()
        found = python_blocks(text)
        assert len(found) >= blocks, name
        test = doctest.DocTestParser().get_doctest("\n".join(found), {}, name, name, 0)
        assert len(test.examples) >= examples, name


def test_the_accuracy_table_is_the_measured_one():
    out = subprocess.run([sys.executable, str(ROOT / "tools" / "compare_with_erfa.py")],
                         capture_output=True, text=True, check=True).stdout
    measured = [line for line in out.splitlines() if line.startswith("|")]
    assert len(measured) == 9
    start = ACCURACY.index(measured[0])
    assert ACCURACY[start:].splitlines()[:9] == measured
    count, seed = re.search(r"^(\d+) instants .*\(seed (\d+)\)", out, flags=re.M).groups()
    assert f"compares each step for {count} instants" in ACCURACY.replace("\n", " ")
    assert f"(seed {seed})" in ACCURACY


def test_every_public_name_is_documented():
    names = [n for module in (epochra, epochra_numpy) for n in dir(module) if not n.startswith("_")]
    for cls in (epochra.DateTime, epochra.TimeDelta, epochra.DateTimeArray, epochra_numpy.Instants):
        names += [n for n in vars(cls) if not n.startswith("_")]
    missing = sorted({n for n in names if f"`{n}" not in DOCS and f".{n}" not in DOCS})
    assert not missing, missing


def test_every_example_and_make_target_is_documented():
    for script in (ROOT / "examples").glob("*.py"):
        if script.name.startswith("_"):
            continue                      # a module the scripts share, not an example
        assert f"examples/{script.name}" in DOCS
    for target in ("make demo", "make test", "make wheel-check", "make update-tables", "bash .ci/run"):
        assert target in DOCS
    makefile = (ROOT / "Makefile").read_text()
    for target in re.findall(r"^([a-z][a-z0-9-]*):", makefile, flags=re.M):
        if target != "system-packages":   # a step of the others, not a command
            assert f"make {target}" in DOCS, target
    for command in ("make demo", "make test"):
        assert command in README


def test_the_pages_state_the_days_of_the_daily_table_as_data_holds_them():
    with open(ROOT / "data" / "eop_daily.csv", newline="") as f:
        rows = list(csv.DictReader(f))
    observed = [r for r in rows if r["status"] == "observed"]

    def day(row):
        return (datetime.date(1858, 11, 17) + datetime.timedelta(days=int(row["mjd"]))).isoformat()
    table = (day(rows[0]), day(observed[-1]), day(rows[-1]))
    for name in ("README.md", "docs/data.md"):
        text = " ".join((ROOT / name).read_text().split())
        stated = re.findall(r"table runs from (\S+), one row per day, to the last row of "
                            r"`data/eop_daily.csv` \(as committed: observed values to (\S+), "
                            r"predictions to (\S+)\)", text)
        assert stated == [table], (f"write the first, last observed and last days of "
                                   f"data/eop_daily.csv into {name}")
    assert (f"For any instant from {table[0]} to the last day of its built-in "
            "Earth-orientation table") in " ".join(README.split())


def anchor(heading):
    """The fragment a Markdown renderer gives a heading, as GitHub forms it."""
    text = heading.strip().lower().replace("`", "")
    return re.sub(r"[^\w\- ]", "", text).replace(" ", "-")


def test_every_relative_link_leads_to_a_file_and_heading():
    for page in PAGES:
        for target in re.findall(r"\]\(([^)\s]+)\)", page.read_text()):
            if re.match(r"[a-z]+:", target):
                continue
            path, _, fragment = target.partition("#")
            linked = (page.parent / path).resolve() if path else page
            assert linked.exists(), f"{page.name}: {target}"
            if fragment:
                headings = re.findall(r"^#+ (.*)$", linked.read_text(), flags=re.M)
                assert fragment in {anchor(h) for h in headings}, f"{page.name}: {target}"
