"""The stubs of epochra_numpy (epochra_numpy-stubs/__init__.pyi) agree with
the module (stubtest), are the ones installed, and give users the types they
expect under mypy --strict."""

import ast
import pathlib
import re
import subprocess
import sys
import sysconfig

import pytest

import epochra_numpy

ROOT = pathlib.Path(__file__).resolve().parent.parent
STUB = ROOT / "epochra_numpy-stubs" / "__init__.pyi"

# typing.assert_type is new in Python 3.11; before it, typing_extensions has it.
ASSERT_TYPE = "typing" if sys.version_info >= (3, 11) else "typing_extensions"
USAGE = f'''
import numpy
from numpy.typing import NDArray
from {ASSERT_TYPE} import assert_type
import epochra
from epochra_numpy import Instants, eop_table, EOP_OBSERVED

t = Instants([2020, 2021], 1, 1)
assert_type(t.gast, NDArray[numpy.float64])
assert_type(t.year, NDArray[numpy.int32])
assert_type(t.matrix("teme", "itrf"), NDArray[numpy.float64])
assert_type(t.two_part_jd("tt"), tuple[NDArray[numpy.float64], NDArray[numpy.float64]])
assert_type(t < t, NDArray[numpy.bool_])
assert_type(t.to_epochra(), epochra.DateTimeArray)
assert_type(Instants.linspace(epochra.DateTime(2020, 1, 1), numpy.datetime64("2021-01-01"), 3),
            Instants)
assert_type(eop_table()["last_leap_second"], numpy.datetime64)
assert_type(EOP_OBSERVED, int)
from epochra_numpy import Station, geodetic_to_itrf, itrf_to_geodetic
assert_type(geodetic_to_itrf(52.0, 4.4, 0.0), NDArray[numpy.float64])
assert_type(itrf_to_geodetic([[6378137.0, 0, 0]], ellipsoid=(6378137.0, 0.0))[0],
            NDArray[numpy.float64])
assert_type(Station([52.0, -35.4], [4.4, 149.0]).look_angles([7e6, 0, 0]).elevation,
            NDArray[numpy.float64])
'''


def run(args, cwd):
    return subprocess.run([sys.executable, "-m", *args], cwd=cwd, capture_output=True, text=True)


def test_stubtest_passes(tmp_path):
    result = run(["mypy.stubtest", "epochra_numpy"], tmp_path)
    assert result.returncode == 0, result.stdout + result.stderr


def test_the_installed_stubs_are_the_ones_in_the_source_tree():
    site = pathlib.Path(sysconfig.get_paths()["platlib"])
    module_dir = pathlib.Path(epochra_numpy.__file__).parent
    if module_dir != site:
        pytest.skip(f"epochra_numpy was imported from {module_dir}, not installed (make sanitize)")
    assert (site / "epochra_numpy-stubs" / "__init__.pyi").read_text() == STUB.read_text()
    assert (site / "epochra_numpy-stubs" / "py.typed").is_file()
    assert (module_dir / "epochra_numpy.pyi").read_text() == STUB.read_text()


def test_users_get_the_types_they_expect(tmp_path):
    program = tmp_path / "usage.py"
    program.write_text(USAGE)
    result = run(["mypy", "--strict", "--cache-dir", str(tmp_path / "cache"), str(program)],
                 tmp_path)
    assert result.returncode == 0, result.stdout + result.stderr


def test_the_stubs_name_every_frame_the_module_has():
    # A frame added to the core is a name the type checker must accept; each
    # name the stubs accept is a frame or another name of one.
    spelled = re.search(r"^_Frame = Literal\[(.*)\]$", STUB.read_text(), flags=re.M).group(1)
    names = ast.literal_eval(f"({spelled},)")
    assert set(epochra_numpy.FRAMES) <= set(names)
    one = epochra_numpy.Instants([2020], 1, 1)
    for name in names:
        assert one.matrix(name, name).shape == (1, 3, 3)
