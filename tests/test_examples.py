"""Every script under examples/ and tools/compare_with_erfa.py runs, with small sizes, and
prints what it should."""

import importlib.util
import pathlib
import re
import subprocess
import sys

import numpy as np
import pytest

import epochra
from sanitized import under_address_sanitizer   # beside this file

ROOT = pathlib.Path(__file__).resolve().parent.parent
EXAMPLES = ROOT / "examples"
# The scripts; a file whose name starts with "_" is a module they share.
SCRIPTS = sorted(p.name for p in EXAMPLES.glob("*.py") if not p.name.startswith("_"))
LEAP_SECONDS_IN_SPAN = ["1992-07-01 27 s", "1993-07-01 28 s", "1994-07-01 29 s", "1996-01-01 30 s",
                        "1997-07-01 31 s", "1999-01-01 32 s", "2006-01-01 33 s", "2009-01-01 34 s",
                        "2012-07-01 35 s", "2015-07-01 36 s", "2017-01-01 37 s"]


def run(script, *args, cwd):
    result = subprocess.run([sys.executable, str(script), *map(str, args)], cwd=cwd,
                            capture_output=True, text=True)
    assert result.returncode == 0, result.stdout + result.stderr
    return result.stdout


def load(name):
    """An example script as a module, without running its main()."""
    if str(EXAMPLES) not in sys.path:
        sys.path.append(str(EXAMPLES))    # as when run: its shared modules lie beside it
    found = importlib.util.spec_from_file_location(name, EXAMPLES / f"{name}.py")
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def number_after(label, text):
    return float(re.search(re.escape(label) + r"\s*([-+0-9.e]+)", text).group(1))


# The sgp4 package's own C++ (sgp4init) copies a string onto itself with
# strcpy, which AddressSanitizer reports and stops at: not this project's code.
RUNS_SGP4 = pytest.mark.skipif(under_address_sanitizer(),
                               reason="the sgp4 package's C++ stops AddressSanitizer (strcpy "
                                      "onto itself in sgp4init)")


