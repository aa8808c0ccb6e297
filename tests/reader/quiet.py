#!/usr/bin/env python3
"""Waits until the screen reader has said all it is going to say.

Orca logs an utterance when it hands it to speech, so "done speaking" is
"the log has stopped growing": no new byte for QUIET seconds (default 1.5).
A log that never goes quiet is a hang, and fails after LIMIT seconds.

    quiet.py LOG [QUIET [LIMIT]]
"""
import os
import sys
import time


def wait_quiet(log, quiet=1.5, limit=120.0):
    start = time.monotonic()
    size, since = -1, time.monotonic()
    while True:
        now = time.monotonic()
        current = os.path.getsize(log) if os.path.exists(log) else 0
        if current != size:
            size, since = current, now
        elif now - since >= quiet:
            return
        if now - start > limit:
            raise TimeoutError(f"the screen reader's log {log} did not go quiet within {limit} s")
        time.sleep(0.05)


if __name__ == "__main__":
    args = sys.argv[1:]
    try:
        wait_quiet(args[0], *(float(a) for a in args[1:3]))
    except TimeoutError as e:
        sys.exit(str(e))
