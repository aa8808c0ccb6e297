#!/usr/bin/env bash
# The game and every unit, end-to-end and terminal test, built by the system's
# compiler.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)

cmake -S . -B build/native -DTYURMA_BUILD_TESTS=ON -DTYURMA_REQUIRE_TESTS=ON
cmake --build build/native --parallel "$jobs"
# A test that runs away fails fast instead of eating the machine: no test
# process may map more than 4 GiB, and the log keeps at most 64 KiB of what a
# failing test wrote (its end, where the failure is).
(
    ulimit -v $((4 * 1024 * 1024))
    ctest --test-dir build/native --output-on-failure --parallel "$jobs" \
        --test-output-size-failed 65536 --test-output-size-passed 4096
)
