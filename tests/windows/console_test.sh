#!/usr/bin/env bash
# Plays the Windows build in a real console: Wine's console in a tmux pane,
# whose code page is 437 when the game starts. The game runs under
# tyurma_codepage_probe, which writes down the console's code pages before
# and after the game, as the game first titles the window and whenever the
# test asks while the game waits, and the game's exit status.
#
#   console_test.sh SCENARIO WORK CASES EMULATOR PROBE.exe GAME.exe [CONTROL-PROBE.exe]
#
# Scenarios:
#   play         the first scene, the key wait and the clearing of the screen,
#                the opening fight, "иди на север" into the corridor and its
#                fight, then "выход"
#   death        kicks only, until the dozing guard wins
#   ctrl_c       Ctrl-C at the first fight menu, with a record of the game
#                (--transcript), which holds all of it up to the menu
#   ctrl_c_broken  Ctrl-C at the first fight menu, with a record on a full
#                device: the console is given back, and then the game says
#                that the record broke off
#   control_event  the control probe (CONTROL-PROBE.exe) writes a line into
#                its record and sends itself a Ctrl-C before anything would
#                wait: the control handler writes the line to the file
#   two_directions  after the opening fight, one line with two directions
#                that both fail: two scenes drawn one after the other, of
#                which the console shows only the second
#   stdin_file   the opening fight played from a file (standard input
#                redirected, standard output the console): it plays to its
#                end without a key wait, on the console
#   stdout_file  the opening fight typed at the console, with standard
#                output redirected to a file: the key waits wait for a key,
#                and the game is driven by what the file shows
#   help         --help: the help shows on the console as written
#   help_held    --help with standard output a pipe that the probe holds
#                full: the game's last output goes out while the console's
#                input code page is still the game's, before it is given
#                back
#   plain        /PLAIN: the opening fight and a walk with nothing cleared
#                (no "cls"), no map, the ways out named, and the game's own
#                key wait (no PAUSE): its notice on a line of its own, one
#                wait ended by each key press
# In every scenario the window is titled "Тюрьма" while the game runs and
# gets its own title back, and the code pages are given back. While the
# game runs, the code pages are 866 for each side that is the console:
# both, or the output alone when the input is a file, or the input alone
# when the output is.
set -uo pipefail
# tmux passes on, and the checks below compare, UTF-8 text only under a
# UTF-8 locale, whatever the caller's is.
export LC_ALL=C.UTF-8
unset LANGUAGE
scenario=$1 work=$2 cases=$3 emulator=$4 probe=$5 game=$6 control_probe=${7:-}

mkdir -p "$work"
work=$(cd "$work" && pwd)
probe=$(realpath "$probe") game=$(realpath "$game") cases=$(realpath "$cases")
[ -z "$control_probe" ] || control_probe=$(realpath "$control_probe")
report=$work/$scenario.report
log=$work/$scenario.screens
rm -f "$report" "$log"

. "$(dirname "${BASH_SOURCE[0]}")/../support/tmux.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../support/content.sh"
# Wine's console is slow to draw: no need to look more often. Every wait
# is a hang guard: on a machine busy with every suite at once, Wine takes
# many times as long as alone, and a wait only fails when nothing comes.
tmux_poll_interval=0.1
tmux_patience=${WINE_CONSOLE_PATIENCE:-240}
fail_details() {
    echo "---- the probe's report ----"
    cat "$report" 2>/dev/null
}

# on_screen GREP-OPTION... PATTERN: whether the screen shows the pattern.
# The screen is read whole before grep looks at it: a grep that stopped at
# its first match could end the capture on a broken pipe, and the pipe's
# failure would pass for no match.
on_screen() {
    local shown
    shown=$(screen)
    grep "$@" <<<"$shown"
}

# The line the cursor is on, and the one above it.
cursor_line() {
    local y
    y=$(pane_info '#{cursor_y}')
    screen | sed -n "$((y + 1))p"
}
line_above_cursor() {
    local y
    y=$(pane_info '#{cursor_y}')
    [ "$y" -gt 0 ] && screen | sed -n "${y}p"
}

prompt='Введи команду (help для справки)------>'

