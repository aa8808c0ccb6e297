#!/usr/bin/env bash
# Installs what is missing, builds the game and every test, and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

ensure_packages cmake g++ make libgtest-dev

cmake -S . -B build -DTYURMA_BUILD_TESTS=ON -DTYURMA_REQUIRE_TESTS=ON
cmake --build build --parallel "$(nproc)"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
