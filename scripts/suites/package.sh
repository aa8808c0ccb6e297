#!/usr/bin/env bash
# The packages as players get them: the documented packaging command builds
# them, then the installed game, the manual page and the .deb are checked.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)

BUILD_DIR=build/package ./scripts/package.sh deb -- -DTYURMA_PACKAGE_TESTS=ON
ctest --test-dir build/package/release-linux --output-on-failure --parallel "$jobs"
