"""tools/update_tables.py: the rules of appending IERS values to the built-in
tables, and every refusal, on small IERS files in their real formats
(tests/fixtures/iers/, described in its README).  The tool runs on copies of
data/ and src/data/; the module is not rebuilt here."""

import csv
import datetime
import hashlib
import io
import importlib.util
import os
import pathlib
import re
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
# The same for the celestial pole offsets (mjd, dX, dY) of the 12626 IERS
# values of data/celestial_pole_offsets.csv as first filled, 1992-05-01 ..
# 2026-11-24 (MJD 48743 .. 61368).
SHIPPED_OFFSET_ROWS = 12626
SHIPPED_OFFSETS_SHA256 = "b546697e18bf4549890d58d1f0a3e0ae9c8d73e53f0a3c200d29ad6593e892fa"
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
    """Every file of the folders and its bytes; the lock file, which stays
    from the first run on and holds no data, is left out."""
    return {p: p.read_bytes() for folder in folders for p in sorted(folder.iterdir())
            if p.name != tool.LOCK_NAME}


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
    for name in ("eop_daily.csv", "celestial_pole_offsets.csv"):
        lines = (data / name).read_text().splitlines(keepends=True)
        (data / name).write_text("".join(l for l in lines if not l[:1].isdigit()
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


def run_tool(data, sources, finals, leap_seconds, *options, today=TODAY, env=None):
    """The tool as a command; a hang fails the test instead of stalling it."""
    return subprocess.run([sys.executable, str(TOOL), "--finals", str(FIXTURES / finals),
                           "--leap-seconds", str(FIXTURES / leap_seconds),
                           "--data-dir", str(data), "--output-dir", str(sources),
                           "--today", today.isoformat(), *options],
                          capture_output=True, text=True, timeout=120,
                          env=None if env is None else {**os.environ, **env})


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


def test_the_shipped_celestial_pole_offsets_are_never_rewritten():
    rows = csv_rows(ROOT / "data" / "celestial_pole_offsets.csv")
    shipped = rows[:SHIPPED_OFFSET_ROWS]
    text = "".join(",".join(row[:3]) + "\n" for row in shipped)
    assert hashlib.sha256(text.encode()).hexdigest() == SHIPPED_OFFSETS_SHA256
    assert (shipped[0][0], shipped[-1][0]) == ("48743", "61368")
    assert {row[3] for row in shipped} == {"observed"}


def test_the_committed_table_is_sound_for_the_tool():
    # The committed CSV files read back through the tool's own checks.
    table = tool.read_daily_table(ROOT / "data" / "eop_daily.csv")
    leaps = tool.read_leap_table(ROOT / "data" / "leap_seconds.csv")
    tool.check_ut1_steps([(row, "eop_daily.csv") for row in table], leaps)
    assert len(leaps) >= 28
    # The offsets: the daily table's days, within the bounds, day to day too.
    offsets = tool.read_offsets_table(ROOT / "data" / "celestial_pole_offsets.csv", table)
    assert [row.mjd for row in offsets] == [row.mjd for row in table]
    tool.check_offsets(offsets, 0)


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
    # dX and dY for the same days, their IERS values ending nine days earlier:
    # 2023-12-01 in the file: dX 0.395 mas, dY -0.010 mas.
    offsets = (data / "celestial_pole_offsets.csv").read_text().splitlines()
    assert len(offsets) == len(lines)
    assert offsets[SHIPPED_ROWS + 1] == "60279,0.395,-0.01,observed"
    assert [r.split(",")[3] for r in offsets[SHIPPED_ROWS + 1:]] == (["observed"] * 10
                                                                    + ["predicted"] * 26)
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
    assert "added 36 days" in out and "added 0 leap seconds" in out
    # The file's 2023-11-30 differs from the table's (a later IERS value):
    # reported, and the table's kept.
    assert "kept the table's values on 1 of the 6 days" in out
    assert lines[SHIPPED_ROWS] == "60278,0.22899,0.22597,0.010983,observed"


def test_observed_only_leaves_out_the_predictions(tables):
    data, _ = tables
    update(tables, "finals_end_of_2023_predicted_from_2023-12-20.all", observed_only=True)
    rows = csv_rows(data / "eop_daily.csv")
    assert rows[-1][0] == "60297" and {r[4] for r in rows} == {"observed"}
    # dX and dY cover the same days, with the file's predictions where its
    # IERS values of them end.
    offsets = csv_rows(data / "celestial_pole_offsets.csv")
    assert offsets[-1][0] == "60297"
    assert [r[3] for r in offsets[-19:]] == ["observed"] * 10 + ["predicted"] * 9


def test_a_later_run_replaces_the_predictions_and_keeps_the_observed_rows(tables):
    data, _ = tables
    update(tables, "finals_end_of_2023_predicted_from_2023-12-20.all")
    predicted = csv_rows(data / "eop_daily.csv")
    predicted_offsets = csv_rows(data / "celestial_pole_offsets.csv")
    result = update(tables, "finals_end_of_2023_observed.all")
    observed = csv_rows(data / "eop_daily.csv")
    observed_offsets = csv_rows(data / "celestial_pole_offsets.csv")
    assert (result.added, result.replaced, result.revised) == (17, 17, 17)
    assert len(observed) == len(predicted) and {r[4] for r in observed} == {"observed"}
    assert observed[:-17] == predicted[:-17]
    # The predictions were 0.5 ms off in UT1 - UTC; the observed values replace them.
    for old, new in zip(predicted[-17:], observed[-17:]):
        assert float(old[3]) - float(new[3]) == pytest.approx(0.0005, abs=1.1e-6)
    # dX and dY alike, from their own first prediction on (dX was 0.05 mas off).
    assert observed_offsets[:-26] == predicted_offsets[:-26]
    assert {r[3] for r in observed_offsets} == {"observed"}
    for old, new in zip(predicted_offsets[-26:], observed_offsets[-26:]):
        assert (old[3], float(old[1]) - float(new[1]), old[2]) == ("predicted",
                                                                   pytest.approx(0.05), new[2])


def test_running_twice_on_the_same_file_changes_nothing_and_says_so(tables):
    update(tables, "finals_end_of_2023_observed.all")
    before = snapshot(*tables)
    done = run_tool(*tables, "finals_end_of_2023_observed.all", "Leap_Second.dat")
    assert done.returncode == 0 and snapshot(*tables) == before
    assert "nothing changed: the tables already hold these values" in done.stdout
    assert "added" not in done.stdout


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
    assert done.stderr == (f"{FIXTURES / 'finals_mjd_not_consecutive.all'}, line 6: "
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


# --- damaged and hostile input ----------------------------------------------
# Each case is a good fixture with one fault put in, written to tmp_path under
# the fault's name; the tool must answer with one line naming the file (and
# the line), exit status 1, and write nothing.

def columns(line_number, first, last, text):
    """An edit: columns first..last (1-based) of one line set to text, right-aligned."""
    def edit(lines):
        line = lines[line_number - 1]
        lines[line_number - 1] = line[:first - 1] + text.rjust(last - first + 1) + line[last:]
        return lines
    return edit


def replace_line(line_number, text):
    def edit(lines):
        lines[line_number - 1] = text
        return lines
    return edit


def add_to(line_number, first, last, amount, places):
    """An edit: the number in columns first..last of one line plus amount."""
    def edit(lines):
        value = float(lines[line_number - 1][first - 1:last]) + amount
        return columns(line_number, first, last, f"{value:.{places}f}")(lines)
    return edit


def replace_text(old, new):
    def edit(lines):
        text = "\n".join(lines)
        assert old in text
        return text.replace(old, new).split("\n")
    return edit


OBSERVED_2023 = "finals_end_of_2023_observed.all"
PREDICTED_2023 = "finals_end_of_2023_predicted_from_2023-12-20.all"
AROUND_2017 = "finals_around_the_2017_leap_second.all"
# (name, fixture it is made from, edit, what the line must say); line 5 of the
# 2023 files is 2023-11-29, a day the table keeps; line 8, 2023-12-02, is new.
DAMAGED = [
    ("finals_mjd_nan", OBSERVED_2023, columns(5, 8, 15, "nan"),
     "line 5: the MJD (columns 8-15) is 'nan', not a number"),
    ("finals_mjd_inf", OBSERVED_2023, columns(5, 8, 15, "inf"), "line 5: the MJD"),
    ("finals_mjd_1e300", OBSERVED_2023, columns(5, 8, 15, "1e300"), "line 5: the MJD"),
    ("finals_mjd_99999999", OBSERVED_2023, columns(5, 8, 15, "99999999"), "line 5: the MJD"),
    ("finals_mjd_not_a_whole_day", OBSERVED_2023, columns(5, 8, 15, "60277.50"),
     "line 5: MJD 60277.50 is not 00:00 UTC of a day"),
    ("finals_ut1_huge_exponent", OBSERVED_2023, columns(5, 59, 68, "9E9999999"),
     "line 5: Bulletin A UT1-UTC (columns 59-68) is '9E9999999', not a number"),
    ("finals_pole_nan", OBSERVED_2023, columns(5, 19, 27, "nan"),
     "line 5: Bulletin A PM-x (columns 19-27) is 'nan'"),
    ("finals_date_31_february", OBSERVED_2023, columns(5, 1, 6, "230231"),
     "line 5: date '230231' is not the day of MJD 60277"),
    ("finals_date_with_an_underscore", OBSERVED_2023, columns(5, 1, 6, "23_129"),
     "line 5: not a row of daily IERS values"),
    ("finals_byte_not_ascii", OBSERVED_2023, columns(5, 70, 70, "\u00e9"),
     "line 5: not a text file"),
    ("finals_pole_jump_of_0.6_arcsec", OBSERVED_2023, add_to(8, 19, 27, 0.6, 6),
     "line 8: pole x changes by +0.59764 arcsec from MJD 60279 to 60280 (2023-12-02): "
     "more than 0.010 arcsec in a day"),
    ("finals_pole_y_jump_of_12_mas", OBSERVED_2023, add_to(8, 38, 46, 0.012, 6),
     "line 8: pole y changes by +0.01"),
    ("finals_ut1_spike_of_70_ms", OBSERVED_2023, add_to(8, 59, 68, 0.070, 7),
     "line 8: UT1 - UTC changes by +0.070443 s from MJD 60279 to 60280 (2023-12-02): "
     "more than 0.007 s in a day"),
    ("finals_ut1_spike_of_70_ms_on_the_first_new_day", OBSERVED_2023, add_to(7, 59, 68, 0.070, 7),
     "line 7: UT1 - UTC changes by +0.07"),
    ("finals_values_after_a_row_of_a_date_only", OBSERVED_2023,
     lambda lines: lines[:9] + [lines[9][:15]] + lines[10:],
     "line 11: values after line 10, where they had ended"),
    ("finals_ut1_step_of_half_a_second_without_a_leap_second", OBSERVED_2023,
     lambda lines: lines[:12] + [add_to(1, 59, 68, 0.5, 7)([line])[0] if line else line
                                 for line in lines[12:]],
     "line 13: UT1 - UTC changes by +0.4997 s from MJD 60284 to 60285 (2023-12-07) "
     "with no leap second that day"),
    ("finals_observed_row_after_predictions", PREDICTED_2023,
     lambda lines: [line[:16] + "I" + line[17:57] + "I" + line[58:]
                    if line.startswith("24 1 3") else line for line in lines],
     "line 40: an IERS value (flag I) after predictions, which began on line 26"),
    ("Leap_Second_expires_on_31_february", "Leap_Second.dat",
     replace_text("File expires on 28 June 2027", "File expires on 31 February 2027"),
     "line 7: 31 2 2027 (day month year) is not a date"),
    ("Leap_Second_expires_in_the_year_10000", "Leap_Second.dat",
     replace_text("File expires on 28 June 2027", "File expires on 1 January 10000"),
     "line 7: expiry date '1 January 10000' is not 'DAY MONTH YEAR'"),
    ("Leap_Second_expires_in_the_year_20271", "Leap_Second.dat",
     replace_text("File expires on 28 June 2027", "File expires on 28 June 20271"),
     "line 7: expiry date '28 June 20271' is not 'DAY MONTH YEAR'"),
    ("Leap_Second_tai_minus_utc_of_5000_digits", "Leap_Second.dat",
     replace_text("2017       37", "2017       " + "3" * 5000), "TAI-UTC is '3333"),
    ("Leap_Second_mjd_1e999999999", "Leap_Second.dat",
     replace_text("57754.0    1  1 2017", "1E+999999999    1  1 2017"),
     "MJD is '1E+999999999', not a number"),
    ("Leap_Second_38_s_from_2017", "Leap_Second.dat", replace_text("2017       37", "2017       38"),
     "2017-01-01: TAI - UTC 38 s, but the table holds 37 s from 2017-01-01"),
    ("Leap_Second_with_a_leap_second_on_2024-01-15", "Leap_Second.dat",
     lambda lines: lines + ["    60324.0   15  1 2024       38"],
     "a leap second on 2024-01-15: leap seconds take effect on 1 January or 1 July only"),
    ("Leap_Second_with_a_leap_second_after_the_daily_values", "Leap_Second.dat",
     lambda lines: lines + ["    60492.0    1  7 2024       38"],
     "a leap second on 2024-07-01, after the last daily value (2024-01-05)"),
    # dX (columns 98-106) and dY (117-125) of line 8, 2023-12-02: 0.403 and
    # -0.022 mas; the day before, 0.395 and -0.010.
    ("finals_dx_with_a_damaged_digit", OBSERVED_2023, columns(8, 98, 106, "1.903"),
     "line 8: dX changes by +1.508 mas from MJD 60279 to 60280 (2023-12-02): "
     "more than 1.2 mas in a day"),
    ("finals_dy_with_a_damaged_digit", OBSERVED_2023, columns(8, 117, 125, "-6.022"),
     "line 8: dY = -6.022 mas is beyond the bound of the IERS series (|dY| < 3 mas"),
    ("finals_dpsi_and_deps_of_iau_1980_in_place_of_dx_and_dy", OBSERVED_2023,
     lambda lines: [columns(1, 117, 125, "-8.512")(columns(1, 98, 106, "-105.231")([line]))[0]
                    if line else line for line in lines],
     "line 7: dX = -105.231 mas is beyond the bound of the IERS series (|dX| < 3 mas; "
     "finals.all holds the larger dpsi and deps of IAU 1980 in these columns)"),
    ("finals_dy_with_a_letter_o", OBSERVED_2023, columns(5, 117, 125, "-0.O16"),
     "line 5: Bulletin A dY (columns 117-125) is '-0.O16', not a number"),
    ("finals_dx_nan", OBSERVED_2023, columns(5, 98, 106, "nan"),
     "line 5: Bulletin A dX (columns 98-106) is 'nan', not a number"),
    ("finals_dx_of_five_digits", OBSERVED_2023, columns(5, 98, 106, "12345.6"),
     "line 5: Bulletin A dX (columns 98-106) is '12345.6', not a number (at most 4 digits"),
    ("finals_offsets_flag_x", OBSERVED_2023, columns(5, 96, 96, "X"),
     "line 5: dX and dY flag 'X' in column 96 is neither I (IERS value) nor P (prediction)"),
    ("finals_offsets_missing_on_one_day", OBSERVED_2023, columns(10, 96, 125, ""),
     "line 11: dX and dY after line 10, where they had ended (or were missing)"),
    ("finals_offsets_observed_after_predictions", PREDICTED_2023,
     lambda lines: [line[:95] + "I" + line[96:] if line.startswith("24 1 3") else line
                    for line in lines],
     "line 40: an IERS value of dX and dY (flag I) after predictions, which began on line 17"),
    ("leap-seconds_with_a_huge_expiry", "leap-seconds.list",
     replace_text("#@\t3991593600", "#@\t" + "9" * 5000), "the expiry time is '9999"),
    ("leap-seconds_with_a_huge_ntp_time", "leap-seconds.list",
     replace_text("3692217600", "1" + "0" * 999), "NTP time is '1000"),
]


@pytest.fixture(scope="module")
def shared_tables(tmp_path_factory):
    """The shipped tables once for all refusals, which write nothing."""
    return tables_up_to(tmp_path_factory.mktemp("tables"), 60278)


def refusal(tables, finals, leap_seconds, today=TODAY):
    """The tool run on the files; it must refuse, in one line, and write nothing."""
    data, sources = tables
    before = snapshot(*tables)
    done = subprocess.run([sys.executable, str(TOOL), "--finals", str(finals),
                           "--leap-seconds", str(leap_seconds), "--data-dir", str(data),
                           "--output-dir", str(sources), "--today", today.isoformat()],
                          capture_output=True, text=True, timeout=120)
    assert (done.returncode, done.stdout) == (1, ""), done.stderr
    assert done.stderr.count("\n") == 1 and "Traceback" not in done.stderr
    assert snapshot(*tables) == before
    return done.stderr.rstrip("\n")


@pytest.mark.parametrize("name, base, edit, fault", DAMAGED, ids=[case[0] for case in DAMAGED])
def test_a_damaged_file_gives_one_line_and_exit_1(shared_tables, tmp_path, name, base, edit, fault):
    damaged = tmp_path / (name + pathlib.Path(base).suffix)
    damaged.write_bytes("\n".join(edit((FIXTURES / base).read_text().split("\n"))).encode())
    finals, leap_seconds = ((damaged, FIXTURES / "Leap_Second.dat") if base.startswith("finals")
                            else (FIXTURES / OBSERVED_2023, damaged))
    line = refusal(shared_tables, finals, leap_seconds)
    assert line.startswith(f"{damaged}") and fault in line, line


def fifo(tmp_path):
    os.mkfifo(tmp_path / "a_fifo")
    return tmp_path / "a_fifo"


def too_large(tmp_path):
    path = tmp_path / "finals_larger_than_the_cap.all"
    with open(path, "wb") as f:
        f.truncate(tool.FINALS_MAX_BYTES + 1)        # sparse: no disk, no time
    return path


# (what, the path, which file it stands for, what the line must say)
NOT_FILES = [
    ("fifo", fifo, "finals", "not a regular file but a FIFO"),
    ("fifo", fifo, "leap", "not a regular file but a FIFO"),
    ("dev_zero", lambda _: pathlib.Path("/dev/zero"), "finals",
     "not a regular file but a character device"),
    ("dev_urandom", lambda _: pathlib.Path("/dev/urandom"), "leap",
     "not a regular file but a character device"),
    ("directory", lambda tmp_path: tmp_path, "finals", "not a regular file but a directory"),
    ("missing", lambda tmp_path: tmp_path / "no_such_file.all", "leap",
     "cannot be read (No such file or directory)"),
    ("too_large", too_large, "finals",
     f"larger than {16 * 2**20} bytes, more than any file of its kind"),
]


@pytest.mark.parametrize("what, make, role, fault", NOT_FILES,
                         ids=[f"{what}_as_{role}" for what, _, role, _ in NOT_FILES])
def test_anything_but_a_regular_file_of_bounded_size_is_refused(shared_tables, tmp_path, what,
                                                                make, role, fault):
    path = make(tmp_path)
    finals, leap_seconds = ((path, FIXTURES / "Leap_Second.dat") if role == "finals"
                            else (FIXTURES / OBSERVED_2023, path))
    assert refusal(shared_tables, finals, leap_seconds) == f"{path}: {fault}"


# --- the rules, one case each ------------------------------------------------

def test_a_negative_leap_second_is_accepted():
    # A leap second changes TAI - UTC by one second, either way; UT1 - UTC
    # then steps down by one second, from about +0.5 s to -0.5 s.
    table = tool.read_leap_table(ROOT / "data" / "leap_seconds.csv")
    negative = tool.LeapEntry(tool.mjd_of(datetime.date(2028, 1, 1)), 36, 99)
    leaps = tool.merge_leap_seconds(table, [*table, negative], "Leap_Second.dat")
    assert leaps[-1] == negative
    rows = [tool.DailyRow(negative.mjd - 1, tool.decimal.Decimal("0.1"),
                          tool.decimal.Decimal("0.3"), tool.decimal.Decimal("0.4551"), "observed", 1),
            tool.DailyRow(negative.mjd, tool.decimal.Decimal("0.1"),
                          tool.decimal.Decimal("0.3"), tool.decimal.Decimal("-0.5463"), "observed", 2)]
    tool.check_ut1_steps([(row, "finals.all") for row in rows], leaps)
    tool.check_daily_changes(rows, leaps)


@pytest.mark.parametrize("today, accepted", [
    (datetime.date(2027, 6, 28), True),           # the expiry day itself
    (datetime.date(2027, 6, 29), False),
])
def test_a_leap_second_file_holds_to_the_end_of_its_expiry_day(today, accepted):
    if accepted:
        assert tool.read_leap_seconds(FIXTURES / "Leap_Second.dat", today)[1] == today
    else:
        with pytest.raises(tool.Refused, match="the list expired on 2027-06-28"):
            tool.read_leap_seconds(FIXTURES / "Leap_Second.dat", today)


@pytest.mark.parametrize("first, last, value, refused", [
    (19, 27, " 1.000000", "pole x = 1.000000 arcsec is beyond physical bounds"),
    (19, 27, "-1.000000", "pole x = -1.000000 arcsec is beyond physical bounds"),
    (19, 27, " 0.999999", None),
    (59, 68, "-0.9000000", "UT1 - UTC = -0.9000000 s is beyond physical bounds"),
    (59, 68, " 0.8999999", None),
])
def test_the_physical_bounds_and_their_edges(tmp_path, first, last, value, refused):
    one_row = tmp_path / "finals_one_row.all"
    line = (FIXTURES / OBSERVED_2023).read_text().split("\n")[0]
    one_row.write_text(columns(1, first, last, value)([line])[0] + "\n")
    if refused:
        with pytest.raises(tool.Refused, match=f"line 1: {refused}"):
            tool.read_finals(one_row)
    else:
        assert tool.field(line, (first, last)) != value
        assert tool.read_finals(one_row)[0] is not None


def test_a_new_leap_second_the_day_after_the_daily_values_is_refused(shared_tables, tmp_path):
    # The file ends on 2023-12-31; a leap second on 2024-01-01 has no day
    # after it in the table to show its step.
    finals = tmp_path / "finals_ending_on_2023-12-31.all"
    finals.write_text("\n".join((FIXTURES / OBSERVED_2023).read_text().split("\n")[:37]) + "\n")
    leap = tmp_path / "Leap_Second_with_a_leap_second_on_2024-01-01.dat"
    leap.write_text((FIXTURES / "Leap_Second.dat").read_text() + "    60310.0    1  1 2024       38\n")
    assert refusal(shared_tables, finals, leap).endswith(
        "a leap second on 2024-01-01, after the last daily value (2023-12-31): its step of "
        "UT1 - UTC cannot be checked")


def test_a_file_is_read_to_its_cap_and_one_byte_more_at_most(tmp_path, monkeypatch):
    # A regular file can still grow while it is read; the reading stops.
    path = tmp_path / "large.all"
    path.write_bytes(b"x" * 100_000)
    asked = []
    real_read = os.read

    def counting_read(descriptor, size):
        asked.append(size)
        return real_read(descriptor, size)
    monkeypatch.setattr(tool.os, "read", counting_read)
    with pytest.raises(tool.Refused, match="larger than 1000 bytes"):
        tool.read_regular_file(path, 1000)
    assert sum(asked) == 1001


@pytest.mark.parametrize("x, ut1, refused", [
    ("0.010", "0.007", False),                    # each at its bound
    ("0.01001", "0", True),
    ("-0.01001", "0", True),
    ("0", "0.00701", True),
    ("0", "-0.00701", True),
])
def test_the_daily_change_bounds(x, ut1, refused):
    d = tool.decimal.Decimal
    leaps = tool.read_leap_table(ROOT / "data" / "leap_seconds.csv")
    rows = [tool.DailyRow(60000, d("0.1"), d("0.2"), d("-0.1"), "observed", 1, path="f"),
            tool.DailyRow(60001, d("0.1") + d(x), d("0.2") + d(x), d("-0.1") + d(ut1),
                          "observed", 2, path="f")]
    if refused:
        with pytest.raises(tool.Refused, match="f, line 2: .* in a day"):
            tool.check_daily_changes(rows, leaps)
    else:
        tool.check_daily_changes(rows, leaps)


@pytest.mark.parametrize("dx, change, refused", [
    ("2.999", "1.2", None),                       # each at its bound
    ("3", "0", "dX = 3 mas is beyond the bound"),
    ("-3", "0", "dX = -3 mas is beyond the bound"),
    ("1.299", "0", "dX changes by -1.201 mas"),
    ("2.5", "1.201", "dY changes by +1.201 mas"),
    ("2.5", "-1.201", "dY changes by -1.201 mas"),
])
def test_the_celestial_pole_offset_bounds(dx, change, refused):
    d = tool.decimal.Decimal
    rows = [tool.OffsetRow(60000, d("2.5"), d("-0.1"), "observed", 1, path="f"),
            tool.OffsetRow(60001, d(dx), d("-0.1") + d(change), "predicted", 2, path="f")]
    if refused:
        with pytest.raises(tool.Refused, match=re.escape(f"f, line 2: {refused}")):
            tool.check_offsets(rows, 1)
    else:
        tool.check_offsets(rows, 1)


def test_days_without_dx_and_dy_in_the_file_hold_its_last_values(tables, tmp_path):
    # The far predictions of the pole and UT1 - UTC come without dX and dY:
    # here the last five rows, 2024-01-01 .. 2024-01-05.
    lines = (FIXTURES / PREDICTED_2023).read_text().split("\n")
    shorter = tmp_path / "finals_dx_and_dy_predicted_to_2023-12-31.all"
    shorter.write_text("\n".join(columns(n, 96, 125, "")(lines)[n - 1] if 38 <= n <= 42 else line
                                 for n, line in enumerate(lines, 1)))
    data, sources = tables
    tool.update(shorter, FIXTURES / "Leap_Second.dat", data, sources, TODAY, out=io.StringIO())
    offsets = csv_rows(data / "celestial_pole_offsets.csv")
    assert offsets[-6:] == [["60309", "0.332", "-0.099", "predicted"]] + [
        [str(mjd), "0.332", "-0.099", "held"] for mjd in range(60310, 60315)]
    # A later file with the values replaces the held rows as it does predictions.
    update(tables, OBSERVED_2023)
    assert csv_rows(data / "celestial_pole_offsets.csv")[-1] == ["60314", "0.318", "-0.098",
                                                                  "observed"]


def test_an_empty_offsets_table_is_filled_over_the_days_of_the_daily_table():
    # How data/celestial_pole_offsets.csv was first filled: from its header
    # alone, over every day the daily table holds, from the file's rows.
    rows = tool.read_finals(FIXTURES / OBSERVED_2023)
    daily = rows[6:10]                                   # 2023-12-01 .. 2023-12-04
    offsets = tool.merge_offsets([], rows, FIXTURES / OBSERVED_2023, daily)
    assert [tool.offsets_fields(row) for row in offsets] == [
        ["60279", "0.395", "-0.01", "observed"], ["60280", "0.403", "-0.022", "observed"],
        ["60281", "0.406", "-0.035", "observed"], ["60282", "0.405", "-0.047", "observed"]]
    with pytest.raises(tool.Refused, match="dX and dY start on 2023-11-25, after the daily "
                                           "table's first day 2023-11-24"):
        tool.merge_offsets([], rows, FIXTURES / OBSERVED_2023,
                           [tool.DailyRow(60272, 0, 0, 0, "observed", 1), *rows])


def test_an_offsets_table_not_of_the_days_of_the_daily_table_is_refused(tables):
    data, _ = tables
    path = data / "celestial_pole_offsets.csv"
    path.write_text("".join(path.read_text().splitlines(keepends=True)[:-1]))
    before = snapshot(*tables)
    with pytest.raises(tool.Refused, match=r"celestial_pole_offsets.csv: MJD 48743 \.\. 60277, "
                                           r"not the days of the daily table \(MJD 48743 \.\. "
                                           r"60278\)"):
        update(tables, OBSERVED_2023)
    assert snapshot(*tables) == before


def test_a_pole_value_with_a_ut1_prediction_is_stored_as_predicted(tables, tmp_path):
    # Pole flag I, UT1 flag P on the last three days.
    lines = (FIXTURES / OBSERVED_2023).read_text().split("\n")
    lines = [line[:57] + "P" + line[58:] if line.startswith(("24 1 3", "24 1 4", "24 1 5"))
             else line for line in lines]
    mixed = tmp_path / "finals_pole_observed_ut1_predicted.all"
    mixed.write_text("\n".join(lines))
    data, sources = tables
    tool.update(mixed, FIXTURES / "Leap_Second.dat", data, sources, TODAY, out=io.StringIO())
    rows = csv_rows(data / "eop_daily.csv")
    assert [r[4] for r in rows[-4:]] == ["observed", "predicted", "predicted", "predicted"]


def test_a_finals_file_across_the_turn_of_2000_is_accepted(tmp_path):
    # Two-digit years: 99 is 1999 up to MJD 51543, 00 is 2000 after it.
    data, sources = tables_up_to(tmp_path, 51540)
    tool.update(FIXTURES / "finals_across_1999-12-31.all", FIXTURES / "Leap_Second.dat",
                data, sources, TODAY, out=io.StringIO())
    rows = csv_rows(data / "eop_daily.csv")
    assert [r[0] for r in rows[-11:]] == [str(mjd) for mjd in range(51541, 51552)]
    assert rows[-8][:3] == ["51544", "0.0433", "0.37787"]         # 2000-01-01


def test_the_tables_are_written_readable_by_everyone(tables):
    data, sources = tables
    umask = os.umask(0o077)
    try:
        update(tables, OBSERVED_2023)
    finally:
        os.umask(umask)
    for path in [data / "eop_daily.csv", data / "provenance.csv", sources / "eop_daily.cpp"]:
        assert path.stat().st_mode & 0o777 == 0o644, path


# --- one run at a time; one whole set after a kill -----------------------------

def test_a_second_run_refuses_while_the_first_holds_the_lock(tables):
    data, sources = tables
    before = snapshot(*tables)
    with tool.exclusive(data):
        done = run_tool(data, sources, OBSERVED_2023, "Leap_Second.dat")
    assert done.returncode == 1 and done.stderr.count("\n") == 1
    assert done.stderr.startswith(f"{data / tool.LOCK_NAME}: another update is running "
                                  f"(pid {os.getpid()}, started ")
    assert snapshot(*tables) == before
    assert run_tool(data, sources, OBSERVED_2023, "Leap_Second.dat").returncode == 0


@pytest.fixture(scope="module")
def before_and_after(tmp_path_factory):
    """The shipped tables, and the same after the update the kill test interrupts."""
    old = tables_up_to(tmp_path_factory.mktemp("old"), 60278)
    new = tables_up_to(tmp_path_factory.mktemp("new"), 60278)
    assert run_tool(*new, OBSERVED_2023, "Leap_Second.dat").returncode == 0
    return old, new


# The date of the run, which provenance.csv and table_provenance.cpp record:
# a run just after midnight UTC writes another day than the fixture's run.
RUN_DATE = re.compile(rb'(updated,|")\d{4}-\d{2}-\d{2}(\n|",  // updated)')


def contents(tables):
    """Every file of the set, with the date of the run left out."""
    return {(p.parent.name, p.name): RUN_DATE.sub(rb"\1DATE\2", text)
            for p, text in snapshot(*tables).items()}


# The update of the kill test changes nine files: eop_daily.csv,
# celestial_pole_offsets.csv, provenance.csv, eop_daily.hpp, eop_daily.cpp,
# eop_observed.hpp, table_provenance.cpp, celestial_pole_offsets.hpp and
# celestial_pole_offsets.cpp.
CHANGED_FILES = 9
WRITE_STEPS = [f"write-{n}" for n in range(1, CHANGED_FILES + 1)]
RENAME_STEPS = ["journal"] + [f"rename-{n}" for n in range(1, CHANGED_FILES + 1)] + ["unjournal"]


@pytest.mark.parametrize("step", WRITE_STEPS + RENAME_STEPS)
def test_a_kill_at_any_write_step_leaves_one_whole_set(tmp_path, before_and_after, step):
    old, new = before_and_after
    tables = tables_up_to(tmp_path, 60278)
    killed = run_tool(*tables, OBSERVED_2023, "Leap_Second.dat",
                      env={tool.STOP_VARIABLE: step})
    assert killed.returncode == tool.STOPPED_STATUS, killed.stderr
    data, sources = tables
    recovered = subprocess.run([sys.executable, str(TOOL), "--recover", "--data-dir", str(data),
                                "--output-dir", str(sources)],
                               capture_output=True, text=True, timeout=120)
    assert recovered.returncode == 0, recovered.stderr
    # Before the journal is in place, the old set; from then on, the new one.
    assert contents(tables) == contents(new if step in RENAME_STEPS else old)
    for name, text in tool.generate_tables.generate(data).items():
        assert (sources / name).read_text() == text


@pytest.mark.parametrize("step, says", [
    ("write-3", "removed 3 temporary files of an interrupted update"),
    ("rename-2", "completed an interrupted update: eop_daily.csv, celestial_pole_offsets.csv, "
                 "provenance.csv, eop_daily.hpp"),
])
def test_the_next_run_after_a_kill_makes_the_set_whole(tmp_path, before_and_after, step, says):
    _, new = before_and_after
    tables = tables_up_to(tmp_path, 60278)
    run_tool(*tables, OBSERVED_2023, "Leap_Second.dat", env={tool.STOP_VARIABLE: step})
    done = run_tool(*tables, OBSERVED_2023, "Leap_Second.dat")
    assert done.returncode == 0 and says in done.stdout, done.stdout
    assert contents(tables) == contents(new)
