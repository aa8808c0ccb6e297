#!/usr/bin/env bash
# Plays the real game in a real terminal: tmux, on a private server, with a
# UTF-8 pane running bash or dash, keys sent as a player types them, and the
# screen and the terminal's modes read back. Every wait polls with a time
# limit, so a slow machine only makes it slower, never wrong.
#
#   tests/terminal/terminal_test.sh GAME_BINARY
set -euo pipefail

game=$(realpath "$1")
export LANG=C.UTF-8 LC_ALL=C.UTF-8

. "$(dirname "${BASH_SOURCE[0]}")/../support/tmux.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../support/content.sh"
tmux_patience=${TERMINAL_PATIENCE:-30}   # seconds for any one thing to show
# Where the game waits for the player, by the last line of its screen: the
# prompt, the key wait's notice, the fight's menu (its last item, or the
# answer to a wrong letter) and the weapon dialogue's last slot. A wait for
# a text fails as soon as the game stands still at one of them without it.
# The content's texts the scenarios wait for, as the game has them now
# (tests/support/content.sh); the messages around them are the rules'.
start_room=$(content_text player.room)
hero=$(content_text player.name)
hero_intro=$(content_text player.introText)
cell=$(content_text "rooms.$start_room.name")
cell_description=$(content_text "rooms.$start_room.description")
cell_marker=$(content_text "rooms.$start_room.marker.text" | sed 's/^ *//; s/ *$//')
cellmate=$(content_text cast.zombieCellmate.name)
cellmate_intro=$(content_text cast.zombieCellmate.introText)
cellmate_weapon=$(content_text cast.zombieCellmate.weapon)
spoils=$(content_text "weapons.$cellmate_weapon.name")
cellmate_strikes_with=$(content_text "weapons.$cellmate_weapon.instrumental")
punches_with=$(content_text weapons.fists.instrumental)
punch_label=$(content_text weapons.fists.actionLabel)
guard=$(content_text cast.patrolGuard.name)
guard_intro=$(content_line cast.patrolGuard.introText 1)
key_word=$(content_text items.key.keyword)
top_wall=$(plan_piece 1)
lower_wall=$(plan_piece 8)
tmux_game_waits=('^Введи команду \(help для справки\)------>' 'Нажми любую клавишу, чтобы продолжить\.\.\.$'
    '^[вг]\) ' 'Нажми Enter\.$' '^5\) ')
# A failed scenario stops; the next one still runs.
tmux_after_failure=return
# Lines the pane wrapped are read back whole.
tmux_capture=(-J)

scenario="?"
pane_tty=""

modes() { stty -a -F "$pane_tty" 2>/dev/null; }
# Each check reads the whole text before grep looks at it: under pipefail a
# grep that stops at its first match can break the pipe behind it, and a
# broken pipe would pass for "not there".
has_mode() { local all; all=$(modes | tr ' ;' '\n\n'); grep -qx -- "$1" <<<"$all"; }
fail_details() {
    echo "---- terminal ----"
    modes
}

on_screen() { local all; all=$(screen); grep -qF -- "$1" <<<"$all"; }
not_on_screen() { local all; all=$(screen) && ! grep -qF -- "$1" <<<"$all"; }
# The key wait takes single keys without echo; the line editor also turns
# off the terminal's extended input processing.
key_mode() { has_mode -icanon && has_mode -echo && has_mode iexten; }
editor_mode() { has_mode -icanon && has_mode -echo && has_mode -iexten; }
shell_prompt_shown() { local all; all=$(screen); grep -qE '^\$ ?$' <<<"$all"; }
line_mode() { has_mode icanon && has_mode echo; }
screen_is() { [ "$(screen)" = "$1" ]; }
last_line_is() { local all; all=$(screen | sed '/^$/d'); [ "$(tail -n 1 <<<"$all")" = "$1" ]; }
# Whether the pane shows the terminal's alternate screen (1) or not (0).
alternate_screen_is() { [ "$(pane_info '#{alternate_on}')" = "$1" ]; }
# The game reads a line: in its line editor, or in the terminal's own line
# mode in a build without one.
reads_line() { editor_mode || line_mode; }
# The bytes waiting in the terminal for the game to read (FIONREAD, as Linux
# numbers it).
pending_input() {
    perl -e 'open(my $t, "+<", $ARGV[0]) or die "$!"; my $n = pack("i", 0);
             ioctl($t, 0x541B, $n) or die "$!"; print unpack("i", $n), "\n";' "$pane_tty"
}

wait_text() { wait_for_text "$1"; }
tmux_unread() { pending_input; }
# The game is over: the shell that started it reads its next command.
tmux_game_over() { shell_has_no_live_child && shell_prompt_shown; }
# The game shows `text` and waits for a key with the terminal in key mode.
wait_key() {
    wait_text "$1" && wait_text "Нажми любую клавишу, чтобы продолжить..." &&
        poll "the terminal is not in key mode at '$1'" key_mode
}
# The fight menu is up (its status line shows `text`) and reads a line.
at_menu() { wait_text "$1" && poll "no line read at the menu" reads_line; }
# A menu letter and Enter.
choose() {
    type_text "$1"
    press Enter
}

