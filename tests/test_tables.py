"""Tables loaded at run time (epochra_numpy.load_tables): merged onto the
compiled ones by the update tool's own rules, so that they give the bits of a
build whose data/ the tool brought up to date from the same file.

The finals files are written here in the IERS fixed-width format from the
compiled table itself: its rows as they stand (the same content), or those
rows followed by days past its end.  A leap second that the compiled table
lacks is added the same way: a Leap_Second.dat of the compiled leap seconds
and one more, and a finals file whose UT1 - UTC steps by it."""

import csv
import datetime
import importlib.util
import io
import pathlib
import pickle
import sys

import numpy as np
import pytest

import epochra_iers
import epochra_numpy as en

ROOT = pathlib.Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "fixtures" / "iers"
COMPILED = en.compiled_tables()
TABLE = en.eop_table(COMPILED)
MJD_OF_1970 = 40587
FIRST_MJD = int(TABLE["first_day"].astype(int)) + MJD_OF_1970
LAST_MJD = int(TABLE["last_predicted_day"].astype(int)) + MJD_OF_1970
OBSERVED_MJD = int(TABLE["last_observed_day"].astype(int)) + MJD_OF_1970
# Days past the compiled end that the longer file appends.
APPENDED = 60
# Where the files start: before the last observed dX and dY, so that the
# merge takes the offsets up from there as the update tool does.
FILE_FROM = OBSERVED_MJD - 40
# The fixture's leap-second list is good until mid-2026; the update tool is
# run on a day inside it.
TOOL_TODAY = datetime.date(2026, 1, 15)
RAD_TO_ARCSECOND = 206264.80624709636
# A leap second the compiled table lacks, at the end of 2027-06-30 (inside
# the compiled daily table): TAI - UTC 38 s from 2027-07-01.
NEW_LEAP_DAY = datetime.date(2027, 7, 1)
NEW_LEAP_MJD = (NEW_LEAP_DAY - datetime.date(1858, 11, 17)).days
SECONDS_PER_DAY = 86400.0


def load_tool():
    found = importlib.util.spec_from_file_location("update_tables", ROOT / "tools" / "update_tables.py")
    module = importlib.util.module_from_spec(found)
    sys.modules["update_tables"] = module
    found.loader.exec_module(module)
    return module


@pytest.fixture(autouse=True)
def compiled_default_afterwards():
    yield
    en.use_tables(None)


@pytest.fixture(scope="module")
def csv_tables():
    """The compiled rows as data/ holds them (mjd -> the CSV fields)."""
    def rows(name):
        lines = (ROOT / "data" / name).read_text().splitlines()[1:]
        return {int(line.split(",")[0]): line.split(",") for line in lines}
    return rows("eop_daily.csv"), rows("celestial_pole_offsets.csv")


def finals_line(mjd, x, y, ut1, observed, offsets):
    """One row of finals2000A: the date, the MJD, Bulletin A x, y (arcsec),
    UT1 - UTC (s) with their flags, and dX, dY (mas) with theirs, or none."""
    day = datetime.date(1858, 11, 17) + datetime.timedelta(days=mjd)
    line = [" "] * 125
    def put(first, text):
        line[first - 1:first - 1 + len(text)] = text
    put(1, f"{day.year % 100:2d}{day.month:2d}{day.day:2d}")
    put(8, f"{mjd:8.2f}")
    flag = "I" if observed else "P"
    put(17, flag)
    put(19, f"{x:9.6f}")
    put(38, f"{y:9.6f}")
    put(58, flag)
    put(59, f"{ut1:10.7f}")
    if offsets is None:
        return "".join(line[:68]).rstrip()
    dx, dy, offsets_flag = offsets
    put(96, offsets_flag)
    put(98, f"{dx:9.3f}")
    put(117, f"{dy:9.3f}")
    return "".join(line)


