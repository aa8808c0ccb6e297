#!/usr/bin/env bash
# The Windows build: tyurma.exe and the unit tests cross-built with
# MinGW-w64, and run under Wine: the unit tests, the scripted games in code
# page 866, the game in Wine's console in tmux, and the check that the
# program needs no DLL beyond Windows' own.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)
build=build/windows

. tests/windows/find_wine.sh
find_wine || exit 1

# A prefix of the suite's own, made once and before any test, so that no two
# tests set it up at the same time. No display is needed.
export WINEPREFIX=$PWD/build/windows-wine
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "making the Wine prefix $WINEPREFIX"
    "$wine" wineboot --init >"$PWD/build/windows-wineboot.log" 2>&1 || true
    "$wineserver" --wait
fi
[ -f "$WINEPREFIX/system.reg" ] || { echo "Wine could not make its prefix" >&2; cat "$PWD/build/windows-wineboot.log" >&2; exit 1; }
# Wine's services for this prefix end with the suite.
trap '"$wineserver" --kill >/dev/null 2>&1 || true' EXIT

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" \
    -DTYURMA_BUILD_TESTS=ON -DTYURMA_REQUIRE_TESTS=ON
cmake --build "$build" --parallel "$jobs"
# Most of a Wine test's time is spent waiting on the game, not computing.
ctest --test-dir "$build" --output-on-failure --parallel $((jobs * 3))
