"""tools/update_tables.py: the rules of appending IERS values to the built-in
tables, and every refusal, on small IERS files in their real formats
(tests/fixtures/iers/, described in its README).  The tool runs on copies of
data/ and src/data/; the module is not rebuilt here."""

import csv
import datetime
import hashlib
import io
import importlib.util
import pathlib
import shutil
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "fixtures" / "iers"
TOOL = ROOT / "tools" / "update_tables.py"
SHIPPED_ROWS = 11536
# SHA-256 of the first four fields (mjd, x, y, UT1 - UTC) of the 11536 shipped
# rows, each row as "mjd,x,y,ut1\n": the history that no update may rewrite.
SHIPPED_HISTORY_SHA256 = "fe0691818ccd4f9f1a494ca19fd58cdc3e7939d3dd8d0972aecf1cc3c89142d3"
# Inside the expiry of every good fixture, so that they never rot.
TODAY = datetime.date(2026, 1, 15)


def load_tool():
    found = importlib.util.spec_from_file_location("update_tables", TOOL)
    module = importlib.util.module_from_spec(found)
    sys.modules["update_tables"] = module           # dataclasses look their module up
    found.loader.exec_module(module)
    return module


tool = load_tool()


def snapshot(*folders):
    return {p: p.read_bytes() for folder in folders for p in sorted(folder.iterdir())}


def csv_rows(path):
    with open(path, newline="") as f:
        return list(csv.reader(f))[1:]


def tables_up_to(tmp_path, last_mjd, leap_seconds_before="9999"):
    """Copies of data/ and src/data/, as (data, sources) folders, holding the
    daily rows to last_mjd and the leap seconds dated before the given text,
    with the sources regenerated to match."""
    data, sources = tmp_path / "data", tmp_path / "src_data"
    shutil.copytree(ROOT / "data", data)
    shutil.copytree(ROOT / "src" / "data", sources)
    lines = (data / "eop_daily.csv").read_text().splitlines(keepends=True)
    (data / "eop_daily.csv").write_text("".join(l for l in lines if not l[:1].isdigit()
                                                or int(l.split(",")[0]) <= last_mjd))
    lines = (data / "leap_seconds.csv").read_text().splitlines(keepends=True)
    (data / "leap_seconds.csv").write_text("".join(l for l in lines if not l[:1].isdigit()
                                                   or l[:4] < leap_seconds_before))
    for name, text in tool.generate_tables.generate(data).items():
        (sources / name).write_text(text)
    return data, sources


@pytest.fixture
def tables(tmp_path):
    """The tables as shipped, to 2023-11-30, whatever data/ has gained since."""
    return tables_up_to(tmp_path, 60278)


@pytest.fixture
def tables_before_2017(tmp_path):
    """The tables as they stood before the 2017 leap second: daily rows to
    2016-12-24, leap seconds to 2015-07-01."""
    return tables_up_to(tmp_path, 57746, leap_seconds_before="2017")


def run_tool(data, sources, finals, leap_seconds, *options, today=TODAY):
    return subprocess.run([sys.executable, str(TOOL), "--finals", str(FIXTURES / finals),
                           "--leap-seconds", str(FIXTURES / leap_seconds),
                           "--data-dir", str(data), "--output-dir", str(sources),
                           "--today", today.isoformat(), *options],
                          capture_output=True, text=True)


def update(tables, finals, leap_seconds="Leap_Second.dat", observed_only=False, today=TODAY):
    data, sources = tables
    return tool.update(FIXTURES / finals, FIXTURES / leap_seconds, data, sources, today,
                       observed_only, out=io.StringIO())


# --- the shipped history ---------------------------------------------------

def test_the_shipped_history_is_never_rewritten():
    rows = csv_rows(ROOT / "data" / "eop_daily.csv")
    shipped = rows[:SHIPPED_ROWS]
    text = "".join(",".join(row[:4]) + "\n" for row in shipped)
    assert hashlib.sha256(text.encode()).hexdigest() == SHIPPED_HISTORY_SHA256
    assert (shipped[0][0], shipped[-1][0]) == ("48743", "60278")
    assert {row[4] for row in shipped} == {"observed"}