def write_finals(path, csv_tables, appended, leap_mjd=None):
    """The compiled rows from FILE_FROM to the end, with the statuses they
    have there, then `appended` predicted days drifting on from the last;
    UT1 - UTC one second up from leap_mjd on, where a leap second is added."""
    daily, offsets = csv_tables
    def leap(mjd):
        return 1.0 if leap_mjd is not None and mjd >= leap_mjd else 0.0
    lines = []
    for mjd in range(FILE_FROM, LAST_MJD + 1):
        _, x, y, ut1, status = daily[mjd]
        _, dx, dy, offsets_status = offsets[mjd]
        flag = {"observed": "I", "predicted": "P"}.get(offsets_status)
        lines.append(finals_line(mjd, float(x), float(y), float(ut1) + leap(mjd),
                                 status == "observed",
                                 (float(dx), float(dy), flag) if flag else None))
    _, x, y, ut1, _ = daily[LAST_MJD]
    for k in range(1, appended + 1):
        lines.append(finals_line(LAST_MJD + k, float(x) + 0.0002 * k, float(y) - 0.0001 * k,
                                 float(ut1) + leap(LAST_MJD + k) - 0.0003 * k, False, None))
    path.write_text("\n".join(lines) + "\n")
    return path


@pytest.fixture(scope="module")
def same_finals(tmp_path_factory, csv_tables):
    return write_finals(tmp_path_factory.mktemp("same") / "finals2000A.all", csv_tables, 0)


@pytest.fixture(scope="module")
def longer_finals(tmp_path_factory, csv_tables):
    return write_finals(tmp_path_factory.mktemp("longer") / "finals2000A.all", csv_tables,
                        APPENDED)


def write_leap_seconds(path, added):
    """Leap_Second.dat of the compiled leap seconds and `added` (day, TAI - UTC),
    good for decades."""
    with open(ROOT / "data" / "leap_seconds.csv", newline="") as f:
        entries = [(datetime.date.fromisoformat(row["date"]), int(row["tai_minus_utc_s"]))
                   for row in csv.DictReader(f)]
    lines = ["#  File expires on 28 December 2099", "#"]
    for day, value in entries + added:
        mjd = (day - datetime.date(1858, 11, 17)).days
        lines.append(f"    {mjd}.0    {day.day:2d} {day.month:2d} {day.year}       {value}")
    path.write_text("\n".join(lines) + "\n")
    return path


@pytest.fixture(scope="module")
def longer_files(longer_finals):
    return longer_finals, None


@pytest.fixture(scope="module")
def leap_files(tmp_path_factory, csv_tables):
    """A finals file and a leap-second list that add the leap second of NEW_LEAP_DAY."""
    where = tmp_path_factory.mktemp("leap")
    return (write_finals(where / "finals2000A.all", csv_tables, 0, NEW_LEAP_MJD),
            write_leap_seconds(where / "Leap_Second.dat", [(NEW_LEAP_DAY, 38)]))


@pytest.fixture(scope="module")
def leap_table(leap_files):
    finals, leap_seconds = leap_files
    return en.load_tables(finals=finals, leap_seconds=leap_seconds)


@pytest.fixture
def erfa_with_the_new_leap_second():
    """pyerfa with the same leap second added, its built-in table back afterwards."""
    import erfa
    dtype = erfa.leap_seconds.get().dtype
    erfa.leap_seconds.update(np.array([(NEW_LEAP_DAY.year, NEW_LEAP_DAY.month, 38.0)], dtype))
    yield erfa
    erfa.leap_seconds.set(None)


def days(first, last, table):
    """Instants at 00:00 UTC of every day first .. last, and a noon of each."""
    mjd = np.arange(first, last + 1, dtype=np.float64)
    return (en.Instants.from_mjd(mjd, table=table),
            en.Instants.from_mjd(np.concatenate([mjd, mjd + 0.5]), table=table))


QUANTITIES = ("jd_ut1", "mjd_ut1", "px", "py", "ut1_minus_utc", "tai_minus_utc", "gmst", "gast",
              "era", "dx", "dy", "eop_status")


def values(instants):
    with en.eop_policy(outside="ignore", stale="ignore"):
        out = {name: getattr(instants, name) for name in QUANTITIES}
        out["matrix"] = instants.matrix("gcrs", "itrs")
        out["matrix teme"] = instants.matrix("teme", "itrf")
        return out


def assert_same_bits(a, b, where=slice(None)):
    for name in a:
        assert a[name][where].tobytes() == b[name][where].tobytes(), name


