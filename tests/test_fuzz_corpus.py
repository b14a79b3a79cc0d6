"""The fuzz corpus (tests/fuzz/cases.txt): hostile inputs to epochra_numpy, each
run in a Python process of its own, so that a crash (a signal, or a report of
the sanitizers under `make sanitize`, which abort) fails its case and the others
still run.  A case passes when its code raises the exception it names, or
nothing when it says "ok"."""

import pathlib
import subprocess
import sys

import pytest

CASES = pathlib.Path(__file__).resolve().parent / "fuzz" / "cases.txt"

PREAMBLE = """
import copy, pickle, threading, sys
import numpy as np
import epochra
import epochra_numpy as en
from epochra_numpy import Instants
T = Instants(2020, 1, [1, 2, 3])
D = epochra.DateTime(2020, 1, 1)
def attempt(f, *args):
    try:
        return f(*args)
    except Exception:
        return None
try:
    exec(sys.argv[1])
except Exception as e:
    print(type(e).__name__)
else:
    print("ok")
"""


def cases():
    for number, line in enumerate(CASES.read_text().splitlines(), 1):
        if line.strip() and not line.startswith("#"):
            expected, _, code = line.partition(" | ")
            yield pytest.param(expected.strip(), code, id=f"line {number}")


@pytest.mark.parametrize("expected, code", list(cases()))
def test_case(expected, code):
    run = subprocess.run([sys.executable, "-c", PREAMBLE, code], capture_output=True, text=True,
                         timeout=300)
    assert run.returncode == 0, f"crashed ({run.returncode}):\n{run.stderr[-3000:]}"
    assert run.stdout.strip().splitlines()[-1:] == [expected], run.stdout + run.stderr[-2000:]
