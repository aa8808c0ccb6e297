#!/usr/bin/env bash
# The suites' package lists as scripts/test.sh reads them: one package a
# line, comments dropped, and a package marked "if-missing=COMMAND" left out
# where that command is found.
#
#   package_lists.sh SOURCE_DIR
set -euo pipefail
. "$1/scripts/packages.sh"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
list=$dir/suite.packages
cat >"$list" <<'LIST'
# a comment line
cmake
binutils     # readelf
npm     if-missing=sh
include shared.packages   # named once for many lists
tyurma-helper if-missing=tyurma-no-such-command-anywhere

LIST
printf 'shared-one\nshared-two # a comment\n' >"$dir/shared.packages"
expected=$'cmake\nbinutils\nshared-one\nshared-two\ntyurma-helper'
got=$(list_packages "$list")
if [ "$got" != "$expected" ]; then
    echo "FAIL: list_packages gave:" >&2
    printf '%s\n' "$got" >&2
    exit 1
fi

# A list that includes one that is not there is refused, not read short.
echo 'include nowhere.packages' >"$dir/broken.packages"
if list_packages "$dir/broken.packages" >/dev/null 2>&1; then
    echo "FAIL: list_packages read a list that includes a missing one" >&2
    exit 1
fi

# Every list of the suites names only packages, never a word of a comment.
for file in "$1"/scripts/suites/*.packages "$1"/scripts/libedit.packages; do
    packages=$(list_packages "$file") || { echo "FAIL: $file cannot be read" >&2; exit 1; }
    for pkg in $packages; do
        [[ $pkg =~ ^[a-z0-9][a-z0-9+.-]+$ ]] || { echo "FAIL: $file names '$pkg'" >&2; exit 1; }
    done
done
echo "passed"