def test_a_table_of_the_compiled_content_gives_the_compiled_bits(same_finals):
    loaded = en.load_tables(finals=same_finals)
    assert loaded.last_predicted_day == COMPILED.last_predicted_day
    assert loaded.last_observed_day == COMPILED.last_observed_day
    _, compiled = days(FIRST_MJD - 3, LAST_MJD + 3, COMPILED)
    _, runtime = days(FIRST_MJD - 3, LAST_MJD + 3, loaded)
    assert_same_bits(values(compiled), values(runtime))


def test_appended_days_extend_the_table_and_leave_the_history(longer_finals):
    loaded = en.load_tables(finals=longer_finals)
    assert loaded.last_predicted_day == COMPILED.last_predicted_day + APPENDED
    assert en.eop_table(loaded)["last_predicted_day"] == TABLE["last_predicted_day"] + APPENDED
    _, compiled = days(FIRST_MJD, LAST_MJD + APPENDED, COMPILED)
    _, runtime = days(FIRST_MJD, LAST_MJD + APPENDED, loaded)
    a, b = values(compiled), values(runtime)
    n = LAST_MJD - FIRST_MJD + 1
    # Every instant of the compiled span (whose days and noons come first and
    # after the midnights) reads the same rows; past it the compiled table
    # holds its last row, the loaded one its new days.
    history = np.r_[0:n, n + APPENDED:2 * n + APPENDED - 1]
    assert_same_bits(a, b, history)
    later = np.r_[n:n + APPENDED]
    assert np.all(a["ut1_minus_utc"][later] == a["ut1_minus_utc"][n - 1])
    assert np.all(b["ut1_minus_utc"][later] != a["ut1_minus_utc"][later])
    assert np.all(b["eop_status"][later] == en.EOP_PREDICTED)
    assert np.all(a["eop_status"][later] == en.EOP_OUTSIDE)


@pytest.mark.parametrize("files", ["longer_files", "leap_files"])
def test_the_loaded_columns_are_the_doubles_an_update_compiles_in(tmp_path, request, files):
    finals, leap_seconds = request.getfixturevalue(files)
    tool = load_tool()
    data, sources = tmp_path / "data", tmp_path / "src_data"
    data.mkdir()
    sources.mkdir()
    for path in (ROOT / "data").glob("*.csv"):
        (data / path.name).write_text(path.read_text())
    tool.update(finals, leap_seconds or FIXTURES / "Leap_Second.dat", data, sources, TOOL_TODAY,
                out=io.StringIO())
    def table(name):
        return [line.split(",") for line in (data / name).read_text().splitlines()[1:]]
    rows, offsets = table("eop_daily.csv"), table("celestial_pole_offsets.csv")
    loaded = en.load_tables(finals=finals, leap_seconds=leap_seconds)
    assert loaded.last_predicted_day == np.datetime64(int(rows[-1][0]) - MJD_OF_1970, "D")
    # The leap seconds as generate_tables.py compiles them: each row's
    # jd_utc and TAI - UTC.
    state = loaded.__getstate__()
    for index, name in ((1, "leap_jds"), (2, "tai_minus_utc")):
        expected = np.array([float(row[index]) for row in table("leap_seconds.csv")])
        assert state[name].tobytes() == expected.tobytes(), name
    midnights, _ = days(int(rows[0][0]), int(rows[-1][0]), loaded)
    got = values(midnights)
    # At 00:00 UTC of its day the interpolation takes the row's value whole.
    for index, name in ((1, "px"), (2, "py"), (3, "ut1_minus_utc")):
        expected = np.array([float(row[index]) for row in rows])
        assert got[name].tobytes() == expected.tobytes(), name
    # dX and dY in radians, as the lookup turns them; a -0.0 of the table
    # comes out +0.0 from the interpolation's sum (+ 0.0 does the same here).
    for index, name in ((1, "dx"), (2, "dy")):
        expected = np.array([float(row[index]) / 1000 / RAD_TO_ARCSECOND for row in offsets])
        assert (got[name] + 0.0).tobytes() == (expected + 0.0).tobytes(), name
    observed = sum(row[4] == "observed" for row in rows)
    assert loaded.last_observed_day == np.datetime64(
        datetime.date(1858, 11, 17) + datetime.timedelta(days=int(rows[observed - 1][0])))


