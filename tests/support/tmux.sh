# What the suites that play the game in a tmux pane share: a private tmux
# server per scenario, stopped and its socket removed when the next one
# starts or the script ends; a pane started with a command and a size; keys
# and text typed into it; its screen read back; waits that poll with a time
# limit, so that a slow machine only makes them slower, never wrong; and a
# failed check that shows the screen as it was.
#
#   . tests/support/tmux.sh
#
# After sourcing it, the script sets `scenario` (named in every failure) and
# may change:
#   tmux_patience        seconds any one wait gives (30)
#   tmux_poll_interval   seconds between two looks (0.05)
#   tmux_capture         options of capture-pane for `screen`, e.g. (-J)
#   tmux_after_failure   exit: a failed check ends the script (the default);
#                        return: it counts in tmux_failures and returns 1, so
#                        that the scenario can stop and the next one run
#   tmux_game_waits      patterns (grep -E) of the last line the screen shows
#                        while the game waits for the player: the prompt, the
#                        key wait's notice, the fight's menu; see wait_for_text
#   tmux_settle          seconds the screen must stand still at such a wait
#                        before wait_for_text takes it for one (3)
# and may define fail_details, whose output follows the screen in a failure,
# and for wait_for_text tmux_unread (prints how many typed bytes the game
# has not read yet) and tmux_game_over (succeeds once the game has ended).

tmux_patience=30
tmux_poll_interval=0.05
tmux_after_failure=exit
tmux_capture=()
tmux_game_waits=()
tmux_settle=3
tmux_failures=0
tmux_socket=""
# The pane's session; each server has one.
tmux_target=pane

# No configuration file: what the pane shows depends on the suite alone.
tm() { tmux -u -f /dev/null -S "$tmux_socket" "$@"; }

tmux_stop() {
    if [ -n "$tmux_socket" ]; then
        tm kill-server 2>/dev/null || true
        rm -f "$tmux_socket"
    fi
}
trap tmux_stop EXIT

# start_pane SOCKET COLUMNS ROWS COMMAND...: a new server at the path SOCKET,
# after stopping the one before it, whose one pane is COLUMNS by ROWS and runs
# COMMAND (one word: a shell command line; more: a program and its arguments).
start_pane() {
    tmux_stop
    tmux_socket=$1
    local columns=$2 rows=$3
    shift 3
    tm new-session -d -s "$tmux_target" -x "$columns" -y "$rows" "$@"
}

# pane_info FORMAT: one of tmux's formats for the pane, e.g. '#{cursor_y}'.
pane_info() { tm display-message -p -t "$tmux_target" "$1"; }

# The state of a job, read from the processes rather than from what a shell
# prints about them (a shell tells of a stop or an end when it chooses).
# pane_child NAME: the pid of the pane's process's child named NAME (its
# first 15 characters, as the kernel keeps them), or nothing.
pane_child() {
    local shell
    shell=$(pane_info '#{pane_pid}') || return 1
    ps -o pid=,comm= --ppid "$shell" | awk -v name="${1:0:15}" '$2 == name { print $1; exit }'
}
# process_state PID: the one letter of its state in /proc (R, S, T for
# stopped, Z for ended but not yet reaped...), nothing once it is gone.
process_state() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    echo "${stat%% *}"
}
is_stopped() { [ "$(process_state "$1")" = T ]; }
# Gone or ended: a zombie has ended, whoever reaps it.
has_ended() { local s; s=$(process_state "$1"); [ -z "$s" ] || [ "$s" = Z ]; }
# The pane's process (its shell) is the terminal's foreground: it has the
# terminal back after a job stopped or ended.
shell_has_terminal() {
    local shell group
    shell=$(pane_info '#{pane_pid}') || return 1
    group=$(ps -o tpgid= -p "$shell" | tr -d ' ')
    [ "$group" = "$shell" ]
}

# The pane as text, one line per row, trailing blanks cut.
screen() {
    tm capture-pane -p -t "$tmux_target" "${tmux_capture[@]}" 2>/dev/null | sed 's/[[:space:]]*$//'
}