start_shell() {
    scenario=$1
    shift
    # One private server per scenario, so that none meets another one's end.
    start_pane "${TMPDIR:-/tmp}/tyurma-terminal-$$-$scenario.tmux" 132 50 "$@"
    pane_tty=$(pane_info '#{pane_tty}')
    poll "the shell shows no prompt" on_screen '$'
    type_text "cd $(dirname "$game")"
    press Enter
    type_text "clear"
    press Enter
    poll "the shell was not cleared" not_on_screen "cd $(dirname "$game")"
}

# The shell has no live child: a killed game has ended (a child that has
# ended but is not reaped yet stays as a zombie; dash reaps only before its
# next prompt). Right after `kill %1` bash may still report the job as
# stopped: it reprints the state it last saw.
shell_has_no_live_child() {
    local shell states
    shell=$(pane_info '#{pane_pid}') && [ -n "$shell" ] || return 1
    states=$(ps -o stat= --ppid "$shell") || [ -z "$states" ] || return 1
    [ -z "$states" ] || ! grep -qv '^Z' <<<"$states"
}
# The shell's children and their states, for a failure's report.
shell_children() {
    local pid
    for pid in $(ps -o pid= --ppid "$(pane_info '#{pane_pid}')"); do
        ps -o pid=,stat=,wchan:24=,args= -p "$pid"
        grep -E '^(SigPnd|ShdPnd|SigBlk|SigCgt):' "/proc/$pid/status" 2>/dev/null | tr '\n' ' '
        echo
    done
}
# A shell tells how a job ended before a prompt, once it has taken note of
# the end, which is its own moment: each look that does not find the word
# asks for another prompt.
ended_job_told() {
    on_screen "$1" && return 0
    press Enter
    return 1
}

start_game() {
    type_text "./$(basename "$game")"
    press Enter
}

# The game started last from the pane's shell, by its pid.
game_pid=""
find_game() {
    game_pid=$(pane_child "$(basename "$game")")
    [ -n "$game_pid" ]
}
# Ctrl-Z took: the game's process is stopped and the shell has the terminal.
game_stopped() {
    poll "no game runs under the shell" find_game || return 1
    # The failure tells the state at its end, not at the start of the wait.
    wait_until is_stopped "$game_pid" ||
        { fail "the game is not stopped (state $(process_state "$game_pid"))"; return 1; }
    poll "the shell did not get the terminal back from the stopped game" shell_has_terminal
}
# The stopped game was killed: its process ended, and the shell has the
# terminal.
game_ended() {
    wait_until has_ended "$game_pid" ||
        { fail "the game did not end (state $(process_state "$game_pid")); the shell's children: $(shell_children)"; return 1; }
    poll "the shell did not get the terminal back from the ended game" shell_has_terminal
}

# `stty -a` run in the pane: the shell's terminal echoes whole lines. bash's
# line editor switches the modes for itself while it reads a command, so the
# modes seen from outside only tell at a shell that reads plain lines (dash).
stty_in_pane_shows_line_mode() {
    type_text "clear; stty -a"
    press Enter
    wait_text "speed" || return 1
    local words
    words=$(screen | tr ' ;' '\n\n')
    grep -qx icanon <<<"$words" || fail "stty -a shows no icanon" || return 1
    grep -qx echo <<<"$words" || fail "stty -a shows no echo" || return 1
}

# After fg the game's screen is there again, and nothing of the shell's.
screen_is_back() {
    local text
    poll "the screen did not come back after fg" not_on_screen "marker-42" || return 1
    for text in "$@"; do
        on_screen "$text" || fail "the screen after fg lacks '$text'" || return 1
    done
}

# Up recalls the command typed before, which plays again as typed.
up_recalls() {
    local command=$1 answer=$2
    type_text "$command"
    press Enter
    poll "'$command' was not answered" on_screen "$answer" || return 1
    wait_text "Введи команду (help для справки)------>" || return 1
    poll "the typed line is still on the screen" not_on_screen "------> $command" || return 1
    press Up
    wait_text "------> $command" || return 1
    press Enter
    poll "the recalled line was not played" not_on_screen "------> $command" || return 1
    wait_text "$answer" || return 1
    not_on_screen "Не могу понять команду." || fail "the recalled line was not '$command'" || return 1
    wait_text "Введи команду (help для справки)------>" || return 1
}

# Ctrl-Z at the prompt with a line half typed; after fg the screen and the
# line are back, and the line goes on being edited. The window is made
# narrower while the game is stopped, so that only the shell is told: the
# line, wrapped after "осмотрик", must still be taken back whole.
stop_at_prompt() {
    type_text "осмотри $key_word"
    wait_text "------> осмотри $key_word" || return 1
    press Left Left Left Left BSpace
    press C-z
    game_stopped || return 1
    poll "the stopped game left the terminal without echo" line_mode || return 1
    tm resize-window -t "$tmux_target" -x 48
    type_text 'echo "marker-$((6 * 7))"'
    press Enter
    wait_text "marker-42" || return 1
    type_text "fg"
    press Enter
    poll "no line read after fg" reads_line || return 1
    screen_is_back "$cell_description" "------> осмотри$key_word" || return 1
    press End BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
    poll "the line was not taken back" not_on_screen "------> осмотри" || return 1
    tm resize-window -t "$tmux_target" -x 132
}