def seconds_apart(a, b):
    """(a1 + a2) - (b1 + b2) in seconds, the parts subtracted first."""
    return ((a[0] - b[0]) + (a[1] - b[1])) * SECONDS_PER_DAY


# UTC instants around the new leap second, on the compiled leap seconds' side
# of it (TAI - UTC 37 s) and past it (38 s).
AROUND_THE_NEW_LEAP = ["2026-12-31T23:59:59", "2027-06-30T00:00:00", "2027-06-30T23:59:59.5",
                       "2027-06-30T23:59:59.999999999", "2027-07-01T00:00:00",
                       "2027-07-01T00:00:00.000000001", "2027-07-01T12:34:56.789", "2028-01-01"]


def test_a_new_leap_second_is_read_on_every_scale(leap_table, erfa_with_the_new_leap_second):
    erfa = erfa_with_the_new_leap_second
    instants = en.Instants.from_iso(AROUND_THE_NEW_LEAP, table=leap_table)
    compiled = en.Instants.from_iso(AROUND_THE_NEW_LEAP)
    day = (instants.year, instants.month, instants.day)
    expected = erfa.dat(*day, 0.5)
    assert (instants.tai_minus_utc == expected).all()
    assert (expected == np.where(np.arange(len(expected)) < 4, 37, 38)).all()
    assert (compiled.tai_minus_utc == 37).all()
    utc = instants.two_part_jd("utc", leap="erfa")
    tai = erfa.utctai(*utc)
    tt = erfa.taitt(*tai)
    gps = (tai[0], tai[1] - 19 / SECONDS_PER_DAY)
    for scale, oracle in (("tai", tai), ("tt", tt), ("gps", gps)):
        assert np.abs(seconds_apart(instants.two_part_jd(scale), oracle)).max() < 1e-9, scale
        # And back: the readings on the scale make the same instants.
        made = en.Instants.from_jd(*instants.two_part_jd(scale), scale=scale, table=leap_table)
        assert (made == instants).all(), scale
        assert (en.Instants.from_datetime64(instants.to_datetime64(scale), scale=scale,
                                            table=leap_table) == instants).all(), scale
    # The text of the TAI readings is ERFA's.
    ymdf = erfa.d2dtf("TAI", 9, *tai)
    texts = [f"{y:04d}-{m:02d}-{d:02d}T{h:02d}:{mi:02d}:{s:02d}.{f:09d}"
             for (y, m, d, (h, mi, s, f)) in zip(*ymdf)]
    assert list(instants.isoformat("tai")) == texts
    assert (en.Instants.from_iso(texts, "tai", table=leap_table) == instants).all()
    weeks, seconds = instants.gps_week_seconds()
    assert (en.Instants.from_gps(weeks, seconds, table=leap_table) == instants).all()
    # The compiled leap seconds read the instants past it a second off.
    late = slice(4, None)
    assert np.all(np.abs(seconds_apart(compiled.two_part_jd("tai"), tai)[late] + 1) < 1e-9)