def test_the_committed_table_is_sound_for_the_tool():
    # The committed CSV files read back through the tool's own checks.
    table = tool.read_daily_table(ROOT / "data" / "eop_daily.csv")
    leaps = tool.read_leap_table(ROOT / "data" / "leap_seconds.csv")
    tool.check_ut1_steps([(row, "eop_daily.csv") for row in table], leaps)
    assert len(leaps) >= 28


# --- appending ----------------------------------------------------------------

def test_end_to_end_appends_the_new_days_and_marks_the_predictions(tables):
    data, sources = tables
    shipped = (data / "eop_daily.csv").read_text().splitlines()[:SHIPPED_ROWS + 1]
    leap_seconds_before = (data / "leap_seconds.csv").read_bytes()
    done = run_tool(data, sources, "finals_end_of_2023_predicted_from_2023-12-20.all",
                    "Leap_Second.dat")
    assert done.returncode == 0, done.stderr
    lines = (data / "eop_daily.csv").read_text().splitlines()
    assert lines[:SHIPPED_ROWS + 1] == shipped                  # history stays, byte for byte
    new = [line.split(",") for line in lines[SHIPPED_ROWS + 1:]]
    assert [int(r[0]) for r in new] == list(range(60279, 60315))   # 2023-12-01 .. 2024-01-05
    # 2023-12-01 in the file: x 0.226745, y 0.224786, UT1 - UTC 0.0115675,
    # rounded as the shipped rows are, by round() of the double.
    assert lines[SHIPPED_ROWS + 1] == "60279,0.22675,0.22479,0.011569,observed"
    assert [r[4] for r in new] == ["observed"] * 19 + ["predicted"] * 17
    # The sources are what the generator makes of the new CSV files.
    for name, text in tool.generate_tables.generate(data).items():
        assert (sources / name).read_text() == text
    assert "observed to MJD 60297" in (sources / "eop_daily.hpp").read_text()
    assert (data / "leap_seconds.csv").read_bytes() == leap_seconds_before
    # Files given directly: their names, no package, the date of the run.
    provenance = dict(csv_rows(data / "provenance.csv"))
    assert provenance == {"source_file": "finals_end_of_2023_predicted_from_2023-12-20.all; "
                                         "Leap_Second.dat",
                          "source_package": "", "source_package_version": "",
                          "updated": provenance["updated"]}
    assert provenance["updated"] in {(datetime.datetime.now(datetime.timezone.utc)
                                      - datetime.timedelta(minutes=m)).date().isoformat()
                                     for m in (0, 10)}
    assert '"Leap_Second.dat"' not in (sources / "table_provenance.cpp").read_text()
    assert '"finals_end_of_2023_predicted_from_2023-12-20.all; Leap_Second.dat"' in (
        sources / "table_provenance.cpp").read_text()
    out = done.stdout
    assert "observed values to 2023-12-19 (MJD 60297), predicted to 2024-01-05 (MJD 60314)" in out
    assert "added 36 rows" in out and "added 0 leap seconds" in out
    # The file's 2023-11-30 differs from the table's (a later IERS value):
    # reported, and the table's kept.
    assert "kept the table's values on 1 of the 6 days" in out
    assert lines[SHIPPED_ROWS] == "60278,0.22899,0.22597,0.010983,observed"


def test_observed_only_leaves_out_the_predictions(tables):
    data, _ = tables
    update(tables, "finals_end_of_2023_predicted_from_2023-12-20.all", observed_only=True)
    rows = csv_rows(data / "eop_daily.csv")
    assert rows[-1][0] == "60297" and {r[4] for r in rows} == {"observed"}


