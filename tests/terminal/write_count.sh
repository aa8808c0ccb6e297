#!/usr/bin/env bash
# Output goes out when the game would wait, not line by line: the whole
# scripted walkthrough, traced with strace, must make no more writes than it
# has stops, and still write exactly the expected bytes.
#
#   tests/terminal/write_count.sh GAME_BINARY WORK_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
game=$1
work=$2
command -v strace >/dev/null || { echo "missing: strace" >&2; exit 1; }

mkdir -p "$work"
# The walkthrough as it is and in plain text.
for case in walkthrough walkthrough_plain; do
    # Checked as every scripted game is, with strace starting the game.
    cmake -DGAME="$game" -DCASE=$case -DNAME=$case -DWORK="$work" \
        "-DWRAPPER=strace;-e;trace=write;-o;$work/$case.trace" -P tests/e2e/run_case.cmake

    writes=$(grep -c '^write(1,' "$work/$case.trace")
    lines=$(wc -l <"$work/$case.stdout")
    # Where a player would stop: at each line typed and at each key wait.
    typed=$(wc -l <"$work/$case.input")
    waits=$(grep -o 'Нажми любую клавишу, чтобы продолжить\.\.\.' "$work/$case.stdout" | wc -l)
    stops=$((typed + waits))
    echo "$case wrote $lines lines in $writes writes, for $stops stops ($typed lines typed, $waits key waits)"
    # At most one write per stop: output goes out only when the game would wait.
    if [ "$writes" -gt "$stops" ]; then
        echo "too many writes in $case: the output is not held back until the game waits" >&2
        exit 1
    fi
done
