#!/usr/bin/env bash
# Builds the game (installing the compiler, CMake and Python if they are
# missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

mapfile -t libedit < <(list_packages scripts/libedit.packages)
ensure_packages cmake g++ make python3 "${libedit[@]}"

cmake -S . -B build -DTYURMA_BUILD_TESTS=OFF
cmake --build build --target tyurma --parallel "$(nproc)"
exec ./build/tyurma
