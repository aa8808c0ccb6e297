#!/usr/bin/env bash
# Builds the release from a clean checkout on Debian or Ubuntu, installing
# the tools that are missing (as root or with sudo):
#
#   ./scripts/package.sh [source] [deb] [zip] [page]
#
# With no argument it makes them all, into build/packages/:
#   source  tyurma-VERSION.tar.gz, the release's source: the files git
#           tracks, as they are in the working tree (nothing generated)
#   deb     Debian's source package (.dsc, .debian.tar.xz, the source
#           tarball as its .orig.tar.gz) and the binary packages, built from
#           that tarball by dpkg-buildpackage with debian/ (its build
#           dependencies installed from debian/control), with .buildinfo
#           and .changes
#   zip     tyurma-VERSION-windows-x86_64.zip, the Windows build,
#           cross-compiled with MinGW-w64
#   page    tyurma-VERSION-page.zip, the browser page for a static host
# and SHA256SUMS of every file it made. BUILD_DIR=... puts every build folder
# elsewhere; extra CMake options for the zip and page builds may follow "--".
# Every file carries the time of the newest debian/changelog entry
# (SOURCE_DATE_EPOCH, as dpkg-buildpackage sets it), so that two builds of the
# same sources give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

kinds=()
extra=()
while [ $# -gt 0 ]; do
    case $1 in
        source | deb | zip | page) kinds+=("$1") ;;
        --) shift; extra=("$@"); break ;;
        *) echo "usage: $0 [source] [deb] [zip] [page] [-- CMAKE_OPTION...]" >&2; exit 2 ;;
    esac
    shift
done
[ ${#kinds[@]} -ne 0 ] || kinds=(source deb zip page)

ensure_packages cmake dpkg-dev gzip
# The one version, and the release's day and time.
version=$(sed -n 's/^project(tyurma VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -S Timestamp)
export SOURCE_DATE_EPOCH

build=${BUILD_DIR:-build}
out=$build/packages
jobs=$(nproc)
rm -rf "$out"
mkdir -p "$out"
# Whole, since the page's zip is written from inside its folder.
out=$(realpath "$out")
made=()

# The release's source: what git tracks, in the working tree's state, but
# what .gitattributes keeps out of an archive (Debian's packaging, which its
# source package adds); outside a checkout, every file but the build folders
# and debian/. Owned by root, every file at the release's time, in a fixed
# order, gzip storing no name or time.
tarball=tyurma-$version.tar.gz
make_source() {
    local files
    files=$(mktemp)
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z -- ':(attr:!export-ignore)' | while IFS= read -r -d '' file; do
            [ ! -e "$file" ] || printf '%s\0' "$file"
        done >"$files"
    else
        find . \( -path ./build -o -path ./.git -o -path ./debian \) -prune -o -type f -printf '%P\0' >"$files"
    fi
    tar --null --files-from="$files" --sort=name --format=gnu \
        --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
        --mode='u+rw,go=rX' --transform="s|^|tyurma-$version/|" -cf - |
        gzip -9n >"$out/$tarball"
    rm -f "$files"
    made+=("$tarball")
}

# build_depends: debian/control's Build-Depends as package names, the first
# of each set of alternatives, without versions or qualifiers.
build_depends() {
    sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://;/^[^ ]/d;p}' debian/control |
        tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/\[.*\]//; s/<.*>//; s/:[a-z]*//; s/ //g' |
        sed 's/^debhelper-compat$/debhelper/' | sed '/^$/d'
}

make_deb() {
    local deps
    mapfile -t deps < <(build_depends)
    ensure_packages build-essential "${deps[@]}"
    # The tarball is the upstream source dpkg-source packs debian/ against.
    [ -f "$out/$tarball" ] || make_source
    local work=$build/debian upstream=${version}
    rm -rf "$work"
    mkdir -p "$work"
    cp "$out/$tarball" "$work/tyurma_$upstream.orig.tar.gz"
    tar -xzf "$work/tyurma_$upstream.orig.tar.gz" -C "$work"
    cp -R debian "$work/tyurma-$upstream/"
    # Only what debian/control declares: dpkg-buildpackage refuses to build
    # when one of them is missing.
    (cd "$work/tyurma-$upstream" && dpkg-buildpackage -us -uc -j"$jobs")
    local file
    for file in "$work"/*.dsc "$work"/*.debian.tar.* "$work"/*.orig.tar.gz \
                "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes; do
        cp "$file" "$out/"
        made+=("$(basename "$file")")
    done
}

make_zip() {
    ensure_packages make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    local dir=$build/release-windows
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTYURMA_BUILD_TESTS=OFF \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" "${extra[@]}"
    cmake --build "$dir" --parallel "$jobs"
    rm -rf "$dir/packages"
    (cd "$dir" && cpack -G ZIP)
    cp "$dir/packages/tyurma-$version-windows-x86_64.zip" "$out/"
    made+=("tyurma-$version-windows-x86_64.zip")
}

# The page's folder in one zip, its files at the top: unpacked anywhere on a
# static host (a sub-path as well) it is the page.
make_page() {
    local dir=$build/release-page
    ./scripts/build-web.sh "$dir"
    local zip=tyurma-$version-page.zip files
    mapfile -t files < <(cd "$dir/page" && find . -type f -printf '%P\n' | LC_ALL=C sort)
    (cd "$dir/page" && cmake -E tar cf "$out/$zip" --format=zip \
        --mtime="$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC')" -- "${files[@]}")
    made+=("$zip")
}

for kind in "${kinds[@]}"; do
    # The deb makes the source tarball it needs.
    [ "$kind" = source ] && [ -f "$out/$tarball" ] && continue
    "make_$kind"
done

(cd "$out" && sha256sum -- "${made[@]}" >SHA256SUMS)
echo "The release in $out:"
ls -l "$out"