# Text typed as it is; keys by tmux's names (Enter, C-c, Up, F5, x...).
type_text() { tm send-keys -t "$tmux_target" -l -- "$1"; }
press() { tm send-keys -t "$tmux_target" "$@"; }
# A line typed and Enter.
type_line() {
    type_text "$1"
    press Enter
}

# fail MESSAGE: a check failed. Tells it, with the screen and the suite's
# fail_details, on standard error, then exits or returns 1 as the suite chose.
fail() {
    {
        echo "FAIL [${scenario:-?}]: $*"
        echo "---- screen ----"
        screen || true
        if declare -F fail_details >/dev/null; then
            fail_details || true
        fi
        echo "----------------"
    } >&2
    tmux_failures=$((tmux_failures + 1))
    if [ "$tmux_after_failure" = return ]; then
        return 1
    fi
    exit 1
}

# wait_until [-t SECONDS] [-i SECONDS] COMMAND...: runs COMMAND until it
# succeeds; returns 1 when the patience (-t, or tmux_patience) is over first
# or the pane has gone. -i is the time between two runs.
wait_until() {
    local patience=$tmux_patience interval=$tmux_poll_interval
    while :; do
        case $1 in
            -t) patience=$2; shift 2 ;;
            -i) interval=$2; shift 2 ;;
            *) break ;;
        esac
    done
    local deadline=$((SECONDS + patience))
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ] || ! tm has-session -t "$tmux_target" 2>/dev/null; then
            return 1
        fi
        sleep "$interval"
    done
}

# poll [-t SECONDS] [-i SECONDS] WHAT COMMAND...: wait_until, and the
# failure WHAT when it does not come.
poll() {
    local options=()
    while [ "$1" = -t ] || [ "$1" = -i ]; do
        options+=("$1" "$2")
        shift 2
    done
    local what=$1
    shift
    wait_until "${options[@]}" "$@" || fail "$what"
}

# The last line of the screen that is not empty.
last_shown_line() {
    local all
    all=$(screen | sed '/^$/d')
    tail -n 1 <<<"$all"
}

# wait_for_text TEXT [WHAT]: waits until the screen shows TEXT, and fails
# (with WHAT, or "no 'TEXT' on the screen") as soon as it cannot come: when
# the screen has stood still for tmux_settle seconds and the game has ended
# (tmux_game_over), or stands at one of the game's waits (tmux_game_waits)
# with all that was typed read, so that the game waits for something else. Either failure
# names what the screen shows; only a game that neither waits nor ends
# waits out the patience.
wait_for_text() {
    local text=$1 what=${2:-"no '$1' on the screen"}
    local deadline=$((SECONDS + tmux_patience)) shown previous="" still_since=$SECONDS last pattern
    while :; do
        shown=$(screen) || shown=""
        if grep -qF -- "$text" <<<"$shown"; then
            return 0
        fi
        if [ "$shown" != "$previous" ]; then
            previous=$shown
            still_since=$SECONDS
        elif [ $((SECONDS - still_since)) -gt "$tmux_settle" ]; then
            last=$(sed '/^$/d' <<<"$shown" | tail -n 1)
            if declare -F tmux_game_over >/dev/null && tmux_game_over; then
                fail "$what: the game has ended, at: $last"
                return 1
            fi
            for pattern in "${tmux_game_waits[@]}"; do
                if grep -qE -- "$pattern" <<<"$last" &&
                    { ! declare -F tmux_unread >/dev/null || [ "$(tmux_unread)" = 0 ]; }; then
                    fail "$what: the game waits for something else, at: $last"
                    return 1
                fi
            done
        fi
        if [ "$SECONDS" -ge "$deadline" ] || ! tm has-session -t "$tmux_target" 2>/dev/null; then
            fail "$what (the game neither waits nor ends)"
            return 1
        fi
        sleep "$tmux_poll_interval"
    done
}
