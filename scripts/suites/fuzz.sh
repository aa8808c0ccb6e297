#!/usr/bin/env bash
# A bounded coverage-guided fuzz run of the whole game (tests/fuzz/), with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer on, seeded
# with the inputs of the scripted games. Any failing input fails the suite;
# it is kept in build/fuzz/ and belongs in tests/e2e/ as a case.
#
#   FUZZ_SECONDS=3600 scripts/suites/fuzz.sh     a longer run (default 60)
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)
seconds=${FUZZ_SECONDS:-60}

for tool in clang++ cmake; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S tests/fuzz -B build/fuzz \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build/fuzz --parallel "$jobs" --target game_fuzzer

# The seeds: every scripted game's whole input (tests/e2e/cases/NAME.in).
seeds=build/fuzz/seeds
rm -rf "$seeds" build/fuzz/artifacts
mkdir -p "$seeds" build/fuzz/corpus build/fuzz/artifacts
cp tests/e2e/cases/*.in "$seeds"/

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
# A game that runs longer than -timeout fails; that limit is the wall
# clock's, so it is a hang guard, wide enough for a machine busy with every
# suite at once (one game takes milliseconds).
build/fuzz/game_fuzzer \
    -max_total_time="$seconds" -timeout=120 -rss_limit_mb=2048 -max_len=4096 \
    -dict=tests/fuzz/game.dict -print_final_stats=1 \
    -artifact_prefix=build/fuzz/artifacts/ \
    build/fuzz/corpus "$seeds" || status=$?

found=$(find build/fuzz/artifacts -type f | sort)
if [ -n "$found" ] || [ "$status" -ne 0 ]; then
    echo "The fuzzer failed (status $status). Inputs that fail:"
    for input in $found; do
        echo "== $input"
        od -A d -c "$input" | head -n 40 || true
    done
    exit 1
fi
echo "The fuzzer found nothing in $seconds s."