# Ctrl-L with a typed line that wraps, in a window that the screen fills:
# the screen drawn again is the one the player saw, the prompt there once.
redraw_keeps_the_screen() {
    tm resize-window -t "$tmux_target" -x 80 -y 16
    # The prompt and the line take two rows, the cursor at the end of the
    # line on the second, then after Home on the first.
    local words="осмотри" i
    for i in 1 2 3 4 5 6 7 8 9; do words="$words $key_word$i"; done
    type_text "$words"
    wait_text "${key_word}9" || return 1
    sleep 0.3
    local before
    before=$(screen)
    press C-l
    sleep 0.3
    poll "Ctrl-L did not draw the screen the player saw" screen_is "$before" || return 1
    [ "$(screen | grep -c -- "------>")" = 1 ] || fail "the prompt is there more than once" || return 1
    press Home C-l
    sleep 0.3
    poll "Ctrl-L after Home did not draw the screen the player saw" screen_is "$before" || return 1
    press End C-u
    poll "the line was not taken back" not_on_screen "${key_word}9" || return 1
    tm resize-window -t "$tmux_target" -x 132 -y 50
}

# The shell tells the game's exit status.
expect_exit_status() {
    poll "the game did not end" line_mode
    type_text 'echo "status=$?"'
    press Enter
    wait_text "status=$1"
}

# The opening fight against the cellmate: four punches, one key at each wait;
# `keys` names what to press at each of the seven waits.
first_fight() {
    local keys=("$@")
    wait_key "$cell_description" || return 1
    press "${keys[0]}"
    local turn
    for turn in 1 2 3; do
        at_menu "в) Сменить оружие" || return 1
        choose а
        wait_key "$cellmate пытается ударить ${hero}а $cellmate_strikes_with" || return 1
        press "${keys[$turn]}"
    done
    at_menu "в) Сменить оружие" || return 1
    choose а
    wait_key "наносит ему 3 единиц урона." || return 1
    press "${keys[4]}"
    wait_key "Ты выиграл бой." || return 1
    press "${keys[5]}"
    wait_key "Ты забрал с тела ${cellmate}а: $spoils" || return 1
    press "${keys[6]}"
    wait_text "Введи команду (help для справки)------>"
}

