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

timeout 600 tests/terminal/terminal_test.sh build/terminal/tyurma
tests/terminal/write_count.sh build/terminal/tyurma build/terminal/writes
