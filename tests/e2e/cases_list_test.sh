#!/usr/bin/env bash
# The reader of the list of scripted games (cases.cmake, through
# list_cases.cmake): a well-formed list is read into its games, tags and
# all; each kind of malformed list is refused, naming the line and what is
# wrong with it, and nothing is written. Recording them (record_cases.cmake,
# the re-record script's) writes each game's expected output from what the
# game wrote, with its arguments, also where there was none, and nothing
# when a game fails, ends otherwise than its line says, misses a text of
# shows= or shows one of never=, or newly shows a refusal, unless told to
# accept the ending or the refusal. The goals test (check_goals.cmake)
# fails a game whose expected output breaks its line.
#
#   cases_list_test.sh CMAKE
set -uo pipefail
cmake=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cases"
printf 'иди на север\n' >"$work/cases/one.in"
printf 'иди на юг\n' >"$work/cases/two.in"
for game in one two; do
    printf 'Коридор.\n' >"$work/cases/$game.out"
done
printf 'а\n' >"$work/cases/new.in"
# The lists' own content file, which shows= and never= name texts of.
cat >"$work/content.json" <<'JSON'
{"player": {"name": "Герой", "deathText": "Герой пал."},
 "rooms": [{"//": "a comment row"}, {"id": "hall", "name": "Зал.", "description": "Высокий зал."},
           {"id": "dark", "name": "", "description": ""}],
 "cast": [{"id": "rat", "name": "Крыса", "health": 3}]}
JSON
failed=0

# read_list TEXT [OPTION...]: the reader on a list of that text; its JSON
# in $work/games.json, its messages in $work/messages.
read_list() {
    printf '%b' "$1" >"$work/cases.txt"
    shift
    rm -f "$work/games.json"
    "$cmake" -DLIST="$work/cases.txt" -DOUT="$work/games.json" -DCONTENT="$work/content.json" "$@" \
        -P "$here/list_cases.cmake" >"$work/messages" 2>&1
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
    '# a comment\n\none   The first game: north. ends=input\r\ntwo\tA second (with tags)  #2.   ends=death shows=rooms.hall.description,player.deathText never=rooms.hall.name not-on=web,windows\targs=--plain,--transcript,x/t.txt\nnew A game not yet recorded. ends=exit\n' \
    '{"cases": [
  {"name": "one", "input": "one.in", "expected": "one.out", "args": [], "notOn": [], "ends": "input", "shows": [], "never": [], "description": "The first game: north."},
  {"name": "two", "input": "two.in", "expected": "two.out", "args": ["--plain", "--transcript", "x/t.txt"], "notOn": ["web", "windows"], "ends": "death", "shows": ["rooms.hall.description", "player.deathText"], "never": ["rooms.hall.name"], "description": "A second (with tags) #2."},
  {"name": "new", "input": "new.in", "expected": "new.out", "args": [], "notOn": [], "ends": "exit", "shows": [], "never": [], "description": "A game not yet recorded."}
]}' -DRECORDING=ON
read_as "a list with a tag alone" 'one  First.  ends=input\ntwo Second. ends=exit\nnew New. ends=input\n' \
    '{"cases": [
  {"name": "one", "input": "one.in", "expected": "one.out", "args": [], "notOn": [], "ends": "input", "shows": [], "never": [], "description": "First."},
  {"name": "two", "input": "two.in", "expected": "two.out", "args": [], "notOn": [], "ends": "exit", "shows": [], "never": [], "description": "Second."},
  {"name": "new", "input": "new.in", "expected": "new.out", "args": [], "notOn": [], "ends": "input", "shows": [], "never": [], "description": "New."}
]}' -DRECORDING=ON
# A game played on another's input: the input is that game's file.
printf 'Зал.\n' >"$work/cases/again.out"
read_as "a game typed another's input" 'one First. ends=input\ntwo Second. ends=input\nagain One again. input=one ends=input args=--plain\nnew New. ends=input\n' \
    '{"cases": [
  {"name": "one", "input": "one.in", "expected": "one.out", "args": [], "notOn": [], "ends": "input", "shows": [], "never": [], "description": "First."},
  {"name": "two", "input": "two.in", "expected": "two.out", "args": [], "notOn": [], "ends": "input", "shows": [], "never": [], "description": "Second."},
  {"name": "again", "input": "one.in", "expected": "again.out", "args": ["--plain"], "notOn": [], "ends": "input", "shows": [], "never": [], "description": "One again."},
  {"name": "new", "input": "new.in", "expected": "new.out", "args": [], "notOn": [], "ends": "input", "shows": [], "never": [], "description": "New."}
]}' -DRECORDING=ON
rm -f "$work/cases/again.out"