def test_a_later_run_replaces_the_predictions_and_keeps_the_observed_rows(tables):
    data, _ = tables
    update(tables, "finals_end_of_2023_predicted_from_2023-12-20.all")
    predicted = csv_rows(data / "eop_daily.csv")
    result = update(tables, "finals_end_of_2023_observed.all")
    observed = csv_rows(data / "eop_daily.csv")
    assert (result.added, result.replaced, result.revised) == (17, 17, 17)
    assert len(observed) == len(predicted) and {r[4] for r in observed} == {"observed"}
    assert observed[:-17] == predicted[:-17]
    # The predictions were 0.5 ms off in UT1 - UTC; the observed values replace them.
    for old, new in zip(predicted[-17:], observed[-17:]):
        assert float(old[3]) - float(new[3]) == pytest.approx(0.0005, abs=1.1e-6)


def test_running_twice_on_the_same_file_changes_nothing(tables):
    update(tables, "finals_end_of_2023_observed.all")
    before = snapshot(*tables)
    result = update(tables, "finals_end_of_2023_observed.all")
    assert result.added == 0 and snapshot(*tables) == before


def test_a_rerun_on_the_same_predictions_rewrites_them_unchanged(tables):
    update(tables, "finals_end_of_2023_predicted_from_2023-12-20.all")
    before = snapshot(*tables)
    result = update(tables, "finals_end_of_2023_predicted_from_2023-12-20.all")
    assert result.replaced > 0 and result.revised == 0 and snapshot(*tables) == before


@pytest.mark.parametrize("leap_seconds, today", [
    ("Leap_Second.dat", TODAY),
    ("leap-seconds.list", datetime.date(2026, 6, 1)),     # the NTP list expires on 2026-06-28
])
def test_a_leap_second_is_appended_with_its_step_of_ut1(tables_before_2017, leap_seconds, today):
    data, sources = tables_before_2017
    result = update(tables_before_2017, "finals_around_the_2017_leap_second.all",
                    leap_seconds, today=today)
    assert result.new_leaps == 1
    assert (data / "leap_seconds.csv").read_text().endswith(
        "2015-07-01,2457204.5,36\n2017-01-01,2457754.5,37\n")
    rows = {int(r[0]): float(r[3]) for r in csv_rows(data / "eop_daily.csv")}
    assert rows[57754] - rows[57753] == pytest.approx(1.0, abs=0.01)
    assert max(rows) == 57760
    # What the tool wrote is what was shipped for those days.
    shipped = {r[0]: r[:4] for r in csv_rows(ROOT / "data" / "eop_daily.csv")}
    for row in csv_rows(data / "eop_daily.csv"):
        assert row[:4] == shipped[row[0]]
    for name, text in tool.generate_tables.generate(data).items():
        assert (sources / name).read_text() == text


# --- refusals -----------------------------------------------------------------

