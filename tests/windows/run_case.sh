#!/usr/bin/env bash
# Plays one scripted game with the Windows build, as it is played with its
# input redirected from a file: the inputs, joined, are typed in code page
# 866 with CR LF line ends. The output must be code page 866 with CR LF line
# ends and, apart from what clearing the screen writes, carry exactly the
# text of the expected files, which hold the same game as the POSIX build
# writes it (UTF-8, LF, a clear as an escape sequence). The game must end by
# itself with status 0 and write nothing to standard error.
#
#   run_case.sh WORK NAME - - [EMULATOR] GAME
#       the game NAME of tests/e2e/cases.txt
#   run_case.sh WORK NAME "a.in b.in" "a.out b.out" [EMULATOR] GAME
#       a game of the pieces named
#
# The pieces are joined by tests/e2e/join_case.cmake, with the cmake named
# in $CMAKE (default: cmake on the PATH).
set -uo pipefail
# The files are looked at byte by byte.
export LC_ALL=C
work=$1 name=$2 inputs=$3 expected_parts=$4
shift 4
game_command=("$@")

mkdir -p "$work"
input=$work/$name.input
expected=$work/$name.expected
actual=$work/$name.actual
raw=$work/$name.raw

# LF to CR LF on the whole file, a last line without its line end included.
crlf() { sed -z 's/\n/\r\n/g'; }

# join PART PIECES OUT: the input or the expected output, as the POSIX build
# reads and writes it.
join() {
    local part=$1 pieces=$2 out=$3
    local joiner=$(dirname "$0")/../e2e/join_case.cmake
    if [ "$pieces" = - ]; then
        "${CMAKE:-cmake}" -DCASE="$name" -DPART="$part" -DOUT="$out" -P "$joiner"
    else
        # shellcheck disable=SC2086
        "${CMAKE:-cmake}" -DPIECES="$(printf '%s;' $pieces)" -DOUT="$out" -P "$joiner"
    fi
}

if ! join input "$inputs" "$input.posix" ||
    ! iconv -f UTF-8 -t CP866 <"$input.posix" | crlf >"$input"; then
    echo "the input of '$name' cannot be typed in code page 866" >&2
    exit 1
fi
if ! join expected "$expected_parts" "$expected.posix" ||
    ! sed -z 's/\x1b\[H\x1b\[2J\x1b\[3J//g' "$expected.posix" | iconv -f UTF-8 -t CP866 | crlf >"$expected"; then
    echo "the expected output of '$name' cannot be written in code page 866" >&2
    exit 1
fi

timeout 60 "${game_command[@]}" <"$input" >"$raw" 2>"$work/$name.stderr"
status=$?

# "cls" writes nothing into a file under Wine and a form feed on Windows.
tr -d '\f' <"$raw" >"$actual"

failed=0
if [ "$status" -ne 0 ]; then
    echo "exit status: expected 0, got $status" >&2
    failed=1
fi
if [ -s "$work/$name.stderr" ]; then
    echo "standard error was written:" >&2
    cat "$work/$name.stderr" >&2
    failed=1
fi
if ! cmp -s "$expected" "$actual"; then
    echo "output differs from $expected.posix (raw bytes in $actual)" >&2
    if iconv -f UTF-8 -t UTF-8 "$actual" >/dev/null 2>&1 && grep -q $'\xd0' "$actual"; then
        echo "the output looks like UTF-8, not code page 866" >&2
    fi
    if ! grep -q $'\r' "$actual"; then
        echo "the output has no CR LF line ends" >&2
    fi
    # Shown decoded, so that a difference in the text can be read.
    diff -u --text <(iconv -f CP866 -t UTF-8 "$expected") <(iconv -f CP866 -t UTF-8 "$actual" 2>&1) | head -n 60 >&2
    failed=1
fi
exit $failed
