"""The compiled-in tables are generated from data/*.csv and must not drift."""

import filecmp
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
GENERATED = ["eop_daily.cpp", "eop_daily.hpp", "eop_observed.hpp", "leap_seconds.cpp", "leap_seconds.hpp",
             "nutation_iau1980.cpp", "nutation_iau1980.hpp", "nutation_iau1980_kernel.hpp"]


def test_regenerating_gives_the_committed_sources(tmp_path):
    subprocess.run([sys.executable, str(ROOT / "tools" / "generate_tables.py"),
                    "--output-dir", str(tmp_path)], check=True)
    assert sorted(p.name for p in tmp_path.iterdir()) == sorted(GENERATED)
    stale = [name for name in GENERATED
             if not filecmp.cmp(tmp_path / name, ROOT / "src" / "data" / name, shallow=False)]
    assert not stale, (f"src/data/{stale} differ from data/*.csv; "
                       "run `python tools/generate_tables.py` and commit the result")


def test_each_generated_source_names_its_origin():
    for name in GENERATED:
        head = (ROOT / "src" / "data" / name).read_text().splitlines()[:2]
        assert head[0].startswith("// Generated from data/")
        assert "rows" in head[0] or "terms" in head[0]
        assert "python tools/generate_tables.py" in head[1]
