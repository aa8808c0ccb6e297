#!/usr/bin/env bash
# The packages as players get them: the documented packaging command builds
# the .deb and the Windows .zip, then the installed game, the manual page,
# the .deb and the .zip are checked; a second .deb from the same sources
# must be the same bytes. A plain build checks the layout of
# `cmake --install`, which the .deb's Debian layout replaces.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)

BUILD_DIR=build/package ./scripts/package.sh deb zip
# The .deb once more from the same sources, in another folder: it must come
# out the same, byte for byte.
BUILD_DIR=build/package-again ./scripts/package.sh deb
cmake build/package/release-linux -DTYURMA_PACKAGE_TESTS=ON \
    -DTYURMA_WINDOWS_PACKAGES="$PWD/build/package/packages" \
    -DTYURMA_SAME_PACKAGES="$PWD/build/package/packages;$PWD/build/package-again/packages"
ctest --test-dir build/package/release-linux --output-on-failure --parallel "$jobs"

plain=build/package/plain-linux
cmake -S . -B "$plain" -DCMAKE_BUILD_TYPE=Release -DTYURMA_BUILD_TESTS=OFF \
    -DTYURMA_STATIC_RUNTIME=ON -DTYURMA_PACKAGE_TESTS=ON
cmake --build "$plain" --parallel "$jobs"
ctest --test-dir "$plain" --output-on-failure --parallel "$jobs" -R '^package\.install'