def test_the_new_leap_second_itself_as_erfa_reads_it(leap_table, erfa_with_the_new_leap_second):
    erfa = erfa_with_the_new_leap_second
    seconds = np.array([0.0, 43200.0, 86399.5, 86400.25, 86400.999])
    # Seconds into the day of 86401 s as hours, minutes and seconds: 23:59:60.x within the leap.
    within = np.minimum(seconds, 86399)
    hms = ((within // 3600).astype(int), (within // 60 % 60).astype(int),
           seconds - within // 60 * 60)
    e1, e2 = erfa.dtf2d("UTC", 2027, 6, 30, *hms)
    made = en.Instants.from_jd(e1, e2, leap="erfa", table=leap_table)
    held = np.where(seconds < 86400, seconds, 86400 - 1e-9)
    assert made.isoformat().tolist() == [
        str(np.datetime64("2027-06-30", "ns") + np.timedelta64(round(s * 1e9), "ns"))
        for s in held]
    jd1, jd2 = made[:3].two_part_jd("utc", leap="erfa")
    assert (jd1 == e1[:3]).all() and np.abs(jd2 - e2[:3]).max() * 86401 < 1e-10
    # On the compiled leap seconds the day has 86400 s: ERFA's 23:59:60.25 is
    # read as 86400.25 / 86401 of such a day.
    compiled = en.Instants.from_jd(e1, e2, leap="erfa")
    assert compiled.isoformat()[3].startswith("2027-06-30T23:59:59.25000")
    # From TAI, the leap second is held as the last nanosecond of its day.
    tai = erfa.utctai(e1[3:], e2[3:])
    from_tai = en.Instants.from_jd(*tai, scale="tai", table=leap_table)
    assert (from_tai.isoformat() == "2027-06-30T23:59:59.999999999").all()


def test_second_60_is_read_on_the_days_of_the_table_in_use(leap_table):
    text = ["2027-06-30T23:59:60.25"]
    held = en.Instants.from_iso(text, table=leap_table)
    assert held.isoformat()[0] == "2027-06-30T23:59:59.999999999"
    with pytest.raises(ValueError, match="second 60 on a day without a leap second"):
        en.Instants.from_iso(text)
    en.use_tables(leap_table)
    assert en.Instants.from_iso(np.array(text)).table == leap_table
    with pytest.raises(ValueError, match="second 60 on a day without a leap second"):
        en.Instants.from_iso(text, table=COMPILED)


def damaged(tmp_path, finals):
    """The file with pole x of its day after the last observed one a digit off."""
    lines = finals.read_text().splitlines()
    number = OBSERVED_MJD + 1 - FILE_FROM
    line = lines[number]
    lines[number] = line[:18] + f"{float(line[18:27]) + 0.5:9.6f}" + line[27:]
    path = tmp_path / "finals_damaged.all"
    path.write_text("\n".join(lines) + "\n")
    return path, number + 1


def test_a_damaged_file_is_refused_with_the_tools_message(tmp_path, longer_finals):
    loaded = en.load_tables(finals=longer_finals)
    en.use_tables(loaded)
    path, line = damaged(tmp_path, longer_finals)
    with pytest.raises(epochra_iers.Refused) as refused:
        en.load_tables(finals=path)
    message = str(refused.value)
    assert message.startswith(f"{path}, line {line}: pole x changes by ")
    assert "\n" not in message
    # The update tool refuses it with the same line.
    tool = load_tool()
    daily = tool.read_daily_table(ROOT / "data" / "eop_daily.csv")
    tables = tool.Tables(daily, tool.read_offsets_table(ROOT / "data" / "celestial_pole_offsets.csv",
                                                        daily),
                         tool.read_leap_table(ROOT / "data" / "leap_seconds.csv"), "data")
    with pytest.raises(tool.Refused) as by_tool:
        tool.merge_files(tables, path, None, TOOL_TODAY)
    assert str(by_tool.value) == message
    assert isinstance(refused.value, ValueError)
    # The table in use has not changed.
    assert en.eop_table()["last_predicted_day"] == TABLE["last_predicted_day"] + APPENDED
    assert en.Instants(2025, 1, 1).table == loaded


def test_an_expired_leap_second_list_is_refused():
    with pytest.raises(epochra_iers.Refused, match="Leap_Second_expired.dat: the list expired on"):
        en.load_tables(leap_seconds=FIXTURES / "Leap_Second_expired.dat")


def test_the_default_table_and_what_each_instants_keeps(longer_finals):
    loaded = en.load_tables(finals=longer_finals)
    before = en.Instants(2024, 1, 1)
    en.use_tables(loaded)
    after = en.Instants(2024, 1, 1)
    assert before.table == COMPILED and after.table == loaded
    assert en.eop_table()["last_predicted_day"] == loaded.last_predicted_day
    made = {
        "init": en.Instants(2024, 1, 1, table=COMPILED),
        "from_jd": en.Instants.from_jd(2460000.5, table=COMPILED),
        "from_datetime64": en.Instants.from_datetime64(np.datetime64("2024-01-01"), table=COMPILED),
        "from_iso": en.Instants.from_iso(["2024-01-01"], table=COMPILED),
        "from_unix": en.Instants.from_unix(0, table=COMPILED),
        "from_mjd": en.Instants.from_mjd(60000, table=COMPILED),
        "from_gps": en.Instants.from_gps(2000, 0, table=COMPILED),
        "from_epochra": en.Instants.from_epochra(before[0], table=COMPILED),
        "linspace": en.Instants.linspace(np.datetime64("2024-01-01"), np.datetime64("2024-01-02"),
                                         3, table=COMPILED),
        "arange": en.Instants.arange(np.datetime64("2024-01-01"), np.datetime64("2024-01-02"),
                                     np.timedelta64(6, "h"), table=COMPILED),
        "now": en.Instants.now(table=COMPILED),
    }
    assert {name: i.table for name, i in made.items()} == {name: COMPILED for name in made}
    # A part or a copy keeps the tables of the whole.
    assert after[:1].table == loaded and made["arange"][1:].table == COMPILED
    en.use_tables(None)
    assert en.Instants(2024, 1, 1).table == COMPILED and after.table == loaded
    assert en.eop_table() == {**TABLE, "age_days": en.eop_table()["age_days"]}
    with pytest.raises(TypeError, match="table must be an epochra_numpy.Tables or None"):
        en.Instants(2024, 1, 1, table="compiled")


def test_the_repr_names_the_span_the_last_observed_day_and_the_source(longer_finals):
    loaded = en.load_tables(finals=longer_finals)
    text = repr(loaded)
    assert text.startswith("Tables(finals2000A.all: days 1992-05-01 .. ")
    assert f"observed to {COMPILED.last_observed_day}" in text
    assert f"{COMPILED.last_predicted_day + APPENDED}" in text
    assert text.endswith("27 leap seconds, TAI - UTC 37 s)")
    assert repr(COMPILED).startswith("Tables(compiled: ")
    with pytest.raises(TypeError, match="needs finals, leap_seconds or source"):
        en.load_tables()


def test_pickles_carry_the_tables_they_were_made_with(longer_finals, leap_table):
    """An Instants sent to another process, or read back after use_tables,
    reads the tables it was made with: the compiled ones by name, a loaded
    table with its columns."""
    loaded = en.load_tables(finals=longer_finals)
    assert pickle.loads(pickle.dumps(COMPILED)) == COMPILED
    again = pickle.loads(pickle.dumps(loaded))
    assert repr(again) == repr(loaded)
    mjd = np.arange(LAST_MJD - 2, LAST_MJD + APPENDED, 0.5)
    for table, default in ((loaded, None), (COMPILED, loaded)):
        instants = en.Instants.from_mjd(mjd, table=table)
        en.use_tables(default)
        restored = pickle.loads(pickle.dumps(instants))
        assert restored.table == table or repr(restored.table) == repr(table) != repr(COMPILED)
        assert_same_bits(values(instants), values(restored))
    # A table with a leap second the compiled one lacks travels with it.
    instants = en.Instants.from_iso(AROUND_THE_NEW_LEAP, table=leap_table)
    restored = pickle.loads(pickle.dumps(instants))
    assert restored.table.leap_seconds == COMPILED.leap_seconds + 1
    for scale in ("tai", "tt", "gps"):
        assert restored.two_part_jd(scale)[1].tobytes() == instants.two_part_jd(scale)[1].tobytes()
    assert_same_bits(values(instants), values(restored))
    state = loaded.__getstate__()
    def restore(state):
        en.Tables.__new__(en.Tables).__setstate__(state)
    for damage in ({"mjd": state["mjd"][::-1]}, {"x": state["x"][:-1]},
                   {"observed_rows": -1}, {"leap_jds": state["leap_jds"][::-1]},
                   {"leap_jds": state["leap_jds"] + 0.25},
                   {"tai_minus_utc": state["tai_minus_utc"] + 0.5},
                   {"tai_minus_utc": state["tai_minus_utc"] * 1e20}):
        with pytest.raises(ValueError, match="a pickled Tables is damaged"):
            restore({**state, **damage})
    with pytest.raises(ValueError, match="lacks its column dy"):
        restore({k: v for k, v in state.items() if k != "dy"})