# ---------------------------------------------------------------------------
# bash: the first scene, single keys that are not Enter, keys typed ahead at
# the fight menu, the echo of a command, Ctrl-Z and fg, and Ctrl-C.
bash_scenario() {
    start_shell bash env PS1='$ ' bash --norc --noprofile -i
    start_game

    # The first scene, Cyrillic and the map, then the opening's key wait.
    wait_key "$cellmate_intro" || return 1
    local line
    for line in "$cell" "$cell_description" "Текущее здоровье: 60" \
        "$cell_marker" "$lower_wall" \
        "$hero_intro"; do
        on_screen "$line" || fail "the first scene lacks '$line'" || return 1
    done

    # A Cyrillic letter is one key: the menu that follows gets nothing of it.
    type_text "ж"
    at_menu "$hero: 60 ЕЗ" || return 1
    choose а
    wait_key "$hero бьёт ${cellmate}а $punches_with и наносит ему 3 единиц урона." || return 1
    # An arrow key is one key: its sequence does not reach the menu either.
    press Up
    at_menu "$cellmate: 7 ЕЗ" || return 1
    not_on_screen "Такой команды нет." || fail "a rest of the key reached the menu" || return 1

    # Typed ahead at the menu: а Enter а Enter. The menu reads the first
    # line; the wait after the turn takes the second а and no more, so the
    # next menu gets the line end that was left and answers it.
    press а Enter а Enter
    wait_key "Такой команды нет. Нажми Enter." || return 1
    on_screen "$cellmate: 5 ЕЗ" || fail "the typed-ahead а was not the wait's key" || return 1
    [ "$(pending_input)" = 0 ] || fail "input is left after the typed-ahead keys" || return 1
    press x
    poll "no line read after the wait" reads_line || return 1
    press Enter  # the turn's end takes one more line
    poll "the turn did not end" not_on_screen "Такой команды нет." || return 1
    at_menu "$cellmate: 5 ЕЗ" || return 1
    choose а
    wait_key "наносит ему 2 единиц урона." || return 1
    press Right
    at_menu "$cellmate: 3 ЕЗ" || return 1
    choose а
    wait_key "наносит ему 3 единиц урона." || return 1
    type_text "ё"
    wait_key "Ты выиграл бой." || return 1
    press F5
    wait_key "Ты забрал с тела ${cellmate}а: $spoils" || return 1
    type_text "щ"
    wait_text "Введи команду (help для справки)------>" || return 1
    poll "no line read at the prompt" reads_line || return 1
    # Nothing of the keys is left for the command line.
    sleep 0.3
    [ "$(pending_input)" = 0 ] || fail "bytes of the keys wait in the terminal" || return 1
    not_on_screen "Не могу понять команду." || fail "a rest of a key was read as a command" || return 1

    # A typed command echoes on the prompt's line.
    type_text "иди на север"
    wait_text "Введи команду (help для справки)------> иди на север" || return 1
    press Enter

    # Ctrl-Z at a key wait: the shell gets a terminal that echoes; after fg
    # one key goes on.
    wait_key "$guard_intro" || return 1
    press C-z
    game_stopped || return 1
    type_text 'echo "marker-$((6 * 7))"'
    wait_text 'echo "marker-$((6 * 7))"' || return 1
    press Enter
    wait_text "marker-42" || return 1
    stty_in_pane_shows_line_mode || return 1
    type_text "fg"
    press Enter
    poll "no key mode after fg" key_mode || return 1
    screen_is_back "$guard_intro" "Нажми любую клавишу, чтобы продолжить..." ||
        return 1
    type_text "ж"
    at_menu "$guard: 15 ЕЗ" || return 1

    # Ctrl-Z, bg, fg at a key wait: bash's fg of a job that already runs
    # sends it no signal, and still the game takes its key mode again and
    # draws its screen; a key that waited for Enter would not reach the menu.
    choose б
    wait_key "$hero бьёт ${guard}а ногой" || return 1
    press C-z
    poll "Ctrl-Z did not leave the game's screen" alternate_screen_is 0 || return 1
    game_stopped || return 1
    type_text "bg"
    press Enter
    wait_text "[1]+ ./$(basename "$game") &" || return 1
    type_text "fg"
    press Enter
    poll "the game's screen is not back after bg and fg" alternate_screen_is 1 || return 1
    wait_key "$hero бьёт ${guard}а ногой" || return 1
    type_text "ж"
    at_menu "в) Сменить оружие" || return 1

    # Ctrl-C at a key wait ends the game, echo and line mode back.
    choose б
    wait_key "$hero бьёт ${guard}а ногой" || return 1
    press C-c
    poll "the shell's prompt did not come back" shell_prompt_shown || return 1
    stty_in_pane_shows_line_mode || return 1
    echo "ok [bash]: scene, single keys, keys typed ahead, echo, Ctrl-Z and fg, bg and fg, Ctrl-C"
}

# dash: Ctrl-Z and fg at a key wait, keys that are not Enter at every wait,
# and Ctrl-D at the prompt ending the game with status 0.
dash_scenario() {
    start_shell dash env PS1='$ ' ENV= dash -i
    start_game
    wait_key "$cell_description" || return 1
    press C-z
    game_stopped || return 1
    poll "the stopped game left the terminal without echo" line_mode || return 1
    type_text 'echo "marker-$((6 * 7))"'
    wait_text 'echo "marker-$((6 * 7))"' || return 1
    press Enter
    wait_text "marker-42" || return 1
    type_text "fg"
    press Enter
    poll "no key mode after fg" key_mode || return 1
    screen_is_back "$cell_description" "Нажми любую клавишу, чтобы продолжить..." || return 1
    # The wait after fg still takes one key (the first of first_fight's).
    first_fight Down ф Left ы PageDown Home ъ || return 1
    poll "no line read at the prompt" reads_line || return 1
    sleep 0.3
    [ "$(pending_input)" = 0 ] || fail "bytes of the keys wait in the terminal" || return 1
    up_recalls "иди на юг" "Дальше некуда идти." || return 1
    redraw_keeps_the_screen || return 1
    stop_at_prompt || return 1
    # A line typed and taken back, then Ctrl-D: the end of input.
    type_text "help"
    wait_text "------> help" || return 1
    press BSpace BSpace BSpace BSpace
    poll "the typed word was not taken back" not_on_screen "------> help" || return 1
    press C-d
    expect_exit_status 0 || return 1

    # Ctrl-C at a key wait: dash itself fixes nothing, so what the pane shows
    # is what the game left.
    type_text "clear"
    press Enter
    start_game
    wait_key "$cell_description" || return 1
    press C-c
    poll "Ctrl-C left the terminal without echo" line_mode || return 1
    stty_in_pane_shows_line_mode || return 1
    echo "ok [dash]: Ctrl-Z and fg at a key wait and at the prompt, the screen back, Up, single keys, Ctrl-D at the prompt, Ctrl-C"
}

