#!/usr/bin/env bash
# The compare step (run_case.cmake) on stand-ins for the game, built around
# the real one: it passes the game as it is, and fails a game that writes
# one line more, writes to standard error, ends with another status or
# does not end; with the dos transform it passes a stand-in that reads and
# writes as the Windows build does (code page 866, CR LF, a form feed for a
# clear) and fails one that writes UTF-8 or LF line ends.
#
#   run_case_test.sh CMAKE GAME
set -uo pipefail
cmake=$1 game=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# stand_in NAME BODY: a program that runs BODY, in which "game" is the game.
stand_in() {
    printf '#!/usr/bin/env bash\ngame() { "%s" "$@"; }\n%s\n' "$game" "$2" >"$work/$1"
    chmod +x "$work/$1"
}
stand_in same 'game "$@"'
stand_in more 'game "$@"; echo one more line'
stand_in noisy 'game "$@"; echo a warning >&2'
stand_in status 'game "$@"; exit 3'
stand_in stuck 'sleep 20; game "$@"'
to_windows='sed -z "s/\x1b\[H\x1b\[2J\x1b\[3J/\f/g"'
stand_in windows "tr -d '\r' | iconv -f CP866 -t UTF-8 | game \"\$@\" | $to_windows | iconv -f UTF-8 -t CP866 | sed -z 's/\n/\r\n/g'"
stand_in windows_utf8 "tr -d '\r' | iconv -f CP866 -t UTF-8 | game \"\$@\" | $to_windows | sed -z 's/\n/\r\n/g'"
stand_in windows_lf "tr -d '\r' | iconv -f CP866 -t UTF-8 | game \"\$@\" | $to_windows | iconv -f UTF-8 -t CP866"

# expect pass|fail WHAT PROGRAM CASE [OPTION...]
expect() {
    local want=$1 what=$2 program=$3 case=$4 got
    shift 4
    if "$cmake" -DGAME="$work/$program" -DCASE="$case" -DNAME="$program" -DWORK="$work/runs" "$@" \
        -P "$here/run_case.cmake" >"$work/$program.log" 2>&1; then
        got=pass
    else
        got=fail
    fi
    if [ "$got" != "$want" ]; then
        echo "FAIL: $what: the compare step says $got" >&2
        sed 's/^/  | /' "$work/$program.log" | head -n 20 >&2
        failed=1
    fi
}
expect pass "the game as it is" same walkthrough
expect fail "one line more" more opening
expect fail "standard error written" noisy opening
expect fail "exit status 3" status opening
expect fail "a game that does not end" stuck opening -DTIMEOUT=2
expect pass "a Windows game" windows walkthrough -DTRANSFORM=dos
expect fail "a Windows game writing UTF-8" windows_utf8 opening -DTRANSFORM=dos
expect fail "a Windows game writing LF line ends" windows_lf opening -DTRANSFORM=dos
expect fail "the POSIX game taken for a Windows game" same opening -DTRANSFORM=dos
expect pass "a wrapper that starts the game" same opening "-DWRAPPER=env;-u;HOME"
expect fail "a wrapper that fails" same opening "-DWRAPPER=false"
[ "$failed" -eq 0 ] && echo passed
exit "$failed"
