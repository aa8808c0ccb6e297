#!/usr/bin/env bash
# Plays one scripted game with the Windows build, as it is played with its
# input redirected from a file: the inputs, joined, are typed in code page
# 866 with CR LF line ends. The output must be code page 866 with CR LF line
# ends and, apart from what clearing the screen writes, carry exactly the
# text of the expected files, which hold the same game as the POSIX build
# writes it (UTF-8, LF, a clear as an escape sequence). The game must end by
# itself with status 0 and write nothing to standard error.
#
#   run_case.sh WORK NAME "a.in b.in" "a.out b.out" [EMULATOR] GAME
set -uo pipefail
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

# shellcheck disable=SC2086
if ! cat $inputs | iconv -f UTF-8 -t CP866 | crlf >"$input"; then
    echo "the input of '$name' cannot be typed in code page 866" >&2
    exit 1
fi
# shellcheck disable=SC2086
if ! cat $expected_parts | sed -z 's/\x1b\[H\x1b\[2J\x1b\[3J//g' | iconv -f UTF-8 -t CP866 | crlf >"$expected"; then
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
    echo "output differs from $expected_parts (raw bytes in $actual)" >&2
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