# dash: the fight's letter and the weapon number, with the history, `bg`
# and `fg` (the modes tell only at a shell that reads plain lines), and a
# stopped game killed as bash's `kill %1` does it: SIGTERM, then SIGCONT.
fight_scenario() {
    start_shell fight env PS1='$ ' ENV= dash -i
    start_game
    first_fight ж ж ж ж ж ж ж || return 1
    poll "no line read at the prompt" reads_line || return 1
    type_text "иди на север"
    press Enter
    wait_key "$guard_intro" || return 1
    press x
    at_menu "$guard: 15 ЕЗ" || return 1
    # Up at the letter recalls nothing: Enter hands over an empty line.
    press Up
    sleep 0.3
    not_on_screen "иди на север" || fail "Up recalled a command at the fight's letter" || return 1
    press Enter
    wait_key "Такой команды нет. Нажми Enter." || return 1
    press x
    poll "no line read after the wait" reads_line || return 1
    press Enter
    at_menu "$guard: 15 ЕЗ" || return 1
    # The weapon number: Ctrl-Z, bg, fg.
    choose в
    wait_text "Чем хочешь вооружиться?" || return 1
    poll "no number read" reads_line || return 1
    press C-z
    game_stopped || return 1
    type_text "bg"
    press Enter
    sleep 0.5
    line_mode || fail "the game took the terminal's mode in the background" || return 1
    type_text 'echo "marker-$((6 * 7))"'
    press Enter
    wait_text "marker-42" || return 1
    type_text "fg"
    press Enter
    poll "no number read after fg" editor_mode || return 1
    screen_is_back "Чем хочешь вооружиться?" || return 1
    type_text "9"
    press Enter
    wait_text "Такого вооружения у тебя нет." || return 1
    press Enter
    at_menu "$guard: 15 ЕЗ" || return 1
    # The game stopped at the letter, killed.
    press C-z
    game_stopped || return 1
    poll "the game did not stop at the letter" line_mode || return 1
    type_text "clear; kill -TERM %1; kill -CONT %1"
    press Enter
    game_ended || return 1
    wait_until -i 0.5 ended_job_told Terminated ||
        { fail "the shell never told that the game was terminated; its children: $(shell_children)"; return 1; }
    poll "the killed game left the terminal without echo" line_mode || return 1
    type_text 'clear; jobs; echo "jobs-done"'
    press Enter
    wait_text "jobs-done" || return 1
    not_on_screen "Stopped" || fail "the game is still stopped after the kill" || return 1
    echo "ok [fight]: Up at the letter, bg and fg at the weapon number, kill of a stopped game"
}

# bash: the shell's screen and scrollback after a game, with the game's last
# screen written on it; a game whose output is gone; an unknown TERM.
shell_screen_scenario() {
    start_shell shell-screen env PS1='$ ' bash --norc --noprofile -i
    type_text "seq 1 200"
    press Enter
    wait_text "200" || return 1
    local history
    history=$(pane_info '#{history_size}')
    [ "$history" -gt 100 ] || fail "seq left only $history lines of history" || return 1
    start_game
    wait_key "$cell_description" || return 1
    press x
    at_menu "в) Сменить оружие" || return 1
    press C-d
    # bash's own line editor has the terminal's modes when it reads.
    poll "the shell's prompt did not come back" shell_prompt_shown || return 1
    on_screen "в) Сменить оружие" || fail "the game's last screen is not on the shell's" || return 1
    type_text 'echo "status=$?"'
    press Enter
    wait_text "status=0" || return 1
    local after
    after=$(pane_info '#{history_size}')
    [ "$after" -ge "$history" ] || fail "the history went from $history to $after lines" || return 1
    local scrollback
    scrollback=$(tm capture-pane -p -t "$tmux_target" -S -)
    grep -qx 150 <<<"$scrollback" || fail "the shell's scrollback lost seq's lines" || return 1

    type_text "clear; ./$(basename "$game") | head -n 1; echo \"piped=\${PIPESTATUS[0]}\""
    press Enter
    wait_text "piped=0" || return 1

    type_text "clear; TERM=tyurma-unknown ./$(basename "$game")"
    press Enter
    wait_key "$cell_description" || return 1
    press x
    poll "no line mode at the letter" line_mode || return 1
    not_on_screen "terminal type" || fail "the line editor spoke" || return 1
    choose а
    wait_key "$hero бьёт ${cellmate}а $punches_with" || return 1
    press C-c
    poll "the shell's prompt did not come back" shell_prompt_shown || return 1

    # bash's own `kill %1` of a game stopped at a key wait.
    type_text "clear"
    press Enter
    start_game
    wait_key "$cell_description" || return 1
    press C-z
    game_stopped || return 1
    type_text "kill %1"
    press Enter
    game_ended || return 1
    wait_until -i 0.5 ended_job_told Terminated ||
        { fail "the shell never told that the game was terminated; its children: $(shell_children)"; return 1; }
    type_text 'clear; jobs; echo "jobs-done"'
    press Enter
    wait_text "jobs-done" || return 1
    not_on_screen "Stopped" || fail "the game is still stopped after kill %1" || return 1
    echo "ok [shell-screen]: scrollback and last screen kept, | head -n 1 ends with 0, an unknown TERM, kill %1"
}

