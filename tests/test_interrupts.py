"""Long calls answer Ctrl-C: a SIGINT that arrives while a sequence is made,
a list is filled or a list is converted into an array raises
KeyboardInterrupt from the call, long before the call would have finished,
and the partial result is dropped (the sanitizer run's leak checker sees it
freed).

The calls hold the interpreter lock throughout, so no Python thread could
send the signal while they run; a small shell process sends SIGINT to this
process every 50 ms instead, from the start of the call until it ends.

A call that never looks for signals would still seem to answer: the handler
runs as soon as it returns, and the KeyboardInterrupt would leave the call's
line all the same.  But the signals that arrive while no handler can run are
folded into one, so such a call sees the handler run once, after it.  A call
that looks for signals between chunks runs the handler once for each signal,
inside the call.  The handler therefore turns the second SIGINT into
KeyboardInterrupt, and only while the call runs, so a signal that lands
after the call has ended cannot escape the test.  Nothing is timed: the calls
are long enough (most a second or more uninterrupted, the list conversion
most of a second, a chunk between two checks a few hundredths of a second)
that two signals are sure to land inside them."""

import pytest

from epochra import DateTime, DateTimeArray, arange, linspace, seconds
from sigint import sigint_during_call   # beside this file

START = DateTime(1992, 5, 1)
END = DateTime(2023, 11, 30)


@pytest.fixture(scope="module")
def long_array():
    return linspace(START, END, 1_000_000)


LONG_CALLS = {
    "linspace": lambda array: linspace(START, END, 3_000_000),
    "arange": lambda array: arange(START, END, seconds(400)),  # 2.5 million instants
    "float accessor": lambda array: [array.gast() for _ in range(100)],
    "matrix list": lambda array: [array.itrf_to_j2000() for _ in range(100)],
    "list conversion": lambda array: DateTimeArray([START] * 5_000_000),
}


@pytest.mark.parametrize("call", LONG_CALLS.values(), ids=LONG_CALLS.keys())
def test_sigint_interrupts_a_long_call(call, long_array):
    with sigint_during_call():
        with pytest.raises(KeyboardInterrupt):
            call(long_array)


def test_uninterrupted_sequences_are_whole(long_array):
    # The checks between chunks change nothing: a chunk boundary falls inside
    # every sequence longer than 65536 instants.
    assert len(long_array) == 1_000_000
    assert long_array[65536].jd_utc == linspace(START, END, 1_000_000)[65536].jd_utc
    assert len(arange(START, DateTime(1992, 5, 3), seconds(1))) == 2 * 86400
