#!/usr/bin/env bash
# Output goes out when the game waits, not line by line: the whole scripted
# walkthrough, traced with strace, must make far fewer writes than it writes
# lines, and still write exactly the expected bytes.
#
#   tests/terminal/write_count.sh GAME_BINARY WORK_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
game=$1
work=$2
command -v strace >/dev/null || { echo "missing: strace" >&2; exit 1; }

mkdir -p "$work"
cmake -DCASE=walkthrough -DPART=input -DOUT="$work/walkthrough.in" -P tests/e2e/join_case.cmake
cmake -DCASE=walkthrough -DPART=expected -DOUT="$work/walkthrough.expected" -P tests/e2e/join_case.cmake
strace -e trace=write -o "$work/writes.trace" "$game" <"$work/walkthrough.in" >"$work/walkthrough.out"
cmp "$work/walkthrough.expected" "$work/walkthrough.out"

writes=$(grep -c '^write(1,' "$work/writes.trace")
lines=$(wc -l <"$work/walkthrough.out")
echo "the walkthrough wrote $lines lines in $writes writes"
# About one write per wait: reads, key waits and screen clears. One write per
# line would come to the number of lines.
if [ $((writes * 3)) -ge "$lines" ]; then
    echo "too many writes: the output is not held back until the game waits" >&2
    exit 1
fi