# bash: the window made small and large again at a key wait, as a player
# drags it: each time the screen is drawn again to the new size, the
# notice on its last line, and all of the scene is back in the large one.
resize_scenario() {
    start_shell resize env PS1='$ ' bash --norc --noprofile -i
    start_game
    wait_key "$cell_description" || return 1
    tm resize-window -t "$tmux_target" -x 60 -y 10
    poll "the small window does not end with the notice" last_line_is "Нажми любую клавишу, чтобы продолжить..." ||
        return 1
    local line
    for line in "$cell" "$cell_description" "$hero_intro"; do
        on_screen "$line" || fail "the small window lacks '$line'" || return 1
    done
    # The plan's top wall is the scene's first line.
    not_on_screen "$top_wall" ||
        fail "more was drawn than fits the small window" || return 1
    tm resize-window -t "$tmux_target" -x 132 -y 50
    poll "the scene is not back whole in the large window" on_screen "$top_wall" ||
        return 1
    on_screen "$cell_marker" || fail "the large window lacks the marker's row" || return 1
    last_line_is "Нажми любую клавишу, чтобы продолжить..." || fail "the large window does not end with the notice" ||
        return 1
    press x
    at_menu "в) Сменить оружие" || return 1
    press C-c
    poll "the shell's prompt did not come back" shell_prompt_shown || return 1
    echo "ok [resize]: a resize at a key wait draws the screen again to the new size, small and large"
}

# The game as a tmux window's own command, where no shell could continue
# it: Ctrl-Z leaves it on its screen, still waiting for its key.
window_command_scenario() {
    scenario=window-command
    start_pane "${TMPDIR:-/tmp}/tyurma-terminal-$$-window-command.tmux" 132 50 env TERM=xterm "$game"
    pane_tty=$(pane_info '#{pane_tty}')
    wait_key "$cell_description" || return 1
    press C-z
    sleep 0.5
    # The game is the pane's own process: its state tells that it did not stop.
    ! is_stopped "$(pane_info '#{pane_pid}')" || fail "Ctrl-Z stopped the game with no shell to go back to" || return 1
    alternate_screen_is 1 || fail "Ctrl-Z left the game's screen with no shell to go back to" || return 1
    key_mode || fail "Ctrl-Z took the key mode with no shell to go back to" || return 1
    on_screen "$hero_intro" || fail "the scene is gone after Ctrl-Z" || return 1
    press x
    at_menu "в) Сменить оружие" || return 1
    echo "ok [window-command]: Ctrl-Z with no shell to go back to leaves the game playing"
}

# dash, the game traced by strace: each new screen reaches the terminal in
# one write together with the clearing, so that the player never sees an
# empty screen, and the game writes once per stop, not once per line.
writes_scenario() {
    local trace
    trace=$(mktemp /tmp/tyurma-terminal-writes-XXXXXX)
    start_shell writes env PS1='$ ' ENV= dash -i
    type_text "strace -qq -s 65536 -e trace=write -o $trace ./$(basename "$game")"
    press Enter
    first_fight ж ж ж ж ж ж ж || return 1
    poll "no line read at the prompt" reads_line || return 1
    press C-d
    expect_exit_status 0 || return 1
    local clears empty writes
    clears=$(grep -c '^write(1, .*\\33\[2J' "$trace")
    empty=$(grep -cE '^write\(1, .*\\33\[2J", [0-9]+\)' "$trace" || true)
    writes=$(grep -c '^write(1,' "$trace")
    local summary
    summary=$(grep '^write(1,' "$trace" | cut -c 1-70)
    rm -f "$trace"
    [ "$clears" -ge 7 ] || fail "only $clears writes clear the screen" || return 1
    [ "$empty" = 0 ] || fail "$empty writes end with a cleared screen" || return 1
    # The first fight stops at 7 key waits and 5 lines (4 letters and the
    # prompt); the line editor echoes each of the 4 letters and Enter.
    [ "$writes" -le $((7 + 5 + 4 * 2 + 1)) ] || fail "$writes writes for the first fight:
$summary" || return 1
    echo "ok [writes]: $writes writes for the first fight, every cleared screen written with its text"
}