# The content's texts the checks look for, as the game has them now
# (tests/support/content.sh), and the ways-out lines as the scripted plain
# games show them; the messages around them are the rules'.
start_room=$(content_text player.room)
hero=$(content_text player.name)
cell_description=$(content_text "rooms.$start_room.description")
cellmate=$(content_text cast.zombieCellmate.name)
spoils=$(content_text "weapons.$(content_text cast.zombieCellmate.weapon).name")
corridor=$(content_text rooms.lowerCorridor3.name)
corridor_description=$(content_text rooms.lowerCorridor3.description)
guard_intro=$(content_line cast.patrolGuard.introText 1)
# ways_after DESCRIPTION GAME: the line under the first DESCRIPTION that the
# scripted game GAME shows.
ways_after() { grep -A 1 -xF -- "$1" "$cases/$2.out" | sed -n 2p; }
cell_ways=$(ways_after "$cell_description" opening_plain)
corridor_ways=$(ways_after "$corridor_description" locked_door_plain)
pause_pattern='Press any key'

# What the game waits for, once the screen has been still for a moment:
# pause, prompt, menu (the fight menu), slot (the weapon dialogue), enter,
# ended, or busy.
state() {
    local line above
    line=$(cursor_line)
    above=$(line_above_cursor)
    if on_screen -q '^GAME OVER'; then
        echo ended
    elif [[ $line == *"$pause_pattern"* ]]; then
        echo pause
    elif [[ $line == "$prompt" ]]; then
        echo prompt
    elif [[ -z $line && $above =~ ^[вг]\)\  ]]; then
        echo menu
    elif [[ -z $line && $above =~ ^5\)\  ]]; then
        echo slot
    elif [[ -z $line && $above == *'Нажми Enter.' ]]; then
        echo enter
    else
        echo busy
    fi
}

# The screen and where the cursor stands on it.
snapshot() {
    screen
    pane_info '#{cursor_x},#{cursor_y}'
}

# Waits until the screen differs from the snapshot given, so that the next
# look at the game does not find the question it was just given an answer to
# still standing there.
await_change() {
    poll "the game did not go on after $2" differs_from_snapshot "$1"
}
differs_from_snapshot() { [ "$(snapshot)" != "$1" ]; }

# One key press at a key wait, and the game going on from it.
presses=0
press_key() {
    local before
    before=$(snapshot)
    presses=$((presses + 1))
    press x
    await_change "$before" "a key press"
}

# await_waiting LOOK INTERVAL [SECONDS]: looks with LOOK every INTERVAL
# seconds until it finds the game still and waiting, and tells what for (or
# timeout after SECONDS, by default the patience of every wait). LOOK keeps what it saw in `previous` and sets
# `found`.
await_waiting() {
    local look=$1 interval=$2 previous='' found=''
    if wait_until -t "${3:-$tmux_patience}" -i "$interval" "$look"; then
        echo "$found"
    else
        echo timeout
    fi
}

# Waits until the game waits for something, and tells what (or timeout
# after SECONDS).
wait_state() { await_waiting screen_still_and_waiting 0.2 "$@"; }
# One look for wait_state: the screen is as it was at the look before, and
# the game waits.
screen_still_and_waiting() {
    local now s
    now=$(snapshot)
    if [ "$now" = "$previous" ]; then
        s=$(state)
        if [ "$s" != busy ]; then
            found=$s
            return 0
        fi
    fi
    previous=$now
    return 1
}

save_screen() {
    { echo "=== $1"; screen; } >>"$log"
}

# start [ARGUMENTS AND REDIRECTIONS]: the game under the probe, which hands
# the arguments and its standard streams, redirected as given, on to it.
start() {
    local command="'$emulator' '$probe' 'Z:$report' '$game' ${1:-}"
    start_pane "$work/$scenario.tmux" 100 50 \
        "cd '$work' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 $command; echo; echo \"GAME OVER \$?\"; sleep 600" \
        || fail "tmux does not start"
}

# start_held FILE [ARGUMENT...]: the game under the probe with its standard
# output held in a pipe, copied to FILE.
start_held() {
    local copy=$1
    shift
    local command="'$emulator' '$probe' --hold-output 'Z:$copy' 'Z:$report' '$game' $*"
    start_pane "$work/$scenario.tmux" 100 50 \
        "cd '$work' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 $command; echo; echo \"GAME OVER \$?\"; sleep 600" \
        || fail "tmux does not start"
}

