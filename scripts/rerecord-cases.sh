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
# nothing on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."

game=${TYURMA_GAME:-}
if [ -z "$game" ]; then
    cmake -S . -B build/rerecord -DTYURMA_BUILD_TESTS=OFF >/dev/null
    cmake --build build/rerecord --parallel "$(nproc)" --target tyurma >/dev/null
    game=build/rerecord/tyurma
fi
cmake -DGAME="$game" -DWORK=build/rerecord/games -DCASE="${1:-}" -P tests/e2e/record_cases.cmake

git --no-pager diff --stat -- tests/e2e/cases
git --no-pager diff --text -- tests/e2e/cases
# A new game's expected output, whole.
git ls-files --others --exclude-standard -- tests/e2e/cases | while read -r new; do
    echo "new: $new"
    git --no-pager diff --no-index --text -- /dev/null "$new" || true
done
git status --short -- tests/e2e/cases