# ---------------------------------------------------------------------------
# Plain text (--plain, or TERM=dumb): the game as a stream of lines.
cases=$(cd "$(dirname "${BASH_SOURCE[0]}")/../e2e/cases" && pwd)
# The game's own bytes as the pane got them (the shell's and the terminal's
# echo with them), from the moment it is started.
pane_log=""
log_pane() {
    pane_log=$(mktemp /tmp/tyurma-terminal-plain-XXXXXX)
    tm pipe-pane -o -t "$tmux_target" "cat >>'$pane_log'"
}
log_has_no_escape() {
    tm pipe-pane -t "$tmux_target"
    sleep 0.2
    if grep -q $'\x1b' "$pane_log"; then
        fail "an escape sequence reached the terminal: $(grep -a -o $'\x1b.\\{0,6\\}' "$pane_log" | head -n 3 | od -c | head -n 3)" || return 1
    fi
}
cursor_line() { local y; y=$(pane_info '#{cursor_y}'); screen | sed -n "$((y + 1))p"; }
cursor_is() { [ "$(cursor_line)" = "$1" ]; }
# The screen, and where its cursor is.
snapshot() { screen; pane_info '#{cursor_x},#{cursor_y}'; }
# The game waits: the screen has stood still for a moment, and the terminal
# takes single keys, for a key wait or the game's reader.
plain_still=""
plain_waits() {
    local now
    now=$(snapshot)
    if [ "$now" = "$plain_still" ] && { key_mode || editor_mode; }; then
        return 0
    fi
    plain_still=$now
    return 1
}
# The input file of a scripted game, as the one reader of the list gives it
# (tests/e2e/list_cases.cmake: a game may be typed another's input).
game_input() {
    local games
    games=$(mktemp)
    cmake -DOUT="$games" -P "$cases/../list_cases.cmake" >/dev/null &&
        sed -n "s/.*\"name\": \"$1\", \"input\": \"\([^\"]*\)\".*/\1/p" "$games"
    rm -f "$games"
}
# The whole scripted plain walkthrough, as a player types it: one key at
# every key wait, the next line of its input at every other wait.
play_plain_walkthrough() {
    local lines=() index=0 before input
    input=$(game_input walkthrough_plain)
    [ -n "$input" ] || { fail "no scripted game walkthrough_plain in tests/e2e/cases.txt" || return 1; }
    mapfile -t lines <"$cases/$input"
    while [ "$index" -lt "${#lines[@]}" ]; do
        plain_still=""
        poll -i 0.15 "the game does not wait" plain_waits || return 1
        before=$(snapshot)
        if [[ $(cursor_line) == *"Нажми любую клавишу, чтобы продолжить..." ]]; then
            poll "no key mode at a key wait" key_mode || return 1
            press x
        else
            editor_mode || fail "a line is not read by the game's own reader" || return 1
            type_line "${lines[$index]}"
            index=$((index + 1))
        fi
        poll "the game did not go on" differs_from "$before" || return 1
    done
}
differs_from() { [ "$(snapshot)" != "$1" ]; }

# dash (which writes no escape sequence of its own) with --plain, and with
# TERM=dumb: the whole walkthrough, no escape byte in the pane, no map, the
# ways out named with the lock before the key and without it after, and
# after a typed command no more than one empty line (the echo of Enter is
# the command's line end).
plain_walkthrough_scenario() {
    local way name
    # The ways out of the corridor in front of the locked cell, as the
    # scripted plain walkthrough shows them under its description before
    # the key and after it, and the room it ends in.
    local door_description locked_ways open_ways exit_room
    door_description=$(content_text rooms.lowerCorridor2.description)
    locked_ways=$(grep -A 1 -xF -- "$door_description" "$cases/walkthrough_plain.out" | sed -n 2p)
    open_ways=$(grep -A 1 -xF -- "$door_description" "$cases/walkthrough_plain.out" | tail -n 1)
    exit_room=$(content_text rooms.exitRoom.name)
    [ -n "$locked_ways" ] && [ "$locked_ways" != "$open_ways" ] ||
        { fail "the scripted plain walkthrough does not pass the locked door before and after the key" || return 1; }
    for way in "./$(basename "$game") --plain" "TERM=dumb ./$(basename "$game")"; do
        name=option
        [[ $way == TERM=* ]] && name=dumb
        start_shell "plain-$name" env PS1='$ ' ENV= dash -i
        log_pane
        type_line "$way"
        play_plain_walkthrough || return 1
        expect_exit_status 0 || return 1
        log_has_no_escape || return 1
        grep -q 'ТЫ ЗДЕСЬ' "$pane_log" && { fail "the map was drawn in plain text ($way)" || return 1; }
        grep -qF -- "$locked_ways" "$pane_log" ||
            { fail "no ways out with the locked door ($way): '$locked_ways'" || return 1; }
        grep -qF -- "$open_ways" "$pane_log" || { fail "no ways out with the door open ($way): '$open_ways'" || return 1; }
        perl -0777 -ne 'exit(/справки\): [^\r\n]+\r\n\r\n\r\n/ ? 1 : 0)' "$pane_log" ||
            { fail "two empty lines after a typed command ($way)" || return 1; }
        grep -qxF -- "$exit_room" <(tr -d '\r' <"$pane_log") ||
            { fail "the walkthrough did not reach the exit room ($way): '$exit_room'" || return 1; }
        rm -f "$pane_log"
    done
    echo "ok [plain-walkthrough]: --plain and TERM=dumb, the whole walkthrough without an escape byte"
}

