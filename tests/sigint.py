"""SIGINT sent to this process while a call runs (not a test module itself).

A small shell process sends SIGINT every 50 ms.  A call that never looks for
signals sees the handler run once, after it returns (signals that arrive
while no handler can run are folded into one); a call that looks for them
between chunks runs the handler once for each signal, inside the call.  The
handler therefore raises KeyboardInterrupt on the second SIGINT only, and
only while the block runs, so only a call that checks is interrupted.
"""

import contextlib
import os
import signal
import subprocess


@contextlib.contextmanager
def sigint_during_call():
    armed = [True]
    handled = [0]

    def handler(signum, frame):
        handled[0] += 1
        if armed[0] and handled[0] == 2:
            armed[0] = False
            raise KeyboardInterrupt

    previous = signal.signal(signal.SIGINT, handler)
    sender = subprocess.Popen(
        ["sh", "-c", f"while sleep 0.05; do kill -INT {os.getpid()} || exit 0; done"])
    try:
        yield
    finally:
        armed[0] = False
        sender.kill()
        sender.wait()
        signal.signal(signal.SIGINT, previous)