# Each malformed list, and what the refusal must say: the line number and
# the fault. twin.in is one.in again.
cp "$work/cases/one.in" "$work/cases/twin.in"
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
bad-name A game. ends=input\none Fine. ends=input\ntwo Fine. ends=input\nnew New. ends=input|cases.txt:1: 'bad-name' is not a game's name
Capital A game. ends=input|cases.txt:1: 'Capital' is not a game's name
one.in A game named by its file. ends=input|cases.txt:1: 'one.in' is not a game's name
one A game. ends=input\none Again. ends=input|cases.txt:2: 'one' is listed twice
one A "quoted" game. ends=input|cases.txt:1: a character that has no place
one A 'quoted' game. ends=input|cases.txt:1: a character that has no place
one Two; one. ends=input|cases.txt:1: a character that has no place
one A game [ ends=input\ntwo A game. ends=input|cases.txt:1: a character that has no place
one A game \\ back. ends=input|cases.txt:1: a character that has no place
one Игра. ends=input|cases.txt:1: a character that has no place
one Up to ../cases.txt <here>. ends=input|cases.txt:1: a character that has no place
one A game.\ttwo.in ends=input\r\none A\001game. ends=input|cases.txt:2: a character that has no place
\n# a comment\nmissing A game without its files. ends=input|cases.txt:3: no input missing.in
new A game not yet recorded. ends=input|cases.txt:1: no expected output new.out in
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
one A game.|cases.txt:1: 'one' does not say how it ends
one A game. not-on=web|cases.txt:1: 'one' does not say how it ends
one A game. ends=won|cases.txt:1: 'won' is not how a game ends
one A game. ends=input ends=exit|cases.txt:1: the tag 'ends' is given twice
one A game. ends=input,exit|cases.txt:1: 'input,exit' is not how a game ends
one A game. ends=input input=two\ntwo B. ends=input|cases.txt:1: 'input=two' names no game listed above
one A game. ends=input\ntwo B. ends=input input=one|cases.txt:2: 'two' plays the input of 'one' and has one of its own, two.in: remove it
one A game. ends=input\nthree B. ends=input input=../one|cases.txt:2: 'input=../one' names no game
one A game. ends=input\nthree B. ends=input input=One|cases.txt:2: 'input=One' names no game
one A game. ends=input\ntwo B. ends=input\ntwin C. ends=input|cases.txt:3: twin.in is the input of 'one' again: give 'twin' the tag input=one and remove twin.in
one A game. ends=input shows=rooms.hall|cases.txt:1: 'rooms.hall' names no text of the content file
one A game. ends=input shows=doors.hall.name|cases.txt:1: 'doors.hall.name': the content file has no list 'doors'
one A game. ends=input shows=rooms.cellar.name|cases.txt:1: 'rooms.cellar.name': no row of 'rooms' has the id 'cellar'
one A game. ends=input shows=rooms.hall.marker|cases.txt:1: 'rooms.hall.marker' names no text of the content file
one A game. ends=input never=cast.rat.health|cases.txt:1: 'cast.rat.health' names no text of the content file
one A game. ends=input never=player.weapon|cases.txt:1: 'player.weapon' names no text of the content file
one A game. ends=input shows=rooms.dark.name|cases.txt:1: 'rooms.dark.name' is an empty text
one A game. ends=input shows=player|cases.txt:1: 'player' is not a text's path
one A game. ends=input shows=a.b.c.d.e|cases.txt:1: 'a.b.c.d.e' is not a text's path
one A game. ends=input shows=plan.1|cases.txt:1: 'plan.1' names no line of the plan
one A game. ends=input shows=player..name|cases.txt:1: 'player..name' is not a text's path
one A game. ends=input shows=player.name shows=player.name|cases.txt:1: the tag 'shows' is given twice
CASES
rm -f "$work/cases/twin.in"
# A game's file that no line lists, as when a game's line is forgotten.
printf 'x\n' >"$work/cases/stray.out"
if read_list 'one Fine. ends=input\ntwo Fine. ends=input\nnew New. ends=input\n' -DRECORDING=ON; then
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
printf 'one First. ends=input\ntwo Second.  ends=input args=--plain,-x\nnew New. ends=input\n' >"$work/cases.txt"
record() {
    "$cmake" -DGAME="$work/stand-in" -DWORK="$work/recorded" -DLIST="$work/cases.txt" \
        -DCONTENT="$work/content.json" "$@" -P "$here/record_cases.cmake" >"$work/messages" 2>&1
}
# refused WHAT TEXT [OPTION...]: recording is refused, saying TEXT, and no
# expected output changes.
refused() {
    local what=$1 text=$2
    shift 2
    rm -rf "$work/outs.kept"
    cp -r "$work/cases" "$work/outs.kept"
    if record "$@"; then
        echo "FAIL: $what was recorded" >&2
        failed=1
    elif ! grep -qF -- "$text" <<<"$(tr -s ' \n' '  ' <"$work/messages")"; then
        echo "FAIL: for $what the recorder did not say \"$text\", but:" >&2
        cat "$work/messages" >&2
        failed=1
    elif ! diff -r "$work/outs.kept" "$work/cases" >/dev/null; then
        echo "FAIL: $what changed expected outputs" >&2
        failed=1
    fi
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
printf 'Другое.\n' >"$work/cases/two.out"
# Now the stand-in fails for the game two only.
printf '#!/usr/bin/env bash\necho "args: $*"\ncat\n[ "$*" != "--plain -x" ] || exit 3\n' >"$work/stand-in"
refused "a game that ended with status 3" "two: the game ended with '3'"

# A stand-in that plays a little game: it reads lines until "выход" (the
# exit word) or "бой" (the player dies, with the content's dying words),
# answers the others, and answers "стена" with a refusal of the game.
cat >"$work/stand-in" <<'GAME'
#!/usr/bin/env bash
echo "Зал."
while IFS= read -r line; do
    case $line in
    выход) exit 0 ;;
    бой) echo "Герой пал."; exit 0 ;;
    стена) echo "Дальше некуда идти." ;;
    *) echo "Высокий зал." ;;
    esac
