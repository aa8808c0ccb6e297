#!/usr/bin/env python3
"""Which texts of the content file no scripted game shows.

Every text of a room (its name, its description, its marker line as
written), an item (its name, description and floor line), a weapon (its
name, instrumental and menu label) and a creature (the player's and the
cast's names, entrance and dying words) must be written by at least one
scripted game of tests/e2e/cases.txt, byte for byte in its expected output:
a text no game shows is a text no test would see change or break. A
weapon's description is left out (the game never shows it), as are the
words a typed line is searched for, and empty texts; the texts the game
keeps but never writes stand in a list of their own, each with its reason
(UNSHOWN, tests/content/unshown.txt), which must hold only such texts.

    coverage.py CONTENT CASES_DIR UNSHOWN

It lists each text not shown, by its place in the content file
(rooms.darkCell.description), and fails when there is one.
"""

import json
import pathlib
import re
import sys

# For each list of the content file, the fields of a row that a player
# reads; "player" is one row of its own.
SHOWN = {
    "rooms": ("name", "description", "marker.text"),
    "items": ("name", "description", "floorText"),
    "weapons": ("name", "instrumental", "actionLabel"),
    "cast": ("name", "introText", "deathText"),
    "player": ("name", "introText", "deathText"),
}


# The texts the game writes as whole lines (its own line or lines), which
# must stand so in an output: a description is not shown by a game that
# shows only a longer one holding it (the same words and a full stop). The
# others stand inside a line of a rule's (an item's name after "Ты взял
# предмет: ").
WHOLE_LINES = {"description", "floorText", "marker.text", "introText", "deathText"}
ROOM_NAME = ("rooms", "name")

# What clears the screen, which stands before the first line of a screen.
ESCAPE = re.compile(rb"\x1b\[[0-9;]*[A-Za-z]")


def field(row, path):
    """The value at a dotted path of a row, or None."""
    for key in path.split("."):
        if not isinstance(row, dict) or key not in row:
            return None
        row = row[key]
    return row


def texts(content):
    """(place, text) of every text a player reads, in the file's order."""
    for section, fields in SHOWN.items():
        rows = content.get(section)
        if isinstance(rows, dict):
            rows = [dict(rows, id=None)]
        for row in rows or []:
            if not isinstance(row, dict) or "id" not in row:
                continue  # a comment row
            for name in fields:
                text = field(row, name)
                if isinstance(text, str) and text:
                    place = ".".join(p for p in (section, row["id"], name) if p)
                    whole = name in WHOLE_LINES or (section, name) == ROOM_NAME
                    yield place, text, whole


def unshown(path):
    """{place: (line number, reason)} of the list of texts never written."""
    places = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        place, _, why = line.strip().partition(" ")
        places[place] = (number, why.strip())
    return places


def main(argv):
    if len(argv) != 4:
        sys.exit("usage: coverage.py CONTENT CASES_DIR UNSHOWN")
    content = json.loads(pathlib.Path(argv[1]).read_text(encoding="utf-8"))
    outputs = sorted(pathlib.Path(argv[2]).glob("*.out"))
    if not outputs:
        sys.exit(f"no expected output of a scripted game in {argv[2]}")
    never = unshown(pathlib.Path(argv[3]))
    shown = b"\n" + b"\n".join(ESCAPE.sub(b"", path.read_bytes()) for path in outputs) + b"\n"
    faults = 0
    places = set()
    missing = []
    for place, text, whole in texts(content):
        places.add(place)
        wanted = text.encode("utf-8")
        seen = (b"\n" + wanted + b"\n" if whole else wanted) in shown
        if place in never:
            if seen:
                number = never[place][0]
                print(f"{argv[3]}:{number}: {place} is shown by a scripted game: remove its line")
                faults += 1
        elif not seen:
            missing.append((place, text))
    for place, (number, why) in never.items():
        if place not in places:
            print(f"{argv[3]}:{number}: {place} names no text of {argv[1]}")
            faults += 1
        elif not why:
            print(f"{argv[3]}:{number}: {place} gives no reason why the game never writes it")
            faults += 1
    for place, text in missing:
        print(f"{argv[1]}: {place}: no scripted game shows {json.dumps(text, ensure_ascii=False)}")
    if faults:
        return 1
    if missing:
        print(f"{len(missing)} texts of the content are shown by no scripted game of "
              f"{len(outputs)}: add a game that shows each (tests/e2e/cases.txt)")
        return 1
    print(f"every text of the content is shown by one of the {len(outputs)} scripted games")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
