#!/usr/bin/env python3
"""Turn the built-in data tables under data/ into C++ sources under src/data/.

    python tools/generate_tables.py                  # rewrite src/data/
    python tools/generate_tables.py --output-dir D   # write into D instead

The CSV files are the single source of the module's tables: the daily Earth
orientation (polar motion and UT1 - UTC), the leap-second table (TAI - UTC),
where those two came from (data/provenance.csv), the 106-term IAU 1980
nutation series, which is also written out as straight-line code summing it
by angle addition (tools/nutation_kernel.py), the IAU 2006/2000A series
and polynomials of the CIP and the CIO (tools/iau2006_tables.py), and the
series of TDB - TT.  Every value is copied into C++
exactly as its decimal text stands in the CSV, so the compiled double is the
one the CSV denotes.  The generated files are committed; the build never runs
this script.  tests/test_generated_tables.py fails when they are stale.
"""

from __future__ import annotations

import argparse
import csv
import pathlib
import sys

import iau2006_tables
import nutation_kernel
from cpp_literals import as_double_literal

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
COMMAND = "python tools/generate_tables.py"
VALUES_PER_LINE = 8


def read_csv(name: str, data_dir: pathlib.Path = DATA) -> tuple[list[str], list[list[str]]]:
    with open(data_dir / name, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    return rows[0], rows[1:]


def banner(source: str, row_range: str) -> str:
    return (
        f"// Generated from data/{source} ({row_range}).\n"
        f"// Do not edit: change the CSV and run `{COMMAND}`.\n"
    )


def array_definition(name: str, length_name: str, values: list[str]) -> str:
    lines = [f"const double {name}[{length_name}] = {{"]
    for start in range(0, len(values), VALUES_PER_LINE):
        chunk = values[start:start + VALUES_PER_LINE]
        lines.append("    " + ", ".join(as_double_literal(v) for v in chunk) + ",")
    lines.append("};")
    return "\n".join(lines) + "\n"


def column(rows: list[list[str]], index: int) -> list[str]:
    return [row[index] for row in rows]


def render(stem: str, source: str, row_range: str, length_name: str,
           length: int, arrays: list[tuple[str, str, list[str]]]) -> dict[str, str]:
    """Header and source for one table: a row count and parallel arrays."""
    guard = f"EPOCHRA_DATA_{stem.upper()}_HPP"
    header = [banner(source, row_range), f"#ifndef {guard}", f"#define {guard}", "",
              "namespace epochra {", "",
              f"inline constexpr int {length_name} = {length};", ""]
    for name, doc, _ in arrays:
        header.append(f"// {doc}")
        header.append(f"extern const double {name}[{length_name}];")
    header += ["", "}  // namespace epochra", "", f"#endif  // {guard}", ""]

    body = [banner(source, row_range), f'#include "data/{stem}.hpp"', "",
            "namespace epochra {", ""]
    for name, _, values in arrays:
        assert len(values) == length, (name, len(values), length)
        body.append(array_definition(name, length_name, values))
    body += ["}  // namespace epochra", ""]
    return {f"{stem}.hpp": "\n".join(header), f"{stem}.cpp": "\n".join(body)}


def eop_daily(data_dir: pathlib.Path = DATA) -> dict[str, str]:
    header, rows = read_csv("eop_daily.csv", data_dir)
    assert header == ["mjd", "x_arcsec", "y_arcsec", "ut1_minus_utc_s", "status"], header
    mjds = [float(r[0]) for r in rows]
    # The lookup finds a row from the first MJD alone, so the rows must run
    # one per day without gaps.
    assert all(b - a == 1.0 for a, b in zip(mjds, mjds[1:])), "gap in eop_daily.csv"
    # The status column tells observed IERS values from predictions; the
    # module uses both alike, so only the comment of the sources shows it.
    statuses = column(rows, 4)
    assert set(statuses) <= {"observed", "predicted"}, set(statuses)
    observed = [r[0] for r in rows if r[4] == "observed"]
    row_range = (f"MJD {rows[0][0]} .. {rows[-1][0]}, {len(rows)} rows, one per day, "
                 f"observed to MJD {observed[-1] if observed else 'none'}")
    return render("eop_daily", "eop_daily.csv", row_range, "EOP_ROWS", len(rows), [
        ("vEOPMJD", "Modified Julian Date of the row, 00:00 UTC (days)", column(rows, 0)),
        ("vEOPx", "polar motion x (arcseconds)", column(rows, 1)),
        ("vEOPy", "polar motion y (arcseconds)", column(rows, 2)),
        ("vUTC_MINUS_UT1", "UT1 - UTC (seconds; added to UTC gives UT1)", column(rows, 3)),
    ])


def eop_observed(data_dir: pathlib.Path = DATA) -> dict[str, str]:
    """How many leading rows of the daily table hold observed values (the rest
    are predictions), for the Earth-orientation status of an instant."""
    header, rows = read_csv("eop_daily.csv", data_dir)
    statuses = column(rows, 4)
    observed = statuses.index("predicted") if "predicted" in statuses else len(statuses)
    assert all(s == "predicted" for s in statuses[observed:]), "observed row after a prediction"
    row_range = f"{len(rows)} rows, {observed} observed, then predicted"
    guard = "EPOCHRA_DATA_EOP_OBSERVED_HPP"
    return {"eop_observed.hpp": "\n".join([
        banner("eop_daily.csv", row_range), f"#ifndef {guard}", f"#define {guard}", "",
        "namespace epochra {", "",
        "// Rows 0 .. EOP_OBSERVED_ROWS - 1 of the daily table are observed values;",
        "// the rows after them are predictions.",
        f"inline constexpr int EOP_OBSERVED_ROWS = {observed};", "",
        "}  // namespace epochra", "", f"#endif  // {guard}", ""])}


def leap_seconds(data_dir: pathlib.Path = DATA) -> dict[str, str]:
    header, rows = read_csv("leap_seconds.csv", data_dir)
    assert header == ["date", "jd_utc", "tai_minus_utc_s"], header
    jds = [float(r[1]) for r in rows]
    assert jds == sorted(jds), "leap_seconds.csv is not in date order"
    row_range = f"{rows[0][0]} .. {rows[-1][0]}, {len(rows)} rows"
    return render("leap_seconds", "leap_seconds.csv", row_range, "LEAP_ROWS", len(rows), [
        ("vLEAP_JDS", "UTC Julian Date (00:00 UTC) from which the row applies (days)",
         column(rows, 1)),
        ("vTAI_MINUS_UTC", "TAI - UTC from that date on (seconds)", column(rows, 2)),
    ])


def nutation(data_dir: pathlib.Path = DATA) -> dict[str, str]:
    header, rows = read_csv("nutation_iau1980.csv", data_dir)
    names = ["PL", "PLPRIME", "PF", "PD", "POMEGA", "P6", "P7", "P8", "P9"]
    assert header == names, header
    docs = {
        "PL": "multiplier of l, mean anomaly of the Moon",
        "PLPRIME": "multiplier of l', mean anomaly of the Sun",
        "PF": "multiplier of F, Moon's mean argument of latitude",
        "PD": "multiplier of D, mean elongation of the Moon from the Sun",
        "POMEGA": "multiplier of Omega, longitude of the Moon's ascending node",
        "P6": "longitude amplitude (0.0001 arcsec)",
        "P7": "rate of P6 (0.0001 arcsec per Julian century)",
        "P8": "obliquity amplitude (0.0001 arcsec)",
        "P9": "rate of P8 (0.0001 arcsec per Julian century)",
    }
    row_range = f"{len(rows)} terms, in order of decreasing |P6|"
    return render("nutation_iau1980", "nutation_iau1980.csv", row_range, "NUTATION_TERMS",
                  len(rows),
                  [("v" + n, docs[n], column(rows, i)) for i, n in enumerate(names)])


def tdb_minus_tt_series(data_dir: pathlib.Path = DATA) -> dict[str, str]:
    """TDB - TT at the geocentre: the periodic and Poisson terms of Fairhead &
    Bretagnon (1990), then the adjustment to JPL planetary masses."""
    header, rows = read_csv("tdb_minus_tt_series.csv", data_dir)
    assert header == ["power", "amplitude_us", "frequency_rad_per_millennium", "phase_rad",
                      "source"], header
    assert {r[0] for r in rows} <= {"0", "1", "2", "3", "4"}, {r[0] for r in rows}
    assert {r[4] for r in rows} <= {"fb1990", "jpl_masses"}, {r[4] for r in rows}
    row_range = f"{len(rows)} terms, amplitude * T^power * sin(frequency * T + phase)"
    return render("tdb_minus_tt_series", "tdb_minus_tt_series.csv", row_range, "TDB_TERMS",
                  len(rows), [
                      ("vTDB_POWER", "power of T, Julian millennia of TT from J2000.0",
                       column(rows, 0)),
                      ("vTDB_AMPLITUDE_US", "amplitude (microseconds)", column(rows, 1)),
                      ("vTDB_FREQUENCY", "frequency (radians per Julian millennium)",
                       column(rows, 2)),
                      ("vTDB_PHASE", "phase (radians)", column(rows, 3)),
                  ])


def nutation_products(data_dir: pathlib.Path = DATA) -> dict[str, str]:
    """The series as products of the five arguments' sines and cosines."""
    header, rows = read_csv("nutation_iau1980.csv", data_dir)
    row_range = f"IAU 1980 nutation series, {len(rows)} terms, by angle addition"
    return {f"{nutation_kernel.STEM}.hpp": nutation_kernel.series_header(
        rows, banner("nutation_iau1980.csv", row_range) +
        "// The code is written by tools/nutation_kernel.py.\n")}


def celestial_pole_offsets(data_dir: pathlib.Path = DATA) -> dict[str, str]:
    """The Bulletin A celestial pole offsets dX, dY, one row for each row of
    the daily table: the lookup takes its row and fraction from that table,
    whose day column (vEOPMJD) serves both."""
    header, rows = read_csv("celestial_pole_offsets.csv", data_dir)
    assert header == ["mjd", "dx_mas", "dy_mas", "status"], header
    _, daily = read_csv("eop_daily.csv", data_dir)
    assert column(rows, 0) == column(daily, 0), "not the days of eop_daily.csv"
    # observed (IERS values), then predicted, then held (the last value
    # carried on over the days the IERS file gives none).
    statuses = column(rows, 3)
    order = ["observed", "predicted", "held"]
    assert set(statuses) <= set(order), set(statuses)
    assert statuses == sorted(statuses, key=order.index), "celestial_pole_offsets.csv: status order"
    last = {row[3]: row[0] for row in rows}
    spans = [f"{status} to MJD {last[status]}" for status in order if status in last]
    row_range = (f"MJD {rows[0][0]} .. {rows[-1][0]}, {len(rows)} rows, the days of "
                 f"eop_daily.csv, " + ", ".join(spans))
    files = render("celestial_pole_offsets", "celestial_pole_offsets.csv", row_range,
                   "CELESTIAL_POLE_OFFSET_ROWS", len(rows), [
                       ("vCPO_DX", "celestial pole offset dX, IAU 2000A (milliarcseconds)",
                        column(rows, 1)),
                       ("vCPO_DY", "celestial pole offset dY, IAU 2000A (milliarcseconds)",
                        column(rows, 2)),
                   ])
    observed, predicted = statuses.count("observed"), statuses.count("predicted")
    counts = (f"inline constexpr int CELESTIAL_POLE_OFFSET_ROWS = {len(rows)};\n\n"
              "// Rows 0 .. CELESTIAL_POLE_OBSERVED_ROWS - 1 hold IERS values, the next\n"
              "// CELESTIAL_POLE_PREDICTED_ROWS IERS predictions, and the rest the last\n"
              "// prediction held.\n"
              f"inline constexpr int CELESTIAL_POLE_OBSERVED_ROWS = {observed};\n"
              f"inline constexpr int CELESTIAL_POLE_PREDICTED_ROWS = {predicted};\n")
    files["celestial_pole_offsets.hpp"] = files["celestial_pole_offsets.hpp"].replace(
        f"inline constexpr int CELESTIAL_POLE_OFFSET_ROWS = {len(rows)};\n", counts, 1)
    return files


# The fields of data/provenance.csv, in order, as tools/update_tables.py writes them.
PROVENANCE_FIELDS = ["source_file", "source_package", "source_package_version", "updated"]


def c_string_literal(text: str) -> str:
    """The text as a C++ string literal denoting the same UTF-8 bytes.  The
    values come from outside (file names, a package's version), so anything
    but plain printable ASCII is written as a three-digit octal escape, which
    never runs on into the next character; quote, backslash and question mark
    (trigraphs, in older compilers) are escaped too."""
    out = []
    for byte in text.encode("utf-8"):
        character = chr(byte)
        if 0x20 <= byte < 0x7F and character not in '"\\?':
            out.append(character)
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


def table_provenance(data_dir: pathlib.Path = DATA) -> dict[str, str]:
    """Where the daily and leap-second tables were last brought up to date from."""
    header, rows = read_csv("provenance.csv", data_dir)
    assert header == ["field", "value"], header
    assert [row[0] for row in rows] == PROVENANCE_FIELDS, [row[0] for row in rows]
    assert all(len(row) == 2 for row in rows), rows
    values = dict(rows)
    row_range = f"{len(rows)} rows"
    guard = "EPOCHRA_DATA_TABLE_PROVENANCE_HPP"
    header_text = "\n".join([
        banner("provenance.csv", row_range), f"#ifndef {guard}", f"#define {guard}", "",
        "namespace epochra {", "",
        "// Where data/eop_daily.csv, data/celestial_pole_offsets.csv and",
        "// data/leap_seconds.csv were last brought up to date from by",
        "// tools/update_tables.py.",
        "struct TableProvenance {",
        "    const char* source_file;             // the IERS file name(s) read",
        "    const char* source_package;          // the package that held them, or \"\"",
        "    const char* source_package_version;  // its version, or \"\"",
        "    const char* updated;                 // ISO date, UTC, of that update",
        "};", "",
        "extern const TableProvenance TABLE_PROVENANCE;", "",
        "}  // namespace epochra", "", f"#endif  // {guard}", ""])
    body = [banner("provenance.csv", row_range), '#include "data/table_provenance.hpp"', "",
            "namespace epochra {", "", "const TableProvenance TABLE_PROVENANCE = {"]
    body += [f"    {c_string_literal(values[name])},  // {name}" for name in PROVENANCE_FIELDS]
    body += ["};", "", "}  // namespace epochra", ""]
    return {"table_provenance.hpp": header_text, "table_provenance.cpp": "\n".join(body)}


def generate(data_dir: pathlib.Path = DATA) -> dict[str, str]:
    """Every generated source, by file name, from the CSV files in data_dir."""
    files: dict[str, str] = {}
    for make in (eop_daily, eop_observed, leap_seconds, table_provenance, nutation,
                 nutation_products, tdb_minus_tt_series):
        files.update(make(data_dir))
    files.update(iau2006_tables.generate(data_dir, COMMAND))
    files.update(celestial_pole_offsets(data_dir))
    return files


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output-dir", type=pathlib.Path, default=ROOT / "src" / "data")
    args = parser.parse_args(argv)
    # tools/update_tables.py, killed halfway, leaves a journal of the files it
    # was replacing; the set is made whole by that tool, not from a mixture.
    journal = DATA / ".update_tables.journal"
    if journal.exists() and args.output_dir.resolve() == (ROOT / "src" / "data").resolve():
        print(f"{journal}: an update of the tables was interrupted; "
              "run `python tools/update_tables.py --recover` first", file=sys.stderr)
        return 1
    args.output_dir.mkdir(parents=True, exist_ok=True)
    for name, text in generate().items():
        (args.output_dir / name).write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