# Answers every question of the game with the next line of the files,
# presses one key at every key wait, and stops at the first state named in
# $stop (or when the lines have run out and the game waits again).
answers=()
play() {
    local stop=$1 s index=0
    while :; do
        s=$(wait_state)
        save_screen "$s"
        case $s in
            timeout) fail "the game neither waits nor ends" ;;
            ended) return 0 ;;
        esac
        if [[ " $stop " == *" $s "* ]]; then
            return 0
        fi
        # Each answer must move the game on, or the next round would find
        # the same question and answer it twice.
        case $s in
            pause)
                press_key
                ;;
            *)
                [ $index -lt ${#answers[@]} ] || return 0
                local before
                before=$(snapshot)
                type_line "${answers[$index]}"
                index=$((index + 1))
                await_change "$before" "the answer to '$s'"
                ;;
        esac
    done
}

lines_of() { cat "$@" | sed 's/\r$//'; }

game_over() { on_screen -q '^GAME OVER'; }

# Waits for the end of the game and checks the probe's report: the game's
# exit status, and the console's code pages given back.
expect_end() {
    local expected_status=$1
    # A game that waits for the player instead is told at once, by what it
    # waits for.
    local s
    s=$(wait_state)
    [ "$s" = ended ] || fail "the game did not end: $([ "$s" = timeout ] && echo "it neither waits nor ends" || echo "it waits at its $s")"
    on_screen -q '^GAME OVER 0$' || fail "the probe failed"
    # Written on Windows, in text mode: CR LF.
    sed -i 's/\r$//' "$report"
    grep -qx 'before: input 437, output 437' "$report" || fail "the console did not start on code page 437"
    grep -qx 'after: input 437, output 437' "$report" || fail "the console's code pages were not given back"
    # The window is titled with the game's name while it runs, and gets its
    # own title back.
    grep -qx 'title before: tyurma probe' "$report" || fail "the probe could not title the window"
    # A run that only answers an option, or a probe that ends itself at
    # once, may end between two looks.
    if ! brief_run; then
        grep -qx 'title during: Тюрьма' "$report" || fail "the window was not titled Тюрьма while the game ran"
    fi
    grep -qx 'title after: tyurma probe' "$report" || fail "the window's title was not given back"
    if [ -n "$expected_status" ]; then
        grep -qx "game status: $expected_status" "$report" || fail "exit status: expected $expected_status"
    fi
    # The code pages as the game first titled the window, having switched
    # them: 866 for each side that is the console.
    if ! brief_run; then
        grep -qxE "titled: $(running_pages)" "$report" ||
            fail "the code pages while the game runs are not $(running_pages)"
    fi
}

brief_run() { [ "$scenario" = help ] || [ "$scenario" = help_held ] || [ "$scenario" = control_event ]; }

# The code pages while the game runs, as a pattern: 866 where the game talks
# to the console, whatever they are on a side redirected to a file.
running_pages() {
    case $scenario in
    stdin_file) echo 'input [0-9]+, output 866' ;;
    stdout_file) echo 'input 866, output [0-9]+' ;;
    *) echo 'input 866, output 866' ;;
    esac
}

# Asks the probe for the console's code pages now, while the game waits,
# and checks them against running_pages.
asked=0
check_pages_now() {
    asked=$((asked + 1))
    touch "$report.ask"
    poll "the probe did not tell the code pages at $1" asked_times "$asked"
    local answer
    answer=$(sed 's/\r$//' "$report" | grep '^asked: ' | sed -n "${asked}p")
    grep -qxE "asked: $(running_pages)" <<<"$answer" ||
        fail "the code pages at $1: ${answer#asked: }, expected $(running_pages)"
}
asked_times() { [ "$(grep -c '^asked: ' "$report" 2>/dev/null)" -ge "$1" ]; }

# The text of the first scene, up to its key wait, as the console lays it
# out: tab stops every eight columns, no clearing sequence.
first_scene() {
    sed -n '1,/^Нажми любую клавишу/p' "$cases/opening.out" | sed '$d' |
        sed 's/\x1b\[H\x1b\[2J\x1b\[3J//' | expand -t 8 | sed 's/[[:space:]]*$//'
}

# The scripted game's input as typed on Windows: code page 866, CR LF.
dos_input() { cat "$@" | iconv -f UTF-8 -t CP866 | sed -z 's/\n/\r\n/g'; }

