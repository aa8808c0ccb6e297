#!/bin/bash
# The record of a game (--transcript FILE): byte for byte for three scripted
# games (ended by the end of input, the exit word and death), appended and
# never truncated, typed control characters kept out of it, a file that
# cannot be opened refused before any screen, no file left by a game that
# refuses to start, a disk that fills up reported however the game ends,
# and no file without the option.
#
#   transcript_test.sh GAME CASES EXPECTED [dos WRAPPER...]
#
# With "dos", the game is the Windows build run through WRAPPER (Wine): its
# input and output are code page 866 with CR LF, its record UTF-8 with CR LF.
set -u
game=$(realpath "$1") cases=$(realpath "$2") expected=$(realpath "$3")
shift 3
dos=false
wrapper=()
if [ "${1:-}" = dos ]; then
    dos=true
    shift
    wrapper=("$@")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Text as the build under test reads and writes it.
to_game() { if $dos; then iconv -f UTF-8 -t CP866 | sed 's/$/\r/'; else cat; fi; }
from_game() { if $dos; then iconv -f CP866 -t UTF-8 | tr -d '\r\f'; else cat; fi; }
# The documented output as the build writes it: "cls" leaves nothing in a
# file under Wine (a form feed on Windows, dropped above).
documented() { if $dos; then sed -z 's/\x1b\[H\x1b\[2J\x1b\[3J//g'; else cat; fi; }
record_of() { if $dos; then sed 's/$/\r/' "$1"; else cat "$1"; fi; }

play() {  # play INPUT OUTPUT ERRORS ARGS...; the status is the game's
    local input=$1 output=$2 errors=$3
    shift 3
    (cd "$work" && "${wrapper[@]}" "$game" "$@" <"$input" >"$output" 2>"$errors")
}

# The scripted games (their input NAME.in and documented output NAME.out).
games=(fight_menu_errors help death)
# Bytes that are no UTF-8 (each malformed piece a U+FFFD in the record), CR
# LF line ends and a long line: the POSIX build's input only.
if ! $dos; then
    games+=(crlf_and_bad_bytes)
fi
for name in "${games[@]}"; do
    to_game <"$cases/$name.in" >"$work/$name.in"
    documented <"$cases/$name.out" >"$work/$name.documented"
    record_of "$expected/$name.txt" >"$work/$name.expected"
    rm -f "$work/$name.rec"
    play "$work/$name.in" "$work/$name.out" "$work/$name.err" --transcript "$name.rec"
    status=$?
    [ "$status" -eq 0 ] || fail "$name: status $status"
    [ ! -s "$work/$name.err" ] || fail "$name: wrote on standard error: $(cat "$work/$name.err")"
    from_game <"$work/$name.out" | cmp -s - "$work/$name.documented" || fail "$name: the game's output changed with a record"
    cmp "$work/$name.rec" "$work/$name.expected" || fail "$name: the record differs from $expected/$name.txt"
done

# Twice into one file that already holds something: all of it stays, in order.
printf 'an older line\n' >"$work/twice.rec"
for round in 1 2; do
    play "$work/help.in" /dev/null /dev/null --transcript twice.rec || fail "twice: round $round ended with $?"
done
{ printf 'an older line\n'; cat "$work/help.expected" "$work/help.expected"; } >"$work/twice.expected"
cmp "$work/twice.rec" "$work/twice.expected" || fail "twice: the file does not hold both records after what it had"

# The file's name in any place of the command line, in both spellings.
rm -f "$work/spelled.rec"
play "$work/help.in" /dev/null /dev/null --transcript=spelled.rec || fail "--transcript=FILE ended with $?"
cmp -s "$work/spelled.rec" "$work/help.expected" || fail "--transcript=FILE kept another record"

# Control characters typed into a line: the game reads them (with Ctrl-L in
# it, "иди на север" is not understood, and the player stays in the cell),
# but the record holds none of them but the tab, so that a form feed in it
# always starts a screen.
{ cat "$cases/opening.in"; printf 'иди на с\fевер\n\aпомощь\b\x7f\tи\x1b[A\x01\n'; } | to_game >"$work/controls.in"
rm -f "$work/controls.rec"
play "$work/controls.in" "$work/controls.out" "$work/controls.err" --transcript controls.rec ||
    fail "control characters: status $?"
play "$work/controls.in" "$work/controls.bare" /dev/null || fail "control characters without a record: status $?"
cmp -s "$work/controls.out" "$work/controls.bare" || fail "control characters: the game read otherwise with a record"
grep -q 'Коридор\.' "$work/controls.rec" && fail "control characters: a typed form feed was not read by the game"
grep -qF 'иди на север' "$work/controls.rec" || fail "control characters: the line with Ctrl-L is not in the record"
grep -qF "$(printf 'помощь\tи[A')" "$work/controls.rec" || fail "control characters: the tab is not kept in the record"
LC_ALL=C grep -qP '[\x00-\x08\x0b\x0e-\x1f\x7f]' "$work/controls.rec" &&
    fail "control characters in the record: $(LC_ALL=C grep -aP '[\x00-\x08\x0b\x0e-\x1f\x7f]' "$work/controls.rec" | od -c | head -5)"
LC_ALL=C grep -qaP '.\f' "$work/controls.rec" && fail "control characters: a form feed within a line of the record"

