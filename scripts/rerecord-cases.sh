#!/usr/bin/env bash
# Re-records the expected outputs of the scripted games (tests/e2e/cases.txt)
# from the current game, after a deliberate change of what the game writes
# or for a new game, and shows the change for review. The tests never run
# this: a difference they find is a fault until someone has read it here
# and committed it.
#
#   ./scripts/rerecord-cases.sh [NAME]    one game, or every game
#
# The game is a fresh build in build/rerecord (TYURMA_GAME names another).
# Each game's expected output, tests/e2e/cases/NAME.out, is written anew from
# its input NAME.in and its arguments, also where it does not exist yet;
# nothing is written unless every game played ended with status 0 and
# nothing on standard error. The records that the transcript tests expect,
# tests/e2e/transcript/NAME.txt, are the same games played with
# --transcript: each is written anew with them.
set -euo pipefail
cd "$(dirname "$0")/.."

game=${TYURMA_GAME:-}
if [ -z "$game" ]; then
    cmake -S . -B build/rerecord -DTYURMA_BUILD_TESTS=OFF >/dev/null
    cmake --build build/rerecord --parallel "$(nproc)" --target tyurma >/dev/null
    game=build/rerecord/tyurma
fi
cmake -DGAME="$game" -DWORK=build/rerecord/games -DCASE="${1:-}" -P tests/e2e/record_cases.cmake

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