REFUSALS = [
    # (finals file, leap-second file, today, what the message must say)
    ("finals_empty.all", "Leap_Second.dat", TODAY, "the file is empty"),
    ("finals_truncated_line.all", "Leap_Second.dat", TODAY, "line 5: truncated line (50 characters)"),
    ("finals_field_not_a_number.all", "Leap_Second.dat", TODAY,
     "line 5: Bulletin A UT1-UTC (columns 59-68) is '0.01O9949', not a number"),
    ("finals_unknown_flag.all", "Leap_Second.dat", TODAY,
     "line 5: polar motion flag 'X' in column 17 is neither I"),
    ("finals_mjd_not_consecutive.all", "Leap_Second.dat", TODAY,
     "line 6: MJD 60279 follows MJD 60277: 1 days are missing"),
    ("finals_mjd_goes_back.all", "Leap_Second.dat", TODAY,
     "line 8: MJD 60275 goes back: it follows MJD 60279"),
    ("finals_ut1_beyond_physical_bounds.all", "Leap_Second.dat", TODAY,
     "line 5: UT1 - UTC = 0.9109949 s is beyond physical bounds"),
    ("finals_pole_beyond_physical_bounds.all", "Leap_Second.dat", TODAY,
     "line 5: pole x = 1.231325 arcsec is beyond physical bounds"),
    ("finals_ut1_jump_without_a_leap_second.all", "Leap_Second.dat", TODAY,
     "line 13: UT1 - UTC changes by -1.0014 s from MJD 57756 to 57757 (2017-01-04) "
     "with no leap second that day"),
    ("finals_end_of_2023_observed.all", "Leap_Second_with_a_leap_second_on_2024-01-01.dat", TODAY,
     "finals_end_of_2023_observed.all, line 38: the leap second of 2024-01-01 changes TAI - UTC "
     "by +1 s, but UT1 - UTC changes by -0.0002 s across that day"),
    ("finals_ends_before_the_table.all", "Leap_Second.dat", TODAY,
     "line 20: the file ends on 2023-11-20, before the table's last day 2023-11-30"),
    ("finals_starts_after_the_table.all", "Leap_Second.dat", TODAY,
     "line 1: the file starts on 2023-12-05, leaving a gap after the table's last observed day "
     "2023-11-30"),
    # A file of the wrong kind, each way round.
    ("Leap_Second.dat", "Leap_Second.dat", TODAY,
     "Leap_Second.dat, line 1: not a row of daily IERS values (finals format)"),
    ("finals_end_of_2023_observed.all", "finals_end_of_2023_observed.all", TODAY,
     "finals_end_of_2023_observed.all, line 1: not a leap-second entry"),
    ("finals_end_of_2023_observed.all", "Leap_Second_expired.dat", TODAY,
     "Leap_Second_expired.dat: the list expired on 2023-12-28 (today is 2026-01-15)"),
    ("finals_end_of_2023_observed.all", "leap-seconds.list", datetime.date(2026, 12, 16),
     "leap-seconds.list: the list expired on 2026-06-28 (today is 2026-12-16)"),
    ("finals_end_of_2023_observed.all", "Leap_Second_with_a_leap_second_on_1_march.dat", TODAY,
     "line 42: a leap second on 2024-03-01: leap seconds take effect on 1 January or 1 July only"),
    ("finals_end_of_2023_observed.all", "Leap_Second_with_a_step_of_two_seconds.dat", TODAY,
     "line 42: TAI - UTC changes by 2 s on 2024-01-01: a leap second changes it by one second"),
    ("finals_end_of_2023_observed.all", "Leap_Second_without_the_2017_leap_second.dat", TODAY,
     "the file ends before the table: it lacks the leap second of 2017-01-01"),
]


@pytest.mark.parametrize("finals, leap_seconds, today, fault", REFUSALS,
                         ids=[f"{a}+{b}" for a, b, _, _ in REFUSALS])
def test_a_bad_file_is_refused_and_nothing_is_written(tables, finals, leap_seconds, today, fault):
    before = snapshot(*tables)
    with pytest.raises(tool.Refused) as refused:
        update(tables, finals, leap_seconds, today=today)
    assert fault in str(refused.value)
    assert str(FIXTURES) in str(refused.value)          # the message names the file
    assert snapshot(*tables) == before                  # byte-identical, no stray files


def test_observed_only_may_not_cut_the_predictions_of_an_earlier_run(tables):
    update(tables, "finals_end_of_2023_predicted_from_2023-12-20.all")
    before = snapshot(*tables)
    with pytest.raises(tool.Refused, match="--observed-only would drop the predictions"):
        update(tables, "finals_end_of_2023_predicted_from_2023-12-20.all", observed_only=True)
    assert snapshot(*tables) == before


def test_the_command_line_refusal_says_what_and_exits_1(tables):
    before = snapshot(*tables)
    done = run_tool(*tables, "finals_mjd_not_consecutive.all", "Leap_Second.dat")
    assert done.returncode == 1 and done.stdout == ""
    assert done.stderr == ("update_tables: refused, nothing written: "
                           f"{FIXTURES / 'finals_mjd_not_consecutive.all'}, line 6: "
                           "MJD 60279 follows MJD 60277: 1 days are missing\n")
    assert snapshot(*tables) == before


def test_an_interrupted_write_leaves_the_old_file_whole(tables, monkeypatch):
    data, _ = tables
    before = snapshot(*tables)

    def power_cut(descriptor):
        raise OSError("interrupted")
    monkeypatch.setattr(tool.os, "fsync", power_cut)
    with pytest.raises(OSError, match="interrupted"):
        update(tables, "finals_end_of_2023_observed.all")
    assert snapshot(*tables) == before                  # old files whole, temporaries removed
