"""The driver the build comparisons share: each build imported in a process
of its own, its results pickled, the two sets of results handed to a report.

    def dump(build_dir, out): ...        # import the build, pickle a dict to out
    def report(base, other) -> int: ...  # print the differences, return the exit status
    sys.exit(two_builds.main(__doc__, __file__, dump, report))

A module compiled into a process cannot be unloaded or replaced there, hence
a process a build.
"""

from __future__ import annotations

import argparse
import pathlib
import pickle
import subprocess
import sys
import tempfile
from typing import Callable


def _results_of(script: str, build_dir: str | None, out: pathlib.Path) -> dict:
    args = [sys.executable, script, "--dump", str(out)]
    if build_dir is not None:
        args += ["--build", build_dir]
    subprocess.run(args, check=True)
    with open(out, "rb") as f:
        return pickle.load(f)


def main(doc: str, script: str, dump: Callable[[str | None, str], None],
         report: Callable[[dict, dict], int]) -> int:
    """BASE_DIR [OTHER_DIR] on the command line: without OTHER_DIR the other
    build is the one installed in the running interpreter's environment.
    --dump OUT [--build DIR] is the child's side."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("base", nargs="?")
    parser.add_argument("other", nargs="?")
    parser.add_argument("--dump")
    parser.add_argument("--build")
    args = parser.parse_args()
    if args.dump:
        dump(args.build, args.dump)
        return 0
    if args.base is None:
        parser.error("the directory of the base build is required")
    with tempfile.TemporaryDirectory() as tmp:
        base = _results_of(script, str(pathlib.Path(args.base).resolve()),
                           pathlib.Path(tmp) / "base.pickle")
        other_dir = str(pathlib.Path(args.other).resolve()) if args.other else None
        other = _results_of(script, other_dir, pathlib.Path(tmp) / "other.pickle")
    return report(base, other)
