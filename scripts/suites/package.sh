#!/usr/bin/env bash
# The packages as players get them: the documented packaging command builds
# the .deb and the Windows .zip, then the installed game, the manual page,
# the .deb and the .zip are checked. A second build checks the plain layout
# of `cmake --install`, which the .deb's Debian layout replaces.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)

BUILD_DIR=build/package ./scripts/package.sh deb zip
cmake build/package/release-linux -DTYURMA_PACKAGE_TESTS=ON \
    -DTYURMA_WINDOWS_PACKAGES="$PWD/build/package/packages"
ctest --test-dir build/package/release-linux --output-on-failure --parallel "$jobs"

plain=build/package/plain-linux
cmake -S . -B "$plain" -DCMAKE_BUILD_TYPE=Release -DTYURMA_BUILD_TESTS=OFF \
    -DTYURMA_STATIC_RUNTIME=ON -DTYURMA_PACKAGE_TESTS=ON
cmake --build "$plain" --parallel "$jobs"
ctest --test-dir "$plain" --output-on-failure --parallel "$jobs" -R '^package\.install'