# What Ctrl-Z and fg leave in plain text, at SHELL (bash or dash): the
# shell's lines, then an empty line and WAITING, what the game waits for
# (the prompt, the notice, or at the fight letter the status line and the
# menu, its runs of blanks as one), the cursor on its last line or, after a
# menu, below it; nothing of the game drawn again.
plain_stop_shows() {
    local waiting=$1 shell=$2 lines_before y from shown
    lines_before=$(screen | grep -c 'Текущее здоровье')
    press C-z
    wait_text "Stopped" || return 1
    # bash's own line editor takes the terminal's modes when it reads.
    if [ "$shell" = dash ]; then
        poll "the stopped game left the terminal without echo" line_mode || return 1
    fi
    type_line "fg"
    wait_text "./$(basename "$game") --plain" || return 1
    sleep 0.5
    y=$(pane_info '#{cursor_y}')
    from=$(screen | grep -n -- '--plain$' | tail -n 1 | cut -d: -f1)
    shown=$(screen | sed -n "$((from + 1)),$((y + 1))p" | tr -s ' ')
    [ "$shown" = "$(printf '\n%s' "$waiting")" ] ||
        fail "after fg not a line end and '$waiting' alone, but '$shown'" || return 1
    [ "$(screen | grep -c 'Текущее здоровье')" = "$lines_before" ] || fail "the game was drawn again after fg" || return 1
}

# bash and dash: Ctrl-Z and fg at a key wait and at the prompt, Ctrl-L and
# a new window size at the prompt: nothing drawn again, no escape byte
# (dash's pane only: bash's line editor writes its own).
plain_stop_scenario() {
    local shell
    for shell in bash dash; do
        if [ "$shell" = bash ]; then
            start_shell "plain-stop-$shell" env PS1='$ ' bash --norc --noprofile -i
        else
            start_shell "plain-stop-$shell" env PS1='$ ' ENV= dash -i
            log_pane
        fi
        type_line "./$(basename "$game") --plain"
        wait_key "$cell_description" || return 1
        plain_stop_shows "Нажми любую клавишу, чтобы продолжить..." "$shell" || return 1
        poll "no key mode after fg" key_mode || return 1
        press x
        wait_text "в) Сменить оружие" || return 1
        poll "no line read at the menu" editor_mode || return 1
        plain_stop_shows "$hero: 60 ЕЗ $cellmate: 10 ЕЗ
а) $punch_label
б) Ударить ногой
в) Сменить оружие
" "$shell" || return 1
        poll "no line read at the menu after fg" editor_mode || return 1
        choose а
        wait_key "$hero бьёт ${cellmate}а $punches_with и наносит ему 3 единиц урона." || return 1
        local key
        for key in x а x а x а x x x; do
            if [ "$key" = x ]; then
                poll "no key wait" key_mode || return 1
                press x
            else
                poll "no line read at the menu" editor_mode || return 1
                sleep 0.2
                choose а
            fi
            sleep 0.3
        done
        wait_text "Введи команду (help для справки):" || return 1
        poll "no line read at the prompt" editor_mode || return 1
        sleep 0.3
        [ "$(cursor_line)" = "Введи команду (help для справки):" ] || fail "the fight did not end at the prompt" || return 1
        plain_stop_shows "Введи команду (help для справки):" "$shell" || return 1
        local before
        before=$(screen)
        press C-l
        tm resize-window -t "$tmux_target" -x 100 -y 40
        sleep 0.5
        tm resize-window -t "$tmux_target" -x 132 -y 50
        sleep 0.5
        # Not even an echo of the key.
        [ "$(cursor_line)" = "Введи команду (help для справки):" ] || fail "Ctrl-L wrote something" || return 1
        # The game's reader: Left, Home and F1 go whole, Backspace rubs out a
        # letter with its mark, Up gives back the command as the game took it.
        type_text "иди на юг"
        press Left Home F1
        type_text "х̆"
        press BSpace
        poll "Backspace left something of the letter" cursor_is "Введи команду (help для справки): иди на юг" || return 1
        press Enter
        wait_text "Дальше некуда идти." || return 1
        poll "no line read after the command" editor_mode || return 1
        press Up
        poll "Up does not give back the command as the game took it" \
            cursor_is "Введи команду (help для справки): иди на юг" || return 1
        press C-u
        poll "Ctrl-U left the line" cursor_is "Введи команду (help для справки):" || return 1
        type_line "выход"
        poll "the game did not end" shell_prompt_shown || return 1
        type_line 'echo "status=$?"'
        wait_text "status=0" || return 1
        if [ "$shell" = dash ]; then
            log_has_no_escape || return 1
            rm -f "$pane_log"
        fi
    done
    echo "ok [plain-stop]: Ctrl-Z and fg write a line end and what the game waits for, Ctrl-L and a resize nothing, the game's reader's keys, under bash and dash"
}

command -v tmux >/dev/null || { echo "missing: tmux" >&2; exit 1; }
command -v dash >/dev/null || { echo "missing: dash" >&2; exit 1; }
command -v strace >/dev/null || { echo "missing: strace" >&2; exit 1; }
# TERMINAL_SCENARIOS="plain_stop ..." runs only those, while working on one.
for each in ${TERMINAL_SCENARIOS:-bash dash fight shell_screen resize window_command writes plain_walkthrough plain_stop}; do
    "${each}_scenario" || true
done
tmux_stop
if [ "$tmux_failures" -ne 0 ]; then
    echo "terminal test: $tmux_failures failure(s)"
    exit 1
fi
echo "terminal test: passed"
