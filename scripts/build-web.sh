#!/usr/bin/env bash
# Builds the browser version of the game (installing Emscripten and CMake
# through apt-get if they are missing) into one folder, by default
# build/web/page, which can be served or published as it is.
#
#   ./scripts/build-web.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

ensure_packages cmake make emscripten python3

build=${1:-build/web}
# Debian's emcc finds the modules of its JavaScript optimizer only here.
if [ -d /usr/share/nodejs ]; then
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
fi
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target tyurma_page --parallel "$(nproc)"
echo "The page is in $build/page"
