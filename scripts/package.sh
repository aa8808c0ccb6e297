#!/usr/bin/env bash
# Builds the release packages from a clean checkout on Debian or Ubuntu,
# installing the tools that are missing (as root or with sudo):
#
#   ./scripts/package.sh [deb] [zip]
#
# With no argument it makes both: the .deb of the Linux build and the .zip of
# the Windows build, cross-compiled with MinGW-w64. They land in
# build/packages/. BUILD_DIR=... puts every build folder elsewhere; extra
# CMake options for both builds may follow "--".
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

kinds=()
extra=()
while [ $# -gt 0 ]; do
    case $1 in
        deb | zip) kinds+=("$1") ;;
        --) shift; extra=("$@"); break ;;
        *) echo "usage: $0 [deb] [zip] [-- CMAKE_OPTION...]" >&2; exit 2 ;;
    esac
    shift
done
[ ${#kinds[@]} -ne 0 ] || kinds=(deb zip)

build=${BUILD_DIR:-build}
out=$build/packages
jobs=$(nproc)
mkdir -p "$out"

for kind in "${kinds[@]}"; do
    case $kind in
    deb)
        ensure_packages cmake g++ make dpkg-dev
        # Debian's layout: games in /usr/games; the C++ runtime linked in,
        # so the package needs nothing but the C library.
        cmake -S . -B "$build/release-linux" \
            -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX=/usr \
            -DTYURMA_INSTALL_BINDIR=games \
            -DTYURMA_STATIC_RUNTIME=ON \
            -DTYURMA_BUILD_TESTS=OFF \
            "${extra[@]}"
        cmake --build "$build/release-linux" --parallel "$jobs"
        rm -rf "$build/release-linux/packages"
        (cd "$build/release-linux" && cpack -G DEB)
        cp "$build/release-linux"/packages/*.deb "$out/"
        ;;
    zip)
        ensure_packages cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
        toolchain=cmake/toolchains/mingw-w64-x86_64.cmake
        if [ ! -f "$toolchain" ]; then
            echo "No Windows cross build here yet: $toolchain is missing." >&2
            exit 1
        fi
        cmake -S . -B "$build/release-windows" \
            -DCMAKE_TOOLCHAIN_FILE="$PWD/$toolchain" \
            -DCMAKE_BUILD_TYPE=Release \
            -DTYURMA_BUILD_TESTS=OFF \
            "${extra[@]}"
        cmake --build "$build/release-windows" --parallel "$jobs"
        rm -rf "$build/release-windows/packages"
        (cd "$build/release-windows" && cpack -G ZIP)
        cp "$build/release-windows"/packages/*.zip "$out/"
        ;;
    esac
done

echo "Packages in $out:"
ls -l "$out"
