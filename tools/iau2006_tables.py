"""The IAU 2006/2000A series and polynomials as C++ tables, for
generate_tables.py: the nutation series (luni-solar and planetary), the
series for the CIO locator s + XY/2, and the polynomials of the fundamental
arguments, the Fukushima-Williams precession angles and the mean obliquity.

Each series becomes an array of terms, one struct per CSV row in the CSV's
order: the integer multipliers of the fundamental arguments, then the
amplitudes, copied as their decimal text stands (so the compiled double is
the one the CSV denotes).  The multipliers are small (|k| < 128), so they are
stored as signed char; the generator checks that and every row's width.
"""

from __future__ import annotations

import csv
import pathlib

from cpp_literals import as_double_literal

NUTATION_LUNISOLAR = "nutation_iau2000a_lunisolar"
NUTATION_PLANETARY = "nutation_iau2000a_planetary"
CIO_LOCATOR = "cio_locator_iau2006"
POLYNOMIALS = "polynomial_iau2006"
# The CSV files read here: fixed tables, which no update of the daily data changes.
CSV_FILES = [f"{stem}.csv" for stem in (NUTATION_LUNISOLAR, NUTATION_PLANETARY, CIO_LOCATOR,
                                         POLYNOMIALS)]

LUNISOLAR_ARGUMENTS = ["l", "lp", "f", "d", "om"]
LUNISOLAR_AMPLITUDES = ["psi_sin", "psi_sin_t", "psi_cos", "eps_cos", "eps_cos_t", "eps_sin"]
PLANETARY_ARGUMENTS = ["l", "f", "d", "om", "me", "ve", "ea", "ma", "ju", "sa", "ur", "ne", "pa"]
PLANETARY_AMPLITUDES = ["psi_sin", "psi_cos", "eps_sin", "eps_cos"]
CIO_ARGUMENTS = ["l", "lp", "f", "d", "om", "ve", "ea", "pa"]
CIO_AMPLITUDES = ["sin_uas", "cos_uas"]
# The polynomials, in the CSV's order, and the C++ name of each.
POLYNOMIAL_NAMES = {
    "l": "POLY_MOON_ANOMALY",
    "lp": "POLY_SUN_ANOMALY",
    "f": "POLY_MOON_LATITUDE_ARGUMENT",
    "d": "POLY_MOON_ELONGATION",
    "om": "POLY_MOON_NODE",
    "lp_mhb2000": "POLY_SUN_ANOMALY_MHB2000",
    "d_mhb2000": "POLY_MOON_ELONGATION_MHB2000",
    "l_mhb2000": "POLY_MOON_ANOMALY_PLANETARY",
    "f_mhb2000": "POLY_MOON_LATITUDE_ARGUMENT_PLANETARY",
    "d_planetary_mhb2000": "POLY_MOON_ELONGATION_PLANETARY",
    "om_mhb2000": "POLY_MOON_NODE_PLANETARY",
    "me": "POLY_MERCURY",
    "ve": "POLY_VENUS",
    "ea": "POLY_EARTH",
    "ma": "POLY_MARS",
    "ju": "POLY_JUPITER",
    "sa": "POLY_SATURN",
    "ur": "POLY_URANUS",
    "ne_mhb2000": "POLY_NEPTUNE",
    "pa": "POLY_GENERAL_PRECESSION",
    "gamma_bar": "POLY_GAMMA_BAR",
    "phi_bar": "POLY_PHI_BAR",
    "psi_bar": "POLY_PSI_BAR",
    "eps_a": "POLY_MEAN_OBLIQUITY",
    "s_plus_xy_half": "POLY_S_PLUS_XY_HALF",
}
UNITS = {"arcsec": "arcseconds", "rad": "radians", "uas": "microarcseconds"}