done
GAME
printf 'смотри\nвыход\nсмотри\n' >"$work/cases/one.in"
printf 'смотри\nбой\n' >"$work/cases/two.in"
printf 'смотри\n' >"$work/cases/new.in"
printf 'one First.\n# a comment [with; odd] characters\ntwo Second. ends=death  shows=player.deathText never=cast.rat.name\nnew New. ends=input shows=rooms.hall.description\n' >"$work/cases.txt"
sed -i '1s/$/ ends=input/' "$work/cases.txt"
refused "a game whose ending changed" "cases.txt:1: one now ends by exit, and its line says ends=input"
sed -i '1s/ends=input/ends=exit/' "$work/cases.txt"
sed -i '3s/ends=death/ends=input/' "$work/cases.txt"
cp "$work/cases.txt" "$work/cases.kept"
if ! record -DACCEPT=ON; then
    echo "FAIL: an accepted ending was refused:" >&2
    cat "$work/messages" >&2
    failed=1
elif ! grep -qF "two now ends by death" "$work/messages" ||
    [ "$(sed -n 3p "$work/cases.txt")" != "two Second. ends=death  shows=player.deathText never=cast.rat.name" ] ||
    [ "$(sed 3d "$work/cases.txt")" != "$(sed 3d "$work/cases.kept")" ]; then
    echo "FAIL: an accepted ending was not named or not written into its line alone:" >&2
    cat "$work/messages" "$work/cases.txt" >&2
    failed=1
fi
# What a line says it shows and never shows.
printf 'глянь\nбой\n' >"$work/cases/one.in"
sed -i '1s/ends=exit/ends=death/' "$work/cases.txt"
sed -i '1s/$/ never=player.deathText/' "$work/cases.txt"
refused "a game showing a text of never=" "cases.txt:1: one must never show player.deathText (never=) and does: \"Герой пал.\""
sed -i '1s/never=/shows=/' "$work/cases.txt"
printf 'бой\n' >"$work/cases/new.in"
sed -i '4s/ends=input/ends=death/' "$work/cases.txt"
refused "a game missing a text of shows=" "cases.txt:4: new must show rooms.hall.description (shows=) and does not: \"Высокий зал.\""
refused "a game missing a text of shows=, accepted" "new must show rooms.hall.description" -DACCEPT=ON
printf 'осмотрись\nбой\n' >"$work/cases/new.in"
# A refusal of the game one more time than its expected output shows it:
# named with its line, taken only when accepted.
record || { echo "FAIL: recording was refused:" >&2; cat "$work/messages" >&2; failed=1; }
printf 'смотри\nстена\nбой\n' >"$work/cases/two.in"
refused "a game with a new refusal" "two newly shows a refusal, at line 3: Дальше некуда идти."
if ! record -DACCEPT=ON || ! grep -qF "two newly shows a refusal, at line 3: Дальше некуда идти.: accepted" "$work/messages" ||
    ! grep -q "^Дальше некуда идти.$" "$work/cases/two.out"; then
    echo "FAIL: an accepted refusal was not recorded and named:" >&2
    cat "$work/messages" >&2
    failed=1
fi
# The same refusal as often as before is no news.
record || { echo "FAIL: a refusal recorded before was refused again:" >&2; cat "$work/messages" >&2; failed=1; }

# The goals test: the expected outputs just recorded keep their lines; an
# expected output that ends otherwise, or lacks a text of shows=, fails,
# naming the line.
goals() {
    "$cmake" -DGAME="$work/stand-in" -DWORK="$work/goals" -DLIST="$work/cases.txt" \
        -DCONTENT="$work/content.json" -P "$here/check_goals.cmake" >"$work/messages" 2>&1
}
goals || { echo "FAIL: the goals test failed games that keep their lines:" >&2; cat "$work/messages" >&2; failed=1; }
printf 'Зал.\nВысокий зал.\n' >"$work/cases/two.out"
if goals; then
    echo "FAIL: the goals test took a game that does not die" >&2
    failed=1
elif ! grep -qF "cases.txt:3: two must end by death (ends=death) but ended by input" <<<"$(tr -s ' \n' '  ' <"$work/messages")" ||
    ! grep -qF "cases.txt:3: two must show player.deathText" <<<"$(tr -s ' \n' '  ' <"$work/messages")"; then
    echo "FAIL: the goals test did not name the game's faults, but:" >&2
    cat "$work/messages" >&2
    failed=1
fi

[ "$failed" -eq 0 ] && echo passed
exit "$failed"
