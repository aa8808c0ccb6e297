#!/usr/bin/env bash
# Builds the release packages from a clean checkout on Debian or Ubuntu,
# installing the tools that are missing (as root or with sudo):
#
#   ./scripts/package.sh [deb] [zip]
#
# With no argument it makes both: the .deb of the Linux build and the .zip of
# the Windows build, cross-compiled with MinGW-w64. They land in
# build/packages/. BUILD_DIR=... puts every build folder elsewhere; extra
# CMake options for both builds may follow "--". SOURCE_DATE_EPOCH, when
# set, is the time stamp of every file in the packages.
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

# Every file of a package carries this time, so that two builds of the same
# commit give the same bytes: by default the time of the last commit, or
# of the newest changelog entry outside a git checkout.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/debian/changelog -S Timestamp)
fi
export SOURCE_DATE_EPOCH

build=${BUILD_DIR:-build}
out=$build/packages
jobs=$(nproc)
mkdir -p "$out"

# pack NAME GENERATOR CMAKE_OPTION...: a Release build in build/release-NAME,
# packed by CPack into $out.
pack() {
    local dir=$build/release-$1 generator=$2
    shift 2
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTYURMA_BUILD_TESTS=OFF "$@" "${extra[@]}"
    cmake --build "$dir" --parallel "$jobs"
    rm -rf "$dir/packages"
    (cd "$dir" && cpack -G "$generator")
    cp "$dir"/packages/tyurma[-_]* "$out/"
}

for kind in "${kinds[@]}"; do
    case $kind in
    deb)
        ensure_packages cmake g++ make dpkg-dev gzip binutils
        # Debian's hardening: fortified C library calls, the stack
        # protector, a read-only relocation table bound at start (relro,
        # bindnow), and a position-independent executable (the compiler's
        # default). dpkg-buildflags names the flags of this system. The
        # build folder's name is mapped away like the source folder's, so
        # that the package does not depend on where it was built.
        flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
        # Debian's layout: games in /usr/games, the documents as Debian
        # ships them; the C++ runtime linked in, so the package needs
        # nothing but the C library.
        pack linux DEB -DCMAKE_INSTALL_PREFIX=/usr -DTYURMA_INSTALL_BINDIR=games \
            -DTYURMA_DEBIAN_LAYOUT=ON -DTYURMA_STATIC_RUNTIME=ON \
            -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS) -ffile-prefix-map=$(realpath -m "$build/release-linux")=." \
            -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
        ;;
    zip)
        ensure_packages cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
        pack windows ZIP -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake"
        ;;
    esac
done

echo "Packages in $out:"
ls -l "$out"