# The text of the file the game writes to, decoded, CR LF as LF; and
# in_written, whether it holds a pattern, read as on_screen reads.
written() { iconv -f CP866 -t UTF-8 "$work/$scenario.stdout" 2>/dev/null | sed 's/\r$//'; }
in_written() {
    local text
    text=$(written)
    grep "$@" <<<"$text"
}

# What the game waits for, told by the end of its redirected output once it
# has been still for a moment: pause (the console's PAUSE), prompt, menu,
# or timeout.
file_state() { await_waiting output_still_and_waiting 0.3 "$@"; }
# One look for file_state, as screen_still_and_waiting is for wait_state.
output_still_and_waiting() {
    local now last
    now=$(written | tail -c 300)
    if [ -n "$now" ] && [ "$now" = "$previous" ]; then
        last=$(written | tail -n 1 | sed 's/[[:space:]]*$//')
        if [[ $last == *"$pause_pattern"* ]]; then
            found=pause
            return 0
        elif [[ $last == "$prompt" ]]; then
            found=prompt
            return 0
        elif [[ $last =~ ^[вг]\)\  ]]; then
            found=menu
            return 0
        fi
    fi
    previous=$now
    return 1
}

# Waits until the redirected output grows past SIZE bytes.
await_growth() {
    poll "the game wrote nothing more after $2" output_larger_than "$1"
}
output_larger_than() { [ "$(stat -c %s "$work/$scenario.stdout")" -gt "$1" ]; }

case $scenario in
stdin_file | stdout_file | ctrl_c | ctrl_c_broken | control_event | plain | help | help_held) ;;
*) start ;;
esac
case $scenario in
play)
    [ "$(wait_state)" = pause ] || fail "no key wait after the first scene"
    # Everything from the top of the window down to the key wait.
    scene_shown=$(screen | sed -n "1,/$pause_pattern/p" | sed '$d')
    if [ "$scene_shown" != "$(first_scene)" ]; then
        diff <(first_scene) <(echo "$scene_shown") >&2
        fail "the first scene is not shown as written"
    fi
    save_screen "first scene"
    check_pages_now "the first key wait"
    press_key
    [ "$(wait_state)" = menu ] || fail "one key press does not end the key wait"
    top=$(screen | sed -n 1p)
    [[ $top == "$hero: 60 ЕЗ"* ]] || fail "the screen was not cleared before the fight menu (top line: $top)"
    on_screen -q 'ТЫ ЗДЕСЬ' && fail "the map is still on the screen"
    # The key wait must not have taken the fight's answer or left its key
    # for the game: the opening fight is won with the scripted answers.
    mapfile -t answers < <(lines_of "$cases/opening.in")
    play prompt
    [ "$(state)" = prompt ] || fail "the opening fight did not end at the prompt"
    on_screen -qxF -- "Здесь лежит труп: $cellmate" || fail "the opening fight was not won as scripted"
    type_line 'иди на север'
    [ "$(wait_state)" = pause ] || fail "no key wait in the corridor"
    on_screen -qxF -- "$corridor" || fail "'иди на север' did not lead into the corridor"
    on_screen -qF -- "$guard_intro" || fail "the corridor's guard did not show up"
    # The patrol game's answers after its walk into the corridor.
    mapfile -t answers < <(lines_of "$cases/patrol.in" | sed '1,/^иди на север$/d')
    play prompt
    [ "$(state)" = prompt ] || fail "the corridor fight did not end at the prompt"
    check_pages_now "the prompt after two fights"
    type_line 'выход'
    expect_end 0
    ;;
death)
    mapfile -t answers < <(lines_of "$cases/death.in")
    play ""
    expect_end 0
    on_screen -qx 'Ты проиграл. Конец игры.' || fail "the game did not end by the player's death"
    ;;
ctrl_c)
    # With a record of the game, which is whole up to the menu.
    rm -f "$work/$scenario.record"
    start "--transcript $scenario.record"
    [ "$(wait_state)" = pause ] || fail "no key wait after the first scene"
    press_key
    [ "$(wait_state)" = menu ] || fail "no fight menu"
    press C-c
    expect_end ""
    sed -z 's/\(в) Сменить оружие\n\).*/\1/; s/\n/\r\n/g' "$(dirname "${BASH_SOURCE[0]}")/../e2e/transcript/help.txt" >"$work/$scenario.record-expected"
    cmp -s "$work/$scenario.record" "$work/$scenario.record-expected" ||
        fail "the record after Ctrl-C is not the game's up to the menu: $(od -c "$work/$scenario.record" | tail -3)"
    ;;