def assert_png(path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and len(data) > 20_000


@pytest.mark.parametrize("script", SCRIPTS)
def test_every_example_answers_help_with_its_defaults(script, tmp_path, extra):
    if script in ("plot_earth_orientation.py", "sgp4_to_itrf.py", "passes.py"):
        extra("matplotlib")
    out = run(EXAMPLES / script, "--help", cwd=tmp_path)
    assert out.startswith("usage: ")
    options = re.findall(r"^  (--[a-z-]+)", out, flags=re.MULTILINE)
    described = re.split(r"^  --", out, flags=re.MULTILINE)[1:]
    assert len(options) == len(described)
    for option, text in zip(options, described):
        assert "(default: " in " ".join(text.split()), option


def test_every_example_has_a_test():
    tested = {"demo", "ground_station_j2000", "teme_to_itrf", "plot_earth_orientation",
              "dask_scaling", "sgp4_to_itrf", "passes",
              "eme2000_to_itrf"}
    assert {pathlib.Path(s).stem for s in SCRIPTS} == tested


# Each bad value ends the script at once with status 2 and one line on
# standard error naming the option, before anything is computed.
BAD_OPTIONS = [
    ("ground_station_j2000.py", ["--date", "2020-13-45"], "--date: '2020-13-45' is not a calendar"),
    ("ground_station_j2000.py", ["--date", "2021-02-29"], "--date: '2021-02-29' is not a calendar"),
    ("ground_station_j2000.py", ["--date", "2020-03"], "--date: '2020-03' is not a calendar"),
    ("ground_station_j2000.py", ["--minutes", "0"], "--minutes: 0 is outside 1 .. 1440"),
    ("ground_station_j2000.py", ["--minutes", "-15"], "--minutes: -15 is outside 1 .. 1440"),
    ("ground_station_j2000.py", ["--minutes", "7.5"], "--minutes: '7.5' is not a whole number"),
    ("plot_earth_orientation.py", ["--samples", "0"], "--samples: 0 is outside 2 .. "),
    ("plot_earth_orientation.py", ["--samples", "-5"], "--samples: -5 is outside 2 .. "),
    ("dask_scaling.py", ["--instants", "0"], "--instants: 0 is outside 1 .. "),
    ("dask_scaling.py", ["--workers", "0"], "--workers: 0 is outside 1 .. 64"),
    ("dask_scaling.py", ["--chunk", "10"], "--chunk: 10 is outside 1000 .. "),
    ("dask_scaling.py", ["--start", "2020-02-30"], "--start: '2020-02-30' is not a calendar"),
    ("sgp4_to_itrf.py", ["--hours", "0"], "--hours: 0 is outside 1 .. 168"),
    ("sgp4_to_itrf.py", ["--step", "1.5"], "--step: '1.5' is not a whole number"),
    ("sgp4_to_itrf.py", ["--start", "2019-13-01"], "--start: '2019-13-01' is not a calendar"),
    ("sgp4_to_itrf.py", ["--plot"], "argument --plot: expected one argument"),
    ("passes.py", ["--days", "15"], "--days: 15 is outside 1 .. 14"),
    ("passes.py", ["--min-elevation", "-5"], "--min-elevation: -5 is outside 0 .. 60"),
    ("teme_to_itrf.py", ["--date", "2020-01-01"], "unrecognized arguments: --date 2020-01-01"),
    ("demo.py", ["--plot"], "argument --plot: expected one argument"),
]


@pytest.mark.parametrize("script, args, message", BAD_OPTIONS)
def test_a_bad_option_is_one_line_and_status_2(script, args, message, tmp_path, extra):
    if script in ("plot_earth_orientation.py", "demo.py"):
        extra("matplotlib")
    if script in ("sgp4_to_itrf.py", "passes.py"):
        extra("sgp4")
    result = subprocess.run([sys.executable, str(EXAMPLES / script), *args], cwd=tmp_path,
                            capture_output=True, text=True)
    assert result.returncode == 2
    assert result.stdout == ""
    lines = result.stderr.splitlines()
    assert len(lines) == 1 and lines[0].startswith(f"{script}: error: "), result.stderr
    assert message in lines[0]


def test_the_date_option_gives_the_day_it_names(tmp_path):
    out = run(EXAMPLES / "ground_station_j2000.py", "--minutes", 1440, "--date", "2024-02-29",
              cwd=tmp_path)
    # The day after is 2024-2-30 in the fields (arithmetic carries no day into
    # the month), the Julian Date of 1 March.
    assert "2 instants, 1440 minutes apart, from 2024-2-29 0:0:0.0 to 2024-2-30 0:0:0.0" in out
    rows = [line.split()[0] for line in out.splitlines() if line.startswith("2024-")]
    assert rows == ["2024-02-29", "2024-02-30"]


def test_demo_tours_the_module_and_writes_the_plot(tmp_path, extra):
    extra("matplotlib")
    png = tmp_path / "plot" / "eop.png"
    png.parent.mkdir()
    out = run(EXAMPLES / "demo.py", "--plot", png, cwd=tmp_path)
    for heading in ("Instants and their time scales", "Durations", "Julian Dates and the clock",
                    "ground station", "10-minute steps", "Earth-orientation table"):
        assert heading in out, heading
    assert "TAI - UTC 32 s   UT1 - UTC +0.3550395 s" in out          # 2000-01-01 12:00
    assert "jd_to_datetime(2451545.0         ) = <DateTime: 2000-1-1 12:0:0.0>" in out
    assert out.rstrip().endswith(f"Wrote the polar motion and UT1 - UTC plot to {png}")
    assert_png(png)


@pytest.mark.parametrize("row, days_after, source", [
    ("first", -1000, "before the daily table"),
    ("first", 0, "between observed daily rows"),
    ("last observed", -1, "between observed daily rows"),
    ("last observed", 0, "from the IERS predictions"),
    ("last", -1, "from the IERS predictions"),
    ("last", 0, "its last row holds"),
    ("last", 400, "its last row holds"),
])
def test_demo_says_where_the_values_of_now_come_from(row, days_after, source):
    demo = load("demo")
    with open(ROOT / "data" / "eop_daily.csv") as f:
        rows = [line.split(",") for line in f.read().splitlines()[1:]]
    mjd = {"first": int(rows[0][0]), "last": int(rows[-1][0]),
           "last observed": max(int(r[0]) for r in rows if r[4] == "observed")}[row]
    now = epochra.jd_to_datetime(mjd + days_after + 2400000.5 + 0.25)
    assert source in demo.source_of_today(now)


def test_demo_writes_the_plot_into_the_working_directory_by_default(tmp_path, extra):
    extra("matplotlib")
    out = run(EXAMPLES / "demo.py", cwd=tmp_path)
    assert f"plot to {tmp_path / 'earth_orientation.png'}" in out
    assert_png(tmp_path / "earth_orientation.png")


def test_ground_station_track(tmp_path):
    out = run(EXAMPLES / "ground_station_j2000.py", "--minutes", 180, "--date", "2021-09-22",
              cwd=tmp_path)
    assert "9 instants, 180 minutes apart, from 2021-9-22 0:0:0.0 to 2021-9-23 0:0:0.0" in out
    rows = [line for line in out.splitlines() if line.startswith("2021-09-2")]
    assert [r.split()[1] for r in rows] == ["00:00:00", "03:00:00", "06:00:00", "09:00:00",
                                            "12:00:00", "15:00:00", "18:00:00", "21:00:00",
                                            "00:00:00"]
    assert number_after("varying by", out) < 100                     # nanometres
    assert number_after("advanced", out) == pytest.approx(360.9856, abs=0.01)
    assert number_after("swings by +-", out) == pytest.approx(number_after("pole of date is", out),
                                                              abs=2e-3)


def test_ground_station_positions_are_the_matrices_times_the_station():
    example = load("ground_station_j2000")
    station = example.geodetic_to_itrf(0.0, 90.0, 0.0)
    np.testing.assert_allclose(station, [0.0, 6378137.0, 0.0], atol=1e-9)
    instants = example.day_in_steps(epochra.DateTime(2020, 1, 1), 720)
    assert [str(d) for d in instants] == ["2020-1-1 0:0:0.0", "2020-1-1 12:0:0.0", "2020-1-2 0:0:0.0"]
    positions = example.track(station, instants)
    for k in range(3):
        np.testing.assert_allclose(positions[k], instants[k].itrf_to_j2000() @ station,
                                   rtol=0, atol=1e-8)


def test_teme_state_to_itrf(tmp_path):
    out = run(EXAMPLES / "teme_to_itrf.py", cwd=tmp_path)
    # The published ITRF state used other Earth-orientation values: UT1 - UTC
    # differs by 0.47 ms, which moves the satellite by 0.27 m.
    assert number_after("|dr| =", out) < 0.5                          # metres
    assert number_after("|dv| =", out) < 0.5                          # mm/s
    assert number_after("omega x r term is off by", out) > 0.5       # km/s
    station = out.split("A ground station")[1]
    assert number_after("speed", station.split(";")[1]) < number_after("up to", station)  # mm/s
    assert number_after("one state at a time:", out) < 1e-9


def test_teme_velocity_of_a_body_fixed_in_teme_turns_against_the_earth():
    # Something at rest in TEME moves westward in ITRF at omega times its
    # distance from the axis.
    example = load("teme_to_itrf")
    d = epochra.DateTime(2020, 6, 1, 3)
    r, v = example.state_teme_to_itrf(d, np.array([7000.0, 0.0, 0.0]), np.zeros(3))
    assert np.linalg.norm(v) == pytest.approx(7000.0 * example.EARTH_ROTATION_RATE, rel=1e-5)
    assert np.dot(np.cross([0.0, 0.0, 1.0], r), v) < 0


def test_plot_of_the_earth_orientation_table(tmp_path, extra):
    extra("matplotlib")
    png = tmp_path / "eop.png"
    out = run(EXAMPLES / "plot_earth_orientation.py", "--output", png, "--samples", 500,
              cwd=tmp_path)
    assert out.splitlines()[0].startswith("500 instants: x ")
    assert out.splitlines()[1] == ("leap seconds, TAI - UTC from that day on: "
                                   + ", ".join(LEAP_SECONDS_IN_SPAN))
    assert out.splitlines()[2] == f"Wrote the polar motion and UT1 - UTC plot to {png}"
    assert_png(png)


def test_plot_samples_every_day_of_the_table_by_default(eop_rows, extra):
    extra("matplotlib")
    # The plot covers the whole table, predictions included, however far
    # tools/update_tables.py has extended it.
    example = load("plot_earth_orientation")
    assert example.DAYS == len(eop_rows)
    values = example.sample(example.DAYS)
    table = np.array(eop_rows)
    np.testing.assert_array_equal(values["mjd"], table[:, 0])
    np.testing.assert_array_equal(values["x"], table[:, 1])
    np.testing.assert_array_equal(values["y"], table[:, 2])
    np.testing.assert_array_equal(values["ut1_utc"], table[:, 3])


@pytest.mark.dask
def test_dask_threads_and_cluster_match_one_call(tmp_path, extra):
    extra("dask.distributed")
    out = run(EXAMPLES / "dask_scaling.py", "--instants", 30_000, "--chunk", 4000, "--runs", 1,
              cwd=tmp_path)
    lines = out.splitlines()
    assert lines[0] == ("30000 instants from 2020-01-01T00:00:00.000000000 to "
                        "2020-01-04T11:19:50.000000000 UTC, 8 chunks of at most 4000")
    assert lines[1].startswith("threads: 1 worker ") and "speed-up" in lines[1]
    assert lines[2].startswith("cluster: 2 worker processes ")
    assert lines[3].startswith("identical to plain calls in this process, bit for bit")


def test_dask_blocks_are_the_station_at_each_instant(extra):
    da = extra("dask.array")
    example = load("dask_scaling")
    values = np.datetime64("2021-03-01", "ns") + np.arange(5000) * np.timedelta64(7, "s")
    positions = example.positions_of(da.from_array(values, chunks=1200))
    assert positions.shape == (5000, 3) and positions.chunks[1] == (3,)
    t = example.Instants.from_datetime64(values)
    np.testing.assert_array_equal(positions.compute(scheduler="sync"),
                                  t.transform("itrf", "j2000", example.STATION_ITRF))


@RUNS_SGP4
def test_sgp4_day_to_itrf_and_its_ground_track(tmp_path, extra):
    extra("sgp4")
    extra("matplotlib")
    png = tmp_path / "track.png"
    out = run(EXAMPLES / "sgp4_to_itrf.py", "--hours", 3, "--step", 30, "--plot", png,
              cwd=tmp_path)
    assert out.splitlines()[0] == ("ISS (NORAD 25544), SGP4 from 2019-12-09T00:00:00 UTC for 3 h "
                                   "every 30 s")
    for step in ("360 instants", "SGP4 (TEME states)", "TEME -> ITRF, positions, velocities",
                 "geodetic latitude, longitude", "plot"):
        assert re.search(re.escape(step) + r"\s+[0-9.]+ ms", out), step
    # The ISS: 400-440 km up, 7.3-7.4 km/s in the Earth-fixed frame, and an
    # orbit inclined 51.64 degrees.
    heights = [float(x) for x in re.search(r"height ([0-9.]+) \.\. ([0-9.]+) km", out).groups()]
    assert 400 < heights[0] < heights[1] < 440
    assert number_after("latitude", out.split("speed in ITRF")[1]) == pytest.approx(-51.8, abs=0.3)
    assert out.rstrip().endswith(f"Wrote the ground track to {png}")
    assert_png(png)


@RUNS_SGP4
def test_sgp4_states_in_itrf_are_epochras_matrices_applied(extra):
    extra("sgp4")
    example = load("sgp4_to_itrf")
    t = example.Instants.arange(np.datetime64("2019-12-09T06", "ns"),
                                np.datetime64("2019-12-09T07", "ns"), np.timedelta64(10, "m"))
    r_teme, v_teme = example.propagate(example.ISS_TLE, t)
    r_itrf, v_itrf = t.transform("teme", "itrf", r_teme, v_teme)
    teme_to_itrf = load("teme_to_itrf")
    for k in range(len(t)):
        r, v = teme_to_itrf.state_teme_to_itrf(t[k], r_teme[k], v_teme[k])
        np.testing.assert_allclose(r_itrf[k], r, rtol=0, atol=1e-9)       # km
        np.testing.assert_allclose(v_itrf[k], v, rtol=0, atol=1e-12)      # km/s


def test_eme2000_states_to_itrf_and_teme(tmp_path):
    out = run(EXAMPLES / "eme2000_to_itrf.py", cwd=tmp_path)
    # Read as the classical J2000, an EME2000 state at 7000 km lands within
    # a few metres (the frame bias and the 1976/1980 pole error, near 1 m).
    for label in ["ITRF position", "TEME position"]:
        assert 0.1 < number_after(label, out) < 3.0
    example = load("eme2000_to_itrf")
    t, r, v = example.read_oem(example.OEM_LINES)
    assert len(t) == 4 and str(t.isoformat()[3]).startswith("2024-03-01T12:00:00")
    np.testing.assert_array_equal(r[0], [-2578.447716, -6239.337498, 1212.962839])


def test_compare_with_erfa_tool(tmp_path):
    out = run(ROOT / "tools" / "compare_with_erfa.py", "--count", 200, cwd=tmp_path)
    rows = {line.split("|")[1].strip(): line for line in out.splitlines()
            if line.startswith("| `")}
    assert list(rows) == ["`j2000_to_mod()`", "`mod_to_tod()`", "`gmst`", "`gast - gmst`",
                          "`gtod_to_itrf()`", "`itrf_to_j2000()`"]
    limits = {"`j2000_to_mod()`": 1e-14, "`mod_to_tod()`": 5e-10, "`gmst`": 4e-9,
              "`gast - gmst`": 5e-10, "`gtod_to_itrf()`": 1e-16, "`itrf_to_j2000()`": 5e-9}
    for name, line in rows.items():
        angle = float(line.split("|")[4].split(" rad")[0])
        assert 0 <= angle < limits[name], line


@RUNS_SGP4
def test_passes_over_three_stations_and_the_sky_plot(tmp_path, extra):
    extra("sgp4")
    extra("matplotlib")
    png = tmp_path / "sky.png"
    out = run(EXAMPLES / "passes.py", "--days", 2, "--plot", png, cwd=tmp_path)
    assert out.splitlines()[0] == ("ISS (NORAD 25544) passes above 10 deg, SGP4 from "
                                   "2019-12-09T00:00:00 UTC for 2 days every 10 s")
    counts = dict(re.findall(r"^(\w+): (\d+) passes$", out, flags=re.M))
    assert set(counts) == {"Delft", "Canberra", "Houston"} and min(map(int, counts.values())) >= 4
    # Delft's first pass of 2019-12-09 (a pass lasts a few minutes; the ISS
    # culminates at 22 deg in the south-east).
    first = out.split("Delft:")[1].splitlines()[2].split()
    assert first[:2] == ["2019-12-09", "11:47:32"] and float(first[5]) == pytest.approx(22.2)
    assert out.rstrip().endswith(f"Wrote the sky plot of the passes over Delft to {png}")
    assert_png(png)
