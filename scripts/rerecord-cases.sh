#!/usr/bin/env bash
# Re-records the expected outputs of the scripted games (tests/e2e/cases.txt)
# from the current game, after a deliberate change of what the game writes,
# and shows the change for review. The tests never run this: a difference
# they find is a fault until someone has read it here and committed it.
#
#   ./scripts/rerecord-cases.sh [GAME]     (default: a fresh build in build/rerecord)
#
# Many games share pieces (opening.out stands in front of most of them), so
# each piece is taken from a game in which it is the only piece not yet
# known: the game's output, less the known pieces around it. A shared
# piece at the end (eof.out) that no game has alone keeps its text. Every
# game is played again afterwards with the new pieces, and must match.
set -euo pipefail
cd "$(dirname "$0")/.."

game=${1:-}
if [ -z "$game" ]; then
    cmake -S . -B build/rerecord -DTYURMA_BUILD_TESTS=OFF >/dev/null
    cmake --build build/rerecord --parallel "$(nproc)" --target tyurma >/dev/null
    game=build/rerecord/tyurma
fi
work=build/rerecord/games
rm -rf "$work"
mkdir -p "$work"
cmake -DPART=input -DOUT="$work" -P tests/e2e/join_case.cmake
cmake -DOUT="$work/games.json" -P tests/e2e/list_cases.cmake
for input in "$work"/*.input; do
    # Each game with the arguments of its line.
    name=$(basename "$input" .input)
    cmake -DCASE="$name" -DPART=args -DOUT="$work/$name.args" -P tests/e2e/join_case.cmake
    mapfile -t arguments <"$work/$name.args"
    "$game" "${arguments[@]}" <"$input" >"${input%.input}.actual" || {
        echo "$name: the game ended with status $?" >&2
        exit 1
    }
done

python3 - "$work" <<'PY'
import json, pathlib, sys
work = pathlib.Path(sys.argv[1])
pieces_dir = pathlib.Path("tests/e2e/cases")
# The games as the one reader of cases.txt gives them.
games = [(game["name"], game["expected"])
         for game in json.loads((work / "games.json").read_text(encoding="utf-8"))["cases"]]

known = {}
def settle(name, pieces, actual):
    (i,) = [k for k, p in enumerate(pieces) if p not in known]
    head = b"".join(known[p] for p in pieces[:i])
    tail = b"".join(known[p] for p in pieces[i + 1:])
    if not actual.startswith(head) or not actual.endswith(tail) or len(actual) < len(head) + len(tail):
        sys.exit(f"{name}: the output does not hold the pieces known from other games")
    known[pieces[i]] = actual[len(head):len(actual) - len(tail)]

outputs = {name: (work / f"{name}.actual").read_bytes() for name, _ in games}
while True:
    open_games = [(n, p) for n, p in games if any(q not in known for q in p)]
    if not open_games:
        break
    single = [(n, p) for n, p in open_games if sum(q not in known for q in set(p)) == 1]
    if single:
        for name, pieces in single:
            if any(q not in known for q in pieces):
                settle(name, pieces, outputs[name])
        continue
    # Stuck: the piece that ends the most open games keeps its text.
    ends = {}
    for _, p in open_games:
        if p[-1] not in known:
            ends[p[-1]] = ends.get(p[-1], 0) + 1
    if not ends:
        sys.exit("cannot tell the pieces apart: " + ", ".join(n for n, _ in open_games))
    last = max(ends, key=ends.get)
    known[last] = (pieces_dir / last).read_bytes()

for name, pieces in games:
    if b"".join(known[p] for p in pieces) != outputs[name]:
        sys.exit(f"{name}: its pieces cannot be recorded apart from the other games' (see {work})")
def old(p):
    return (pieces_dir / p).read_bytes() if (pieces_dir / p).exists() else None
changed = [p for p, text in sorted(known.items()) if old(p) != text]
for p in changed:
    (pieces_dir / p).write_bytes(known[p])
print("re-recorded:", " ".join(changed) if changed else "nothing, every expected output still holds")
PY

git --no-pager diff --stat -- tests/e2e/cases
git --no-pager diff --text -- tests/e2e/cases
git status --short -- tests/e2e/cases
