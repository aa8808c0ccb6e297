#!/usr/bin/env bash
# The game and every unit, end-to-end and terminal test, built by the system's
# compiler.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)

cmake -S . -B build/native -DTYURMA_BUILD_TESTS=ON -DTYURMA_REQUIRE_TESTS=ON
cmake --build build/native --parallel "$jobs"
ctest --test-dir build/native --output-on-failure --parallel "$jobs"
