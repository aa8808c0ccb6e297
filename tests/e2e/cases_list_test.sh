#!/usr/bin/env bash
# The reader of the list of scripted games (cases.cmake, through
# list_cases.cmake): a well-formed list is read into its games, tags and
# all; each kind of malformed list is refused, naming the line and what is
# wrong with it, and nothing is written.
#
#   cases_list_test.sh CMAKE
set -uo pipefail
cmake=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cases"
printf 'иди на север\n' >"$work/cases/a.in"
printf 'Коридор.\n' >"$work/cases/a.out"
failed=0

# read_list TEXT: the reader on a list of that text; its JSON in
# $work/games.json, its messages in $work/messages.
read_list() {
    printf '%b' "$1" >"$work/cases.txt"
    rm -f "$work/games.json"
    "$cmake" -DLIST="$work/cases.txt" -DOUT="$work/games.json" -P "$here/list_cases.cmake" >"$work/messages" 2>&1
}

if ! read_list '# a comment\n\none a.in -> a.out\r\ntwo\ta.in  a.in -> a.out a.out   not-on=web,windows\nthree a.in -> a.out args=--plain,--transcript=x.txt not-on=web\n'; then
    echo "FAIL: a well-formed list was refused:" >&2
    cat "$work/messages" >&2
    failed=1
else
    expected='{"cases": [
  {"name": "one", "inputs": ["a.in"], "expected": ["a.out"], "notOn": [], "args": []},
  {"name": "two", "inputs": ["a.in", "a.in"], "expected": ["a.out", "a.out"], "notOn": ["web", "windows"], "args": []},
  {"name": "three", "inputs": ["a.in"], "expected": ["a.out"], "notOn": ["web"], "args": ["--plain", "--transcript=x.txt"]}
]}'
    if [ "$(cat "$work/games.json")" != "$expected" ]; then
        echo "FAIL: a well-formed list was read as:" >&2
        cat "$work/games.json" >&2
        failed=1
    fi
fi

# Each malformed list, and what the refusal must say: the line number and
# the fault.
while IFS='|' read -r list message; do
    if read_list "$list"; then
        echo "FAIL: the reader took $(printf '%q' "$list")" >&2
        failed=1
    # CMake wraps long messages: blanks and line ends count as one blank.
    elif ! grep -qF -- "$message" <<<"$(tr -s ' \n' '  ' <"$work/messages")"; then
        echo "FAIL: for $(printf '%q' "$list") the reader did not say \"$message\", but:" >&2
        cat "$work/messages" >&2
        failed=1
    elif [ -e "$work/games.json" ]; then
        echo "FAIL: a list was written from $(printf '%q' "$list")" >&2
        failed=1
    fi
done <<'CASES'
bad-name a.in -> a.out|cases.txt:1: 'bad-name' is not a game's name
Capital a.in -> a.out|cases.txt:1: 'Capital' is not a game's name
same a.in -> a.out\nsame a.in -> a.out|cases.txt:2: 'same' is listed twice
quoted "a.in" -> a.out|cases.txt:1: a character that has no place
quoted 'a.in' -> a.out|cases.txt:1: a character that has no place
two a.in;a.in -> a.out|cases.txt:1: a character that has no place
open a.in -> a.out [\nnext a.in -> a.out|cases.txt:1: a character that has no place
\n# a comment\nmissing a.in -> nowhere.out|cases.txt:3: no piece nowhere.out
noarrow a.in a.out|cases.txt:1: a game needs its input pieces
noinput -> a.out|cases.txt:1: a game needs its input pieces
nooutput a.in ->|cases.txt:1: no expected output pieces
twice a.in -> a.out -> a.out|cases.txt:1: a second '->'
place a.in -> a.out not-on=mac|cases.txt:1: 'mac' is not a place a game runs
noplace a.in -> a.out not-on=|cases.txt:1: 'not-on=' names no place
late a.in -> a.out not-on=web a.out|cases.txt:1: 'a.out' after the tags
lateargs a.in -> a.out args=--plain a.out|cases.txt:1: 'a.out' after the tags
noargs a.in -> a.out args=|cases.txt:1: 'args=' gives an empty argument
emptyarg a.in -> a.out args=--plain,,x|cases.txt:1: 'args=--plain,,x' gives an empty argument
lastarg a.in -> a.out args=--plain,|cases.txt:1: 'args=--plain,' gives an empty argument
quotedarg a.in -> a.out args="--plain"|cases.txt:1: a character that has no place
folder a.in -> .|cases.txt:1: '.' is not a piece's file name
hidden a.in -> .a.out|cases.txt:1: '.a.out' is not a piece's file name
up a.in -> ../cases.txt|cases.txt:1: a character that has no place
# only a comment|no scripted game
CASES
[ "$failed" -eq 0 ] && echo passed
exit "$failed"
