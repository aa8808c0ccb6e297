#!/usr/bin/env bash
# The release as players and distributions get it: the documented packaging
# command makes the source tarball, Debian's source and binary packages
# (dpkg-buildpackage, its build dependencies installed from debian/control),
# the Windows .zip and the page's zip; then they are checked (lintian, the
# autopkgtest on the built .deb, the installed game, the manual pages, the
# .zip under Wine, ...). The source and Debian's packages are made a second
# time, later, in another folder, under another umask and time zone: the
# .debs must be the same bytes. The checks' own build is a plain one, which
# also checks the layout of `cmake --install` and the Debian layout's.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)

BUILD_DIR=build/package ./scripts/package.sh
again=build/package-again/somewhere/else
rm -rf build/package-again
(umask 0077 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 BUILD_DIR=$again ./scripts/package.sh source deb)

checks=build/package/checks
cmake -S . -B "$checks" -DCMAKE_BUILD_TYPE=Release -DTYURMA_BUILD_TESTS=OFF \
    -DTYURMA_STATIC_RUNTIME=ON -DTYURMA_PACKAGE_TESTS=ON \
    -DTYURMA_RELEASE="$PWD/build/package" -DTYURMA_RELEASE_AGAIN="$PWD/$again"
cmake --build "$checks" --parallel "$jobs"
ctest --test-dir "$checks" --output-on-failure --parallel "$jobs"

# The install that debian/rules asks of the build.
layout=build/package/debian-layout
cmake -S . -B "$layout" -DCMAKE_BUILD_TYPE=Release -DTYURMA_BUILD_TESTS=OFF \
    -DTYURMA_INSTALL_BINDIR=games -DTYURMA_DEBIAN_LAYOUT=ON -DTYURMA_PACKAGE_TESTS=ON
cmake --build "$layout" --parallel "$jobs"
ctest --test-dir "$layout" --output-on-failure --parallel "$jobs" -R '^package\.install'
