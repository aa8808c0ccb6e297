#!/usr/bin/env bash
# Re-records the expected outputs of the scripted games (tests/e2e/cases.txt)
# from the current game, after a deliberate change of what the game writes
# or for a new game, and shows the change for review. The tests never run
# this: a difference they find is a fault until someone has read it here
# and committed it.
#
#   ./scripts/rerecord-cases.sh [--accept] [NAME]    one game, or every game
#
# The game is a fresh build in build/rerecord (TYURMA_GAME names another).
# Each game's expected output, tests/e2e/cases/NAME.out, is written anew from
# its input NAME.in and its arguments, also where it does not exist yet;
# nothing is written unless every game played ended with status 0 and
# nothing on standard error, still keeps its line of cases.txt (how it
# ends, the texts it shows and never shows) and shows no refusal of the
# game ("Такой команды нет", "Не могу понять", "Дальше некуда идти") more
# often than it did: a game that lost its way is named with its first such
# line. --accept takes a changed ending (writing it into the game's line)
# and new refusals, once read. The records that the transcript tests expect,
# tests/e2e/transcript/NAME.txt, are the same games played with
# --transcript: each is written anew with them. Last, every line that the
# games no longer show is looked for in the tests: a test that keeps its own
# copy of a changed text (a unit test guarding a text of the game) is named
# with its file and line, to be mended by hand.
set -euo pipefail
cd "$(dirname "$0")/.."

accept=OFF
if [ "${1:-}" = --accept ]; then
    accept=ON
    shift
fi

game=${TYURMA_GAME:-}
if [ -z "$game" ]; then
    cmake -S . -B build/rerecord -DTYURMA_BUILD_TESTS=OFF >/dev/null
    cmake --build build/rerecord --parallel "$(nproc)" --target tyurma >/dev/null
    game=build/rerecord/tyurma
fi
# What the games showed before, to find the texts they no longer show.
before=build/rerecord/before
rm -rf "$before"
mkdir -p "$before"
cp tests/e2e/cases/*.out "$before/"
cmake -DGAME="$game" -DWORK=build/rerecord/games -DCASE="${1:-}" -DACCEPT="$accept" -P tests/e2e/record_cases.cmake

records=build/rerecord/records
rm -rf "$records"
mkdir -p "$records"
for expected in tests/e2e/transcript/*.txt; do
    name=$(basename "$expected" .txt)
    [ -z "${1:-}" ] || [ "$1" = "$name" ] || continue
    if ! "$game" --transcript "$records/$name.txt" <"tests/e2e/cases/$name.in" >/dev/null 2>"$records/$name.err" \
        || [ -s "$records/$name.err" ]; then
        echo "the record of $name could not be made; nothing of it is written:" >&2
        cat "$records/$name.err" >&2
        exit 1
    fi
done
for made in "$records"/*.txt; do
    [ -e "$made" ] || continue
    cp "$made" "tests/e2e/transcript/$(basename "$made")"
done

git --no-pager diff --stat -- tests/e2e/cases tests/e2e/transcript
git --no-pager diff --text -- tests/e2e/cases tests/e2e/transcript
# A new game's expected output, whole.
git ls-files --others --exclude-standard -- tests/e2e/cases | while read -r new; do
    echo "new: $new"
    git --no-pager diff --no-index --text -- /dev/null "$new" || true
done
git status --short -- tests/e2e/cases tests/e2e/transcript

# The lines the games showed and show no more, without the screen's escape
# sequences, and where a test still holds one: the scripted games' own files
# are written anew above, every other file of tests/ is looked in but the
# generator's own floor (tests/content/floor.json) and the tests that make
# broken copies of it (refusals_test.py, writes_test.py), whose texts are
# that floor's and need not follow the game's.
gone=build/rerecord/gone.txt
sed 's/\x1b\[[0-9;]*[A-Za-z]//g' "$before"/*.out | sort -u >"$gone.old"
sed 's/\x1b\[[0-9;]*[A-Za-z]//g' tests/e2e/cases/*.out | sort -u >"$gone.new"
# Lines of a few letters (a menu's "а)", a number) are too short to find.
# A line with a tab is also looked for as a C++ or shell literal writes it.
comm -23 "$gone.old" "$gone.new" | grep -E '^.*[[:alpha:]].{7,}' | sed 'p;s/\t/\\t/g' | sort -u >"$gone" || true
# And every text of the content file that the change of it since the last
# commit took out (a name, a line of a description), wherever a test keeps
# it inside a line of its own ("Зомби-сокамерника" in a fight's line).
if ! git diff --quiet HEAD -- content/prison.json 2>/dev/null &&
    git show HEAD:content/prison.json >"$before/prison.json" 2>/dev/null; then
    python3 - "$before/prison.json" content/prison.json >>"$gone" <<'TEXTS'
import json
import sys


def texts(value):
    if isinstance(value, str):
        yield from value.split("\n")
    elif isinstance(value, list):
        for item in value:
            yield from texts(item)
    elif isinstance(value, dict):
        for key, item in value.items():
            if key != "//":
                yield from texts(item)


def read(path):
    with open(path, encoding="utf-8") as file:
        return set(texts(json.load(file)))


for text in sorted(read(sys.argv[1]) - read(sys.argv[2])):
    if len(text.strip()) >= 4:
        print(text)
        print(text.replace("\t", "\\t"))
TEXTS
fi
if [ -s "$gone" ]; then
    # A literal split over lines ("...три "\n "недели.") is looked in as
    # one; each hit is named by the line it starts on.
    copies=$(python3 - "$gone" <<'FIND'
import pathlib
import re
import sys

texts = {t for t in pathlib.Path(sys.argv[1]).read_text(encoding="utf-8").split("\n") if t}
# A text as a C++, shell or JavaScript literal writes it, too.
texts |= {t.replace('"', '\\"') for t in texts}
split = re.compile(r'"[ \t]*\n[ \t]*(?:u8|u|L)?"')
skip = {"cases", "transcript", "node_modules"}
own_floor = {f"tests/content/{name}" for name in ("floor.json", "refusals_test.py", "writes_test.py")}
for path in sorted(pathlib.Path("tests").rglob("*")):
    if not path.is_file() or skip & set(path.parts) or path.as_posix() in own_floor:
        continue
    try:
        source = path.read_text(encoding="utf-8")
    except (UnicodeDecodeError, OSError):
        continue
    joined, lines, line = [], [], 1
    at = 0
    for match in split.finditer(source):
        piece = source[at:match.start()]
        joined.append(piece)
        lines.append((sum(map(len, joined)) - len(piece), line))
        line += piece.count("\n") + match.group(0).count("\n")
        at = match.end()
    joined.append(source[at:])
    lines.append((sum(map(len, joined)) - len(joined[-1]), line))
    whole = "".join(joined)
    hits = set()
    for text in texts:
        start = whole.find(text)
        while start >= 0:
            base, first = max((b, l) for b, l in lines if b <= start)
            hits.add(first + whole.count("\n", base, start))
            start = whole.find(text, start + 1)
    for number in sorted(hits):
        print(f"{path}:{number}: {source.splitlines()[number - 1].strip()}")
FIND
)
    if [ -n "$copies" ]; then
        echo
        echo "These tests keep their own copy of a text the games no longer show; mend each by hand:"
        echo "$copies"
    fi
fi
