#!/usr/bin/env bash
# The game in a real terminal: tmux with bash and dash (tests/terminal/),
# and the number of writes of a scripted walkthrough, traced with strace.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)

for tool in tmux strace dash perl cmake g++; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

cmake -S . -B build/terminal -DTYURMA_BUILD_TESTS=OFF
cmake --build build/terminal --parallel "$jobs" --target tyurma

# The waits of the scenarios and the limit of the whole are hang guards,
# wide enough for a machine busy with every suite at once.
export TERMINAL_PATIENCE=${TERMINAL_PATIENCE:-120}
timeout 1800 tests/terminal/terminal_test.sh build/terminal/tyurma
tests/terminal/write_count.sh build/terminal/tyurma build/terminal/writes
