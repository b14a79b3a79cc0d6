"""Creating and dropping a million instants, text forms and matrices (and a
quarter of a million arrays) leaves the resident memory of the process flat.

Resident memory is read from /proc/self/statm after a full garbage
collection.  Two warm-up rounds come first: the allocators settle on their
working sizes then (glibc raises its mmap threshold the first time a
multi-megabyte block is freed, so the second round keeps some 10 MiB of heap
that the first handed back).  After that each round needs the same memory
again and gets it from what the round before freed.

The bound: ten measured rounds make 1 000 000 instants, 1 000 000 text forms,
1 000 000 matrices and 250 000 arrays.  Were one kind of them to leak as
little as 8 bytes apiece, the process would grow by 7.6 MiB; what the module
really allocates for each is larger (176 bytes for a DateTime value, 72 for
a matrix's elements, 20 and more for a text form).  4 MiB is half of the
smallest such leak and many times the growth measured without one (at most
a few hundred KiB: partly filled allocator pages)."""

import gc
import os

import pytest

from epochra import DateTime, DateTimeArray, linspace
from sanitized import under_address_sanitizer   # beside this file

PER_ROUND = 25_000
WARM_UP_ROUNDS = 2
MEASURED_ROUNDS = 10
FLAT = 4 * 2**20  # bytes
START = DateTime(1992, 5, 1)
END = DateTime(2023, 11, 30)


def resident_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def one_round():
    """PER_ROUND x (4 instants, 4 text forms, 4 matrices, 1 array), all dropped
    on return."""
    made = linspace(START, END, PER_ROUND)                 # instants from Julian Dates
    copied = DateTimeArray(made)                            # instants copied in C++
    elements = list(copied)                                 # instants handed to Python
    singles = [DateTimeArray([x]) for x in elements]        # arrays, each with its own copy
    steps = [x - START for x in elements]
    text = [str(x) for x in elements] + [repr(x) for x in elements]
    text += [str(t) for t in steps] + [repr(t) for t in steps]
    matrices = made.itrf_to_j2000() + copied.mod_to_tod()
    matrices += [x.gtod_to_itrf() for x in elements] + [x.j2000_to_mod() for x in elements]
    values = made.gmst() + copied.ut1_minus_utc() + [x.jd_tt for x in elements]
    return len(singles) + len(text) + len(matrices) + len(values)


@pytest.mark.skipif(under_address_sanitizer(),
                    reason="AddressSanitizer keeps freed blocks in quarantine, so resident "
                           "memory grows by design; `make test` runs this check")
def test_a_million_objects_leave_resident_memory_flat():
    for _ in range(WARM_UP_ROUNDS):
        one_round()
    gc.collect()
    before = resident_bytes()
    for _ in range(MEASURED_ROUNDS):
        one_round()
    gc.collect()
    growth = resident_bytes() - before
    assert growth < FLAT, f"resident memory grew by {growth / 2**20:.1f} MiB"


def test_large_arrays_reuse_their_storage():
    """Arrays of 32 MiB and more are mapped by the module itself, which keeps
    the block released last for the next one: making and dropping a 53 MB
    array again and again needs no more memory after the first."""
    linspace(START, END, 300_000)
    gc.collect()
    before = resident_bytes()
    for _ in range(5):
        made = linspace(START, END, 300_000)
        assert len(made) == 300_000
        del made
    gc.collect()
    growth = resident_bytes() - before
    assert growth < FLAT, f"resident memory grew by {growth / 2**20:.1f} MiB"