ctrl_c_broken)
    start "/transcript /dev/full"
    [ "$(wait_state)" = pause ] || fail "no key wait after the first scene"
    press_key
    [ "$(wait_state)" = menu ] || fail "no fight menu"
    press C-c
    expect_end ""
    save_screen "after Ctrl-C"
    on_screen -q '^tyurma: запись в /dev/full оборвалась: .' || fail "the game did not say that its record broke off"
    # The status is the console's own for a Ctrl-C, which under Wine is 0.
    ;;
control_event)
    rm -f "$work/$scenario.record"
    game=$control_probe
    start "$scenario.record"
    expect_end ""
    printf 'Слова, которых файл ещё не видел.\r\n' >"$work/$scenario.record-expected"
    cmp -s "$work/$scenario.record" "$work/$scenario.record-expected" ||
        fail "the control handler did not write the record's last words: $(od -c "$work/$scenario.record" | head -3)"
    grep -qx 'game status: 3' "$report" && fail "the Ctrl-C did not end the probe"
    ;;
two_directions)
    mapfile -t answers < <(lines_of "$cases/opening.in")
    play prompt
    [ "$(state)" = prompt ] || fail "the opening fight did not end at the prompt"
    type_line 'иди на юг и на восток'
    [ "$(wait_state)" = prompt ] || fail "no prompt after the two directions"
    save_screen "two directions"
    # Each failed step draws the cell anew; the first drawing must have
    # been on the console before the screen was cleared for the second.
    [ "$(screen | grep -c 'ТЫ ЗДЕСЬ')" -eq 1 ] || fail "the console shows more than one scene"
    [ "$(screen | grep -c '^Дальше некуда идти\.$')" -eq 1 ] || fail "the console does not show one scene with its answer"
    [[ $(screen | sed -n 1p) == *'+---'* ]] || fail "the scene does not start at the top of the window"
    type_line 'выход'
    expect_end 0
    ;;
stdin_file)
    dos_input "$cases/opening.in" >"$work/$scenario.stdin"
    start "<'$work/$scenario.stdin'"
    expect_end 0
    save_screen "the end"
    # A console's PAUSE would have read the game's own input from the file.
    ! on_screen -q "$pause_pattern" || fail "the game waited with PAUSE on redirected input"
    on_screen -qxF -- "Здесь лежит труп: $cellmate" || fail "the opening fight was not won as scripted"
    on_screen -qx "$prompt" || fail "the game did not end at the prompt"
    ;;
help)
    start --help
    expect_end 0
    save_screen "the help"
    help=$(dirname "$cases")/../package/help.out
    [ -f "$help" ] || fail "no expected help text at $help"
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        on_screen -qxF -- "$(expand -t 8 <<<"$line" | sed 's/[[:space:]]*$//')" ||
            fail "the console does not show the help's line: $line"
    done <"$help"
    ;;
help_held)
    # The help is all the game writes, in one piece as it ends; the probe
    # looks at the code pages while that write is held.
    start_held "$work/$scenario.stdout" --help
    expect_end 0
    grep -qx 'held: input 866, output 437' "$report" ||
        fail "the game's last output did not go out before the code pages came back"
    written_help=$(iconv -f CP866 -t UTF-8 "$work/$scenario.stdout" | sed 's/\r$//')
    [ "$written_help" = "$(cat "$(dirname "$cases")/../package/help.out")" ] ||
        fail "the held output is not the help"
    ;;
