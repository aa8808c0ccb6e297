#!/usr/bin/env bash
# The reader of the list of scripted games (cases.cmake, through
# list_cases.cmake): a well-formed list is read into its games, tags and
# all; each kind of malformed list is refused, naming the line and what is
# wrong with it, and nothing is written. Recording them (record_cases.cmake,
# the re-record script's) writes each game's expected output from what the
# game wrote, with its arguments, also where there was none, and nothing
# when a game fails.
#
#   cases_list_test.sh CMAKE
set -uo pipefail
cmake=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cases"
for game in one two; do
    printf 'иди на север\n' >"$work/cases/$game.in"
    printf 'Коридор.\n' >"$work/cases/$game.out"
done
printf 'а\n' >"$work/cases/new.in"
failed=0

# read_list TEXT [OPTION...]: the reader on a list of that text; its JSON
# in $work/games.json, its messages in $work/messages.
read_list() {
    printf '%b' "$1" >"$work/cases.txt"
    shift
    rm -f "$work/games.json"
    "$cmake" -DLIST="$work/cases.txt" -DOUT="$work/games.json" "$@" -P "$here/list_cases.cmake" >"$work/messages" 2>&1
}
# read_as WHAT TEXT JSON [OPTION...]: the list of that text is read into
# that JSON.
read_as() {
    local what=$1 text=$2 json=$3
    shift 3
    if ! read_list "$text" "$@"; then
        echo "FAIL: $what was refused:" >&2
        cat "$work/messages" >&2
        failed=1
    elif [ "$(cat "$work/games.json")" != "$json" ]; then
        echo "FAIL: $what was read as:" >&2
        cat "$work/games.json" >&2
        failed=1
    fi
}

read_as "a well-formed list" \
    '# a comment\n\none   The first game: north.\r\ntwo\tA second (with tags)  #2.   not-on=web,windows\targs=--plain,--transcript,x/t.txt\nnew A game not yet recorded.\n' \
    '{"cases": [
  {"name": "one", "input": "one.in", "expected": "one.out", "args": [], "notOn": [], "description": "The first game: north."},
  {"name": "two", "input": "two.in", "expected": "two.out", "args": ["--plain", "--transcript", "x/t.txt"], "notOn": ["web", "windows"], "description": "A second (with tags) #2."},
  {"name": "new", "input": "new.in", "expected": "new.out", "args": [], "notOn": [], "description": "A game not yet recorded."}
]}' -DRECORDING=ON
read_as "a list with a tag alone" 'one  First.  args=--plain\ntwo Second.\nnew New.\n' \
    '{"cases": [
  {"name": "one", "input": "one.in", "expected": "one.out", "args": ["--plain"], "notOn": [], "description": "First."},
  {"name": "two", "input": "two.in", "expected": "two.out", "args": [], "notOn": [], "description": "Second."},
  {"name": "new", "input": "new.in", "expected": "new.out", "args": [], "notOn": [], "description": "New."}
]}' -DRECORDING=ON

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
bad-name A game.\none Fine.\ntwo Fine.\nnew New.|cases.txt:1: 'bad-name' is not a game's name
Capital A game.|cases.txt:1: 'Capital' is not a game's name
one.in A game named by its file.|cases.txt:1: 'one.in' is not a game's name
one A game.\none Again.|cases.txt:2: 'one' is listed twice
one A "quoted" game.|cases.txt:1: a character that has no place
one A 'quoted' game.|cases.txt:1: a character that has no place
one Two; one.|cases.txt:1: a character that has no place
one A game [\ntwo A game.|cases.txt:1: a character that has no place
one A game \\ back.|cases.txt:1: a character that has no place
one Игра.|cases.txt:1: a character that has no place
one Up to ../cases.txt <here>.|cases.txt:1: a character that has no place
one A game.\ttwo.in\r\none A\001game.|cases.txt:2: a character that has no place
\n# a comment\nmissing A game without its files.|cases.txt:3: no input missing.in
new A game not yet recorded.|cases.txt:1: no expected output new.out in
one|cases.txt:1: 'one' has no description
one   not-on=web|cases.txt:1: 'one' has no description
one one.in -> one.out|cases.txt:1: '->' joins pieces, and a game has none
one A game. not-on=mac|cases.txt:1: 'mac' is not a place a game runs
one A game. not-on=|cases.txt:1: 'not-on=' names nothing
one A game. args=|cases.txt:1: 'args=' names nothing
one A game. args=--plain,,x|cases.txt:1: 'args=--plain,,x' has an empty item
one A game. not-on=web,|cases.txt:1: 'not-on=web,' has an empty item
one A game. not-on=web not-on=windows|cases.txt:1: the tag 'not-on' is given twice
one A game. only-on=web|cases.txt:1: 'only-on' is not a tag
one A game. not-on=web and more|cases.txt:1: 'and' after the tags
one A x=y game.|cases.txt:1: 'x' is not a tag
# only a comment|no scripted game
CASES
# A game's file that no line lists, as when a game's line is forgotten.
printf 'x\n' >"$work/cases/stray.out"
if read_list 'one Fine.\ntwo Fine.\nnew New.\n' -DRECORDING=ON; then
    echo "FAIL: the reader took a list beside a file of no game" >&2
    failed=1
elif ! grep -qF "stray.out belongs to no game" <<<"$(tr -s ' \n' '  ' <"$work/messages")"; then
    echo "FAIL: a file of no game was not named, but:" >&2
    cat "$work/messages" >&2
    failed=1
fi

rm -f "$work/cases/stray.out"

# Recording (record_cases.cmake, for the re-record script) with a stand-in
# game that writes its arguments and what it read: each game's expected
# output is written anew, one not yet recorded too; a game that fails
# leaves every expected output as it was.
printf '#!/usr/bin/env bash\necho "args: $*"\ncat\n' >"$work/stand-in"
chmod +x "$work/stand-in"
printf 'one First.\ntwo Second.  args=--plain,-x\nnew New.\n' >"$work/cases.txt"
record() {
    "$cmake" -DGAME="$work/stand-in" -DWORK="$work/recorded" -DLIST="$work/cases.txt" "$@" \
        -P "$here/record_cases.cmake" >"$work/messages" 2>&1
}
if ! record; then
    echo "FAIL: recording was refused:" >&2
    cat "$work/messages" >&2
    failed=1
else
    for game in one two new; do
        args=""
        [ "$game" != two ] || args="--plain -x"
        if [ "$(cat "$work/cases/$game.out")" != "$(printf 'args: %s\n%s' "$args" "$(cat "$work/cases/$game.in")")" ]; then
            echo "FAIL: $game was recorded as: $(cat "$work/cases/$game.out")" >&2
            failed=1
        fi
    done
fi
cp "$work/cases/one.out" "$work/one.kept"
printf 'Другое.\n' >"$work/cases/two.out"
# Now the stand-in fails for the game two only.
printf '#!/usr/bin/env bash\necho "args: $*"\ncat\n[ "$*" != "--plain -x" ] || exit 3\n' >"$work/stand-in"
if record; then
    echo "FAIL: a game that ended with status 3 was recorded" >&2
    failed=1
elif ! grep -q "two: the game ended with '3'" "$work/messages" || [ "$(cat "$work/cases/two.out")" != "Другое." ] ||
    ! cmp -s "$work/one.kept" "$work/cases/one.out"; then
    echo "FAIL: a failed game was not named, or expected outputs were written:" >&2
    cat "$work/messages" >&2
    failed=1
fi

[ "$failed" -eq 0 ] && echo passed
exit "$failed"