def _read(data_dir: pathlib.Path, stem: str) -> tuple[list[str], list[list[str]]]:
    with open(data_dir / f"{stem}.csv", newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    return rows[0], rows[1:]


def _banner(stem: str, row_range: str, command: str) -> str:
    return (f"// Generated from data/{stem}.csv ({row_range}).\n"
            f"// Do not edit: change the CSV and run `{command}`.\n")


def _multiplier(text: str) -> str:
    value = int(text)
    assert -128 < value < 128, text
    return str(value)


def _series(data_dir: pathlib.Path, command: str, stem: str, arguments: list[str],
            amplitudes: list[str], leading: list[str], struct: str, struct_doc: list[str],
            array: str, count: str, row_range: str) -> dict[str, str]:
    header, rows = _read(data_dir, stem)
    assert header == leading + arguments + amplitudes, header
    assert all(len(row) == len(header) for row in rows), stem
    guard = f"EPOCHRA_DATA_{stem.upper()}_HPP"
    fields = [f"    int {name};" for name in leading]
    fields.append(f"    signed char multipliers[{len(arguments)}];  // of {', '.join(arguments)}")
    fields += [f"    double {name};" for name in amplitudes]
    text_h = "\n".join([
        _banner(stem, f"{len(rows)} terms, {row_range}", command).rstrip("\n"),
        f"#ifndef {guard}", f"#define {guard}", "", "namespace epochra {", "",
        *[f"// {line}" for line in struct_doc],
        f"struct {struct} {{", *fields, "};", "",
        f"inline constexpr int {count} = {len(rows)};",
        f"extern const {struct} {array}[{count}];", "",
        "}  // namespace epochra", "", f"#endif  // {guard}", ""])
    lines = [_banner(stem, f"{len(rows)} terms, {row_range}", command).rstrip("\n"),
             f'#include "data/{stem}.hpp"', "", "namespace epochra {", "",
             f"const {struct} {array}[{count}] = {{"]
    n_lead, n_args = len(leading), len(arguments)
    for row in rows:
        lead = [str(int(v)) for v in row[:n_lead]]
        mults = ", ".join(_multiplier(v) for v in row[n_lead:n_lead + n_args])
        amps = ", ".join(as_double_literal(v) for v in row[n_lead + n_args:])
        lines.append("    {" + "".join(f"{v}, " for v in lead) + f"{{{mults}}}, {amps}}},")
    lines += ["};", "", "}  // namespace epochra", ""]
    return {f"{stem}.hpp": text_h, f"{stem}.cpp": "\n".join(lines)}


def nutation_lunisolar(data_dir: pathlib.Path, command: str) -> dict[str, str]:
    return _series(
        data_dir, command, NUTATION_LUNISOLAR, LUNISOLAR_ARGUMENTS, LUNISOLAR_AMPLITUDES, [],
        "LunisolarNutationTerm",
        ["One term of the IAU 2000A luni-solar nutation: argument = sum of the",
         "multipliers times l, l', F, D, Omega; amplitudes in 0.1 microarcsecond",
         "(and the same per Julian century for the _t ones):",
         "  dpsi += (psi_sin + psi_sin_t t) sin(argument) + psi_cos cos(argument)",
         "  deps += (eps_cos + eps_cos_t t) cos(argument) + eps_sin sin(argument)"],
        "NUTATION_2000A_LUNISOLAR", "NUTATION_2000A_LUNISOLAR_TERMS", "IAU 2000A luni-solar")


def nutation_planetary(data_dir: pathlib.Path, command: str) -> dict[str, str]:
    return _series(
        data_dir, command, NUTATION_PLANETARY, PLANETARY_ARGUMENTS, PLANETARY_AMPLITUDES, [],
        "PlanetaryNutationTerm",
        ["One term of the IAU 2000A planetary nutation: argument = sum of the",
         "multipliers times l, F, D, Omega, the mean longitudes of Mercury .. Neptune",
         "and the general precession in longitude; amplitudes in 0.1 microarcsecond:",
         "  dpsi += psi_sin sin(argument) + psi_cos cos(argument)",
         "  deps += eps_sin sin(argument) + eps_cos cos(argument)"],
        "NUTATION_2000A_PLANETARY", "NUTATION_2000A_PLANETARY_TERMS", "IAU 2000A planetary")


def cio_locator(data_dir: pathlib.Path, command: str) -> dict[str, str]:
    return _series(
        data_dir, command, CIO_LOCATOR, CIO_ARGUMENTS, CIO_AMPLITUDES, ["power"],
        "CioLocatorTerm",
        ["One term of the series for s + XY/2 (IAU 2006/2000A): it adds",
         "  t^power (sin_uas sin(argument) + cos_uas cos(argument))",
         "microarcseconds, argument = sum of the multipliers times l, l', F, D,",
         "Omega, the mean longitudes of Venus and the Earth and the general",
         "precession in longitude."],
        "CIO_LOCATOR_SERIES", "CIO_LOCATOR_TERMS", "IAU 2006/2000A, by power of t")


def polynomials(data_dir: pathlib.Path, command: str) -> dict[str, str]:
    header, rows = _read(data_dir, POLYNOMIALS)
    assert header == ["quantity", "unit", "c0", "c1", "c2", "c3", "c4", "c5"], header
    assert [row[0] for row in rows] == list(POLYNOMIAL_NAMES), [row[0] for row in rows]
    guard = f"EPOCHRA_DATA_{POLYNOMIALS.upper()}_HPP"
    out = [_banner(POLYNOMIALS, f"{len(rows)} rows, coefficients of t^0 .. t^5", command)
           .rstrip("\n"), f"#ifndef {guard}", f"#define {guard}", "", "namespace epochra {", "",
           "// Polynomials in t, Julian centuries of TT since J2000.0: c0 + c1 t + ... + c5 t^5.", ""]
    for row in rows:
        name, unit, coefficients = POLYNOMIAL_NAMES[row[0]], row[1], row[2:]
        assert unit in UNITS, unit
        out.append(f"// {row[0]} ({UNITS[unit]})")
        out.append(f"inline constexpr double {name}[6] = {{"
                   + ", ".join(as_double_literal(c) for c in coefficients) + "};")
    out += ["", "}  // namespace epochra", "", f"#endif  // {guard}", ""]
    return {f"{POLYNOMIALS}.hpp": "\n".join(out)}


def generate(data_dir: pathlib.Path, command: str) -> dict[str, str]:
    files: dict[str, str] = {}
    for make in (nutation_lunisolar, nutation_planetary, cio_locator, polynomials):
        files.update(make(data_dir, command))
    return files