plain)
    # The switch in capitals: Windows reads its switches in any case. The
    # key wait is the game's own, with its notice on a line of its own.
    pause_pattern='Нажми любую клавишу, чтобы продолжить...'
    # The prompt for the ear: no run of hyphens before a ">" (the screen's
    # lines lose their trailing blank).
    prompt='Введи команду (help для справки):'
    start /PLAIN
    [ "$(wait_state)" = pause ] || fail "no key wait after the first scene"
    [ "$(cursor_line)" = "$pause_pattern" ] || fail "the key wait's notice is not the game's own: $(cursor_line)"
    save_screen "first scene"
    on_screen -q 'ТЫ ЗДЕСЬ' && fail "the map was drawn in plain text"
    on_screen -qxF -- "$cell_ways" || fail "the first scene does not name its way out"
    # The line after the description, and no empty line before the scene.
    [ "$(screen | sed -n 1p)" = 'Текущее здоровье: 60' ] || fail "the first scene does not open the window"
    [ "$(screen | grep -A 1 -xF -- "$cell_description" | sed -n 2p)" = "$cell_ways" ] ||
        fail "the ways out do not follow the description"
    press_key
    [ "$(wait_state)" = menu ] || fail "one key press does not end the key wait"
    # A "cls" would have emptied the window: the scene is still above the
    # fight's menu, which follows an empty line.
    [ "$(screen | sed -n 1p)" = 'Текущее здоровье: 60' ] || fail "the screen was cleared in plain text"
    mapfile -t answers < <(lines_of "$cases/opening.in")
    play prompt
    [ "$(state)" = prompt ] || fail "the opening fight did not end at the prompt"
    save_screen "after the fight"
    # The spoils, then the cell drawn again: a clear stood between them.
    on_screen -qF -- "Ты забрал с тела ${cellmate}а: $spoils" || fail "the spoils were cleared away"
    on_screen -qxF -- "Здесь лежит труп: $cellmate" || fail "the opening fight was not won as scripted"
    on_screen -qF -- "$cellmate: 3 ЕЗ" || fail "the fight's last round was cleared away"
    type_line 'иди на север'
    [ "$(wait_state)" = pause ] || fail "no key wait in the corridor"
    on_screen -qxF -- "$corridor_ways" || fail "the corridor does not name its ways out"
    on_screen -q 'ТЫ ЗДЕСЬ' && fail "the map was drawn in plain text"
    # No PAUSE ever spoke, every notice ended its line, and each key press
    # (a key going down and up again) ended one wait, not two.
    history=$(tm capture-pane -p -S - -t "$tmux_target" | sed 's/[[:space:]]*$//')
    grep -q 'Press any key' <<<"$history" && fail "PAUSE ran in plain text"
    # The console's echo of Enter ended the command's line: one empty line
    # stands between it and the next scene, as from a file.
    [ "$(grep -A 2 -xF -- "$prompt иди на север" <<<"$history" | sed -n 3p)" = 'Текущее здоровье: 60' ] ||
        fail "not one empty line after a typed command: $(grep -A 2 -xF -- "$prompt иди на север" <<<"$history" | tr '\n' '|')"
    notices=$(grep -c -F -- "$pause_pattern" <<<"$history")
    [ "$(grep -c -x -F -- "$pause_pattern" <<<"$history")" -eq "$notices" ] ||
        fail "a key wait's notice shares its line: $(grep -F -- "$pause_pattern" <<<"$history" | grep -v -x -F -- "$pause_pattern")"
    # The last notice still waits for its key.
    [ "$notices" -eq $((presses + 1)) ] || fail "$notices key waits for $presses key presses"
    press C-c
    expect_end ""
    ;;
stdout_file)
    start ">'$work/$scenario.stdout'"
    # The answers of the opening fight, then the exit word at the prompt.
    mapfile -t answers < <(lines_of "$cases/opening.in")
    answers+=(выход)
    index=0 pauses=0
    while :; do
        s=$(file_state)
        size=$(stat -c %s "$work/$scenario.stdout")
        case $s in
        timeout) fail "the game neither waits nor ends (its output ends: $(written | tail -n 3))" ;;
        pause)
            pauses=$((pauses + 1))
            [ "$pauses" -ne 2 ] || check_pages_now "a key wait"
            press x
            ;;
        prompt | menu)
            [ $index -lt ${#answers[@]} ] || fail "the game asks for more than the script holds"
            type_line "${answers[$index]}"
            index=$((index + 1))
            ;;
        esac
        if [ $index -eq ${#answers[@]} ]; then
            break
        fi
        await_growth "$size" "the answer to '$s'"
    done
    expect_end 0
    # Every key wait of the script waited for its key at the console.
    expected_pauses=$(grep -c '^Нажми любую клавишу' "$cases/opening.out")
    [ "$pauses" -eq "$expected_pauses" ] || fail "$pauses key waits, expected $expected_pauses"
    in_written -qxF -- "Здесь лежит труп: $cellmate" || fail "the opening fight was not won as typed"
    ! in_written -q '^Нажми любую клавишу' || fail "the game wrote its notice instead of waiting at the console"
    ;;
*)
    echo "unknown scenario: $scenario" >&2
    exit 2
    ;;
esac
echo "passed: $scenario"
