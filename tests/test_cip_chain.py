"""The C++ IAU 2006/2000A chain against pyerfa at 10^4 random instants
1992-2027 (tools/check_cip_chain.py): X, Y, s, ERA and s' within 1e-13 rad,
every entry of the GCRS -> ITRS matrix within 1e-13.  The chain has no Python
binding yet, so the test runs the C++ program that `make cpp-test` builds."""

import pathlib
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parent.parent
DUMP = ROOT / "build" / "cpp" / "tests" / "cpp" / "dump_cip_chain"


@pytest.mark.skipif(not DUMP.exists(), reason="build/cpp not built (make cpp-test builds it)")
def test_chain_matches_erfa_within_1e_13():
    out = subprocess.run([sys.executable, str(ROOT / "tools" / "check_cip_chain.py"),
                          "--dump", str(DUMP)], capture_output=True, text=True)
    assert out.returncode == 0, out.stdout + out.stderr
