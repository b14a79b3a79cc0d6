"""The compiled-in tables are generated from data/*.csv and must not drift."""

import codecs
import filecmp
import pathlib
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parent.parent
GENERATED = ["eop_daily.cpp", "eop_daily.hpp", "eop_observed.hpp", "leap_seconds.cpp",
             "leap_seconds.hpp", "table_provenance.cpp", "table_provenance.hpp",
             "nutation_iau1980.cpp", "nutation_iau1980.hpp", "nutation_iau1980_series.hpp",
             "nutation_iau2000a_lunisolar.cpp", "nutation_iau2000a_lunisolar.hpp",
             "nutation_iau2000a_planetary.cpp", "nutation_iau2000a_planetary.hpp",
             "cio_locator_iau2006.cpp", "cio_locator_iau2006.hpp", "polynomial_iau2006.hpp",
             "celestial_pole_offsets.cpp", "celestial_pole_offsets.hpp",
             "tdb_minus_tt_series.cpp", "tdb_minus_tt_series.hpp"]


def test_regenerating_gives_the_committed_sources(tmp_path):
    subprocess.run([sys.executable, str(ROOT / "tools" / "generate_tables.py"),
                    "--output-dir", str(tmp_path)], check=True)
    assert sorted(p.name for p in tmp_path.iterdir()) == sorted(GENERATED)
    stale = [name for name in GENERATED
             if not filecmp.cmp(tmp_path / name, ROOT / "src" / "data" / name, shallow=False)]
    assert not stale, (f"src/data/{stale} differ from data/*.csv; "
                       + (interrupted_update() or "run `python tools/generate_tables.py` "
                          "and commit the result"))


def interrupted_update():
    """What a killed tools/update_tables.py left, and what makes the set whole."""
    left = [p for folder in (ROOT / "data", ROOT / "src" / "data")
            for p in folder.glob(".*") if p.name != ".update_tables.lock"]
    if left:
        return (f"an update of the tables was interrupted and left {[str(p) for p in left]}; "
                "run `python tools/update_tables.py --recover`, which completes it (or removes "
                "what it had begun to write), then commit the result")
    return None


def test_no_interrupted_update_is_left_in_the_tables():
    assert interrupted_update() is None, interrupted_update()


def test_each_generated_source_names_its_origin():
    for name in GENERATED:
        head = (ROOT / "src" / "data" / name).read_text().splitlines()[:2]
        assert head[0].startswith("// Generated from data/")
        assert "rows" in head[0] or "terms" in head[0]
        assert "python tools/generate_tables.py" in head[1]


@pytest.mark.parametrize("value", [
    "finals2000A.all; Leap_Second.dat",
    'a "quoted" name',                  # would end the literal
    "C:\\iers\\new",                    # \\n would become a newline
    "line one\nline two\r",
    "??= trigraph",
    "*/ a comment's end /*",
    "\x00 nul, \x7f delete",
    "\u00e9t\u00e9 \u2013 UTF-8",
    "\x01" + "7",                        # an escape that must not swallow the digit after it
])
def test_a_provenance_value_from_outside_becomes_a_literal_of_the_same_bytes(value):
    sys.path.insert(0, str(ROOT / "tools"))
    import generate_tables
    literal = generate_tables.c_string_literal(value)
    assert literal[0] == literal[-1] == '"'
    inner = literal[1:-1]
    # Plain printable ASCII only, no quote, no backslash but escapes, no "??".
    assert all(0x20 <= ord(c) < 0x7F for c in inner) and '"' not in inner and "??" not in inner
    # C's three-digit octal escapes read as Python's bytes escapes read them.
    assert codecs.escape_decode(inner)[0] == value.encode("utf-8")
