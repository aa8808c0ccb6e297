#!/usr/bin/env bash
# The whole walkthrough under Valgrind's memcheck, as it is and in plain
# text: no memory error, nothing definitely or indirectly lost, and still the
# expected output byte for byte.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)

for tool in valgrind cmake g++; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

cmake -S . -B build/memcheck -DCMAKE_BUILD_TYPE=Debug -DTYURMA_BUILD_TESTS=OFF
cmake --build build/memcheck --parallel "$jobs" --target tyurma

work=build/memcheck/run
rm -rf "$work"
mkdir -p "$work"
# Checked as every scripted game is, with Valgrind starting the game; the
# walkthrough as it is and in plain text. The time limit only stops a game
# that runs away under Valgrind.
status=0
for case in walkthrough walkthrough_plain; do
    cmake -DGAME=build/memcheck/tyurma -DCASE=$case -DNAME=$case -DWORK="$work" -DTIMEOUT=1800 \
        "-DWRAPPER=valgrind;--tool=memcheck;--error-exitcode=1;--leak-check=full;--errors-for-leak-kinds=definite,indirect;--track-origins=yes;--log-file=$work/valgrind-$case.log" \
        -P tests/e2e/run_case.cmake || status=$?
    head -c 65536 "$work/valgrind-$case.log"
    if [ "$status" -ne 0 ]; then
        echo "memcheck: the game '$case' failed under Valgrind (exit status 1 is Valgrind's: see its log above)"
        exit 1
    fi
done
echo "memcheck: the walkthrough is clean, in plain text too"
