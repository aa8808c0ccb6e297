#!/usr/bin/env bash
# The suites' package lists as scripts/test.sh reads them: one package a
# line, comments dropped, and a package marked "if-missing=COMMAND" left out
# where that command is found.
#
#   package_lists.sh SOURCE_DIR
set -euo pipefail
. "$1/scripts/packages.sh"

list=$(mktemp)
trap 'rm -f "$list"' EXIT
cat >"$list" <<'LIST'
# a comment line
cmake
binutils     # readelf
npm     if-missing=sh
tyurma-helper if-missing=tyurma-no-such-command-anywhere

LIST
expected=$'cmake\nbinutils\ntyurma-helper'
got=$(list_packages "$list")
if [ "$got" != "$expected" ]; then
    echo "FAIL: list_packages gave:" >&2
    printf '%s\n' "$got" >&2
    exit 1
fi

# Every list of the suites names only packages, never a word of a comment.
for file in "$1"/scripts/suites/*.packages; do
    while read -r pkg; do
        [[ $pkg =~ ^[a-z0-9][a-z0-9+.-]+$ ]] || { echo "FAIL: $file names '$pkg'" >&2; exit 1; }
    done < <(list_packages "$file")
done
echo "passed"
