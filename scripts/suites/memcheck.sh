#!/usr/bin/env bash
# The whole walkthrough under Valgrind's memcheck: no memory error, nothing
# definitely or indirectly lost, and still the expected output byte for byte.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)

for tool in valgrind cmake g++; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

cmake -S . -B build/memcheck -DCMAKE_BUILD_TYPE=Debug -DTYURMA_BUILD_TESTS=OFF
cmake --build build/memcheck --parallel "$jobs" --target tyurma

work=build/memcheck/run
mkdir -p "$work"
for part in input expected; do
    cmake -DCASE=walkthrough -DPART=$part -DOUT="$work/walkthrough.$part" -P tests/e2e/join_case.cmake
done

# A game that runs away under Valgrind is stopped rather than waited for.
status=0
timeout 600 valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect --track-origins=yes \
    --log-file="$work/valgrind.log" \
    build/memcheck/tyurma <"$work/walkthrough.input" >"$work/walkthrough.out" 2>"$work/stderr" || status=$?
head -c 65536 "$work/valgrind.log"

failed=0
if [ "$status" -ne 0 ]; then
    echo "memcheck: exit status $status"
    failed=1
fi
if [ -s "$work/stderr" ]; then
    echo "memcheck: the game wrote to standard error:"
    head -c 65536 "$work/stderr"
    failed=1
fi
if ! cmp "$work/walkthrough.expected" "$work/walkthrough.out"; then
    diff -u --text "$work/walkthrough.expected" "$work/walkthrough.out" | head -n 60 || true
    failed=1
fi
[ "$failed" -eq 0 ] && echo "memcheck: the walkthrough is clean"
exit "$failed"