# A file that cannot be opened: the message and status 2, before any screen.
for path in "no-such-folder/x.txt" "."; do
    play "$work/help.in" "$work/refused.out" "$work/refused.err" --transcript "$path"
    status=$?
    [ "$status" -eq 2 ] || fail "unopenable $path: status $status"
    [ ! -s "$work/refused.out" ] || fail "unopenable $path: the game wrote $(wc -c <"$work/refused.out") bytes"
    said=$(from_game <"$work/refused.err")
    case "$said" in
        "tyurma: не могу вести запись в $path: "?*) ;;
        *) fail "unopenable $path: said '$said'" ;;
    esac
    [ "$(wc -l <"$work/refused.err")" -eq 1 ] || fail "unopenable $path: not one line"
done
if ! $dos; then
    play "$work/help.in" /dev/null "$work/refused.err" --transcript no-such-folder/x.txt
    [ "$(cat "$work/refused.err")" = "tyurma: не могу вести запись в no-such-folder/x.txt: No such file or directory" ] ||
        fail "the reason is not the system's words: $(cat "$work/refused.err")"
fi

# A game that refuses to start leaves no file it made, and a file that was
# there before as it was: a bad argument after the file's name, an answer
# asked for beside it, and (POSIX) standard input or output not open.
refusals=("--bogus" "--help")
if $dos; then refusals+=("/bogus" "/?"); else refusals+=("<&-" ">&-"); fi
for refusal in "${refusals[@]}"; do
    for before in none empty; do
        rm -f "$work/refused.rec"
        [ "$before" = none ] || : >"$work/refused.rec"
        case $refusal in
            "<&-") (cd "$work" && "${wrapper[@]}" "$game" --transcript refused.rec <&- >/dev/null 2>&1) ;;
            ">&-") (cd "$work" && "${wrapper[@]}" "$game" --transcript refused.rec <"$work/help.in" >&- 2>/dev/null) ;;
            *) play "$work/help.in" /dev/null /dev/null --transcript refused.rec "$refusal" ;;
        esac
        status=$?
        [ "$status" -eq 2 ] || fail "refused with $refusal: status $status"
        if [ "$before" = none ]; then
            [ ! -e "$work/refused.rec" ] || fail "refused with $refusal: the game left the file it made"
        else
            [ -f "$work/refused.rec" ] && [ ! -s "$work/refused.rec" ] ||
                fail "refused with $refusal: the file that was there before did not stay as it was"
        fi
    done
done

# A name as typed, with letters that no single-byte code page holds all of:
# the file has that name (Windows: not what the ANSI code page made of it),
# and a message shows what code page 866 cannot as "?".
rm -f "$work/запись-ж-ö.txt"
play "$work/help.in" /dev/null /dev/null --transcript "запись-ж-ö.txt" || fail "a Cyrillic name: status $?"
cmp -s "$work/запись-ж-ö.txt" "$work/help.expected" || fail "the record did not go to the file named as typed"
play "$work/help.in" /dev/null "$work/refused.err" --transcript "нет-ö/x.txt"
shown="нет-ö/x.txt"
if $dos; then shown="нет-?/x.txt"; fi
case "$(from_game <"$work/refused.err")" in
    "tyurma: не могу вести запись в $shown: "?*) ;;
    *) fail "a Cyrillic name refused: said '$(from_game <"$work/refused.err")'" ;;
esac

# A disk that fills up: the game plays to its end, then says so, status 1.
if [ -w /dev/full ]; then
    play "$work/help.in" "$work/full.out" "$work/full.err" --transcript /dev/full
    status=$?
    [ "$status" -eq 1 ] || fail "/dev/full: status $status"
    from_game <"$work/full.out" | cmp -s - "$work/help.documented" || fail "/dev/full: the game did not play to its end"
    said=$(from_game <"$work/full.err")
    case "$said" in
        "tyurma: запись в /dev/full оборвалась: "?*) ;;
        *) fail "/dev/full: said '$said'" ;;
    esac
    [ "$(wc -l <"$work/full.err")" -eq 1 ] || fail "/dev/full: not one line"
    if ! $dos; then
        [ "$said" = "tyurma: запись в /dev/full оборвалась: No space left on device" ] ||
            fail "/dev/full: the reason is not the system's words: '$said'"
        # Ended by a signal while it waits for a line from a pipe: it says
        # so too, and the signal's effect stands. (A job of a script starts
        # with SIGINT and SIGQUIT ignored: the terminal's tests send those.)
        for sig in TERM HUP; do
            rm -f "$work/feed"
            mkfifo "$work/feed"
            (cd "$work" && exec "$game" --transcript /dev/full <feed >"$work/signal.out" 2>"$work/signal.err") &
            pid=$!
            exec 7>"$work/feed"
            cat "$cases/opening.in" >&7
            for _ in $(seq 300); do
                grep -q -- '------> ' "$work/signal.out" 2>/dev/null && break
                sleep 0.1
            done
            kill -"$sig" "$pid"
            { wait "$pid"; } 2>/dev/null
            status=$?
            exec 7>&-
            [ "$status" -eq $((128 + $(kill -l "$sig"))) ] || fail "/dev/full, then SIG$sig: status $status"
            [ "$(cat "$work/signal.err")" = "tyurma: запись в /dev/full оборвалась: No space left on device" ] ||
                fail "/dev/full, then SIG$sig: said '$(cat "$work/signal.err")'"
        done
    fi
else
    fail "no /dev/full to fill"
fi

# Without the option no file is made.
mkdir "$work/empty"
(cd "$work/empty" && "${wrapper[@]}" "$game" <"$work/help.in" >/dev/null 2>&1)
[ -z "$(ls -A "$work/empty")" ] || fail "without --transcript the game made $(ls -A "$work/empty")"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of the record failed" >&2
    exit 1
fi
echo "the record: byte for byte, appended, refused, a full disk, no file without the option"
