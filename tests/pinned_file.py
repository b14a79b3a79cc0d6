"""The files of tests/pinned/: a line per instant, its seven calendar fields
and then every value in hexadecimal floating point, so each is read back to
the bit; a line starting with # is a comment."""

import pathlib

import numpy as np

PINNED_DIRECTORY = pathlib.Path(__file__).resolve().parent / "pinned"


class PinnedValues:
    """One pinned file: its instants' fields, and each named value's column.

    `scalars` names the first columns, one value each; `matrices` the 3x3
    matrices that follow, nine values each in row order."""

    def __init__(self, name, scalars, matrices):
        self.scalars, self.matrices = list(scalars), list(matrices)
        fields, values = [], []
        for line in (PINNED_DIRECTORY / name).read_text().splitlines():
            if line.startswith("#"):
                continue
            parts = line.split()
            fields.append(tuple(int(x) for x in parts[:7]))
            values.append([float.fromhex(x) for x in parts[7:]])
        self.fields = fields                 # tuples of Python ints, one per instant
        self.values = np.array(values)

    def expected(self, name):
        """The pinned column of a scalar, or the (n, 3, 3) pinned matrices."""
        if name in self.scalars:
            return self.values[:, self.scalars.index(name)]
        start = len(self.scalars) + 9 * self.matrices.index(name)
        return self.values[:, start:start + 9].reshape(-1, 3, 3)

    def columns_in_file(self):
        """How many values each line must hold."""
        return len(self.scalars) + 9 * len(self.matrices)
