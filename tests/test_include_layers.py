"""The layers of the core include only downwards: util/ knows nothing of the
rest, data/ (the tables and the generated series) only util/, and no core
folder includes the Python bindings.  A stray include here is how a layer
comes to depend on one above it, so the test reads every #include."""

import pathlib
import re

import pytest

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"
CORE = ["util", "data", "time", "frames", "array"]
BINDINGS = ["bindings", "bindings_numpy"]
# Folder -> the folders of src/ its files may include from.
ALLOWED = {
    "util": {"util"},
    "data": {"data", "util"},
    "time": set(CORE),
    "frames": set(CORE),
    "array": set(CORE),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def includes(folder):
    """(file, included path, whether in quotes) for every #include under src/folder."""
    for path in sorted((SRC / folder).rglob("*")):
        if path.suffix in (".hpp", ".cpp", ".h"):
            for delimiter, target in INCLUDE.findall(path.read_text(encoding="utf-8")):
                yield path.relative_to(SRC), target, delimiter == '"'


@pytest.mark.parametrize("folder", CORE)
def test_a_core_folder_includes_only_the_layers_below_it(folder):
    wrong = [f"{name} includes {target}" for name, target, quoted in includes(folder)
             if (quoted and target.split("/")[0] not in ALLOWED[folder])
             or target.split("/")[0] in BINDINGS or target.startswith(("pybind11", "Python"))]
    assert not wrong, wrong


def test_the_scan_sees_the_includes():
    # A pattern that matched nothing would pass the test above vacuously.
    found = {(str(name), target) for name, target, _ in includes("frames")}
    assert ("frames/nutation.cpp", "frames/nutation.hpp") in found
