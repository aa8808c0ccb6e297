#!/usr/bin/env python3
"""Plays a scripted game in a VTE terminal (sakura) with real X keys, as a
blind player with Orca would: waits until the reader has gone quiet, then
answers what the game waits for. Run inside tests/reader/session.sh.

    terminal_play.py GAME INPUT WORK

The game runs as `GAME --plain --transcript WORK/transcript`; the record
tells what it waits for (a key wait ends in the key notice). Writes
WORK/play.json for tests/reader/check.py: the reader's log size as the game
started and before each action, with what it typed, the first scene, and
the game's text for this input, written by the game itself through a pipe.
"""
import json
import os
import re
import subprocess
import sys
import time

from quiet import wait_quiet

KEY_NOTICE = "Нажми любую клавишу, чтобы продолжить..."
LIMIT = float(os.environ.get("READER_PATIENCE", "60"))


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                          timeout=LIMIT).stdout


def main():
    game, input_file, work = sys.argv[1:4]
    log = os.environ["READER_LOG"]
    transcript = os.path.join(work, "transcript")
    with open(input_file, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    # What the reader is to hear: the game's own text for this input.
    expected = subprocess.run([game, "--plain"], stdin=open(input_file, "rb"), capture_output=True,
                              timeout=LIMIT, check=True).stdout.decode("utf-8")
    # The game starts once the terminal has the focus and the reader has
    # said what it says of a new window, so that the first scene is heard
    # as it comes, and not read back as the line under the cursor.
    go = os.path.join(work, "go")
    starter = os.path.join(work, "start.sh")
    with open(starter, "w") as f:
        f.write(f"#!/bin/sh\nwhile [ ! -e '{go}' ]; do sleep 0.05; done\n"
                f"exec '{game}' --plain --transcript '{transcript}'\n")
    os.chmod(starter, 0o755)
    term = subprocess.Popen(["sakura", "-c", "80", "-r", "40", "-x", starter],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    with open(os.environ["READER_PIDS"], "a") as pids:
        pids.write(f"{term.pid}\n")
    xdotool("search", "--sync", "--pid", str(term.pid))
    # The window manager gives a new window the focus ("windowactivate
    # --sync" would wait for a change that has already come).
    deadline = time.monotonic() + LIMIT
    while True:
        active = subprocess.run(["xdotool", "getactivewindow", "getwindowpid"], capture_output=True,
                                text=True, timeout=LIMIT).stdout.strip()
        if active == str(term.pid):
            break
        if time.monotonic() > deadline:
            sys.exit("the terminal's window never became active")
        for window in xdotool("search", "--pid", str(term.pid)).split():
            subprocess.run(["xdotool", "windowactivate", window], capture_output=True, timeout=LIMIT)
        time.sleep(0.1)
    # X may give the window its focus before the terminal has joined the
    # accessibility bus (on a loaded machine): then the reader hears of no
    # active window or focused terminal and says nothing of the terminal.
    # Until it has heard of one, the focus is taken away to the root window
    # and given back.
    activated = re.compile(rb"window:activate for \[frame[^\]\n]*sakura|locusOfFocus: \[terminal")
    retry = time.monotonic() + 5
    while True:
        with open(log, "rb") as f:
            if activated.search(f.read()):
                break
        if time.monotonic() > deadline:
            sys.exit("the reader never heard of the terminal's window")
        if time.monotonic() > retry:
            root = re.search(r"Window id: (0x[0-9a-f]+)", subprocess.run(
                ["xwininfo", "-root"], capture_output=True, text=True, timeout=LIMIT).stdout).group(1)
            subprocess.run(["xdotool", "windowfocus", root], capture_output=True, timeout=LIMIT)
            time.sleep(0.3)
            for window in xdotool("search", "--pid", str(term.pid)).split():
                subprocess.run(["xdotool", "windowactivate", window], capture_output=True, timeout=LIMIT)
            retry = time.monotonic() + 5
        time.sleep(0.1)
    actions = []

    def record():
        with open(transcript, encoding="utf-8", errors="replace") as f:
            return f.read()

    def settle():
        wait_quiet(log, 1.5, LIMIT)
        if term.poll() is not None:
            sys.exit(f"the terminal closed early (status {term.returncode}); the game said:\n{record()[-2000:]}")

    settle()
    start = os.path.getsize(log)
    open(go, "w").close()
    while not os.path.exists(transcript):
        if time.monotonic() > deadline:
            sys.exit("the game did not start in the terminal")
        time.sleep(0.05)
    settle()
    first = record()
    next_line = 0
    while True:
        waiting_key = record().endswith(KEY_NOTICE)
        if not waiting_key and next_line == len(lines):
            break
        at = os.path.getsize(log)
        if waiting_key:
            actions.append({"at": at, "key": "Return"})
            xdotool("key", "Return")
        else:
            line = lines[next_line]
            next_line += 1
            actions.append({"at": at, "line": line})
            if line:
                xdotool("type", "--delay", "80", line)
            xdotool("key", "Return")
        settle()
    # The end of input, as at any terminal.
    xdotool("key", "ctrl+d")
    with open(os.path.join(work, "play.json"), "w", encoding="utf-8") as f:
        json.dump({"start": start, "first": first, "text": expected, "actions": actions,
                   "end": os.path.getsize(log)}, f, ensure_ascii=False, indent=1)
    try:
        term.wait(LIMIT)
    except subprocess.TimeoutExpired:
        sys.exit("the game did not end at Ctrl-D")


if __name__ == "__main__":
    main()
