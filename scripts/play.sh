#!/usr/bin/env bash
# Builds the game (installing the compiler and CMake if they are missing) and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

mapfile -t libedit < <(list_packages scripts/libedit.packages)
ensure_packages cmake g++ make "${libedit[@]}"

cmake -S . -B build -DTYURMA_BUILD_TESTS=OFF
cmake --build build --target tyurma --parallel "$(nproc)"
exec ./build/tyurma
