#!/usr/bin/env bash
# Runs a command with a screen reader listening: a private X server, a
# window manager, a session bus, the accessibility bus, speech-dispatcher
# with espeak-ng into a silent sound device, and Orca writing what it says
# to a log. Everything lives in a temporary folder of its own and is
# stopped, with every process it started, when the command ends.
#
#   tests/reader/session.sh COMMAND [ARG...]
#
# The command finds Orca's log in READER_LOG, the X display in DISPLAY,
# and may note pids of its own (processes that outlive their parent, such
# as the shell a terminal starts) one a line in READER_PIDS, to be stopped
# too. Its exit status is the session's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# How long a service may take to come up on a loaded machine.
patience=${READER_PATIENCE:-60}

for tool in Xvfb matchbox-window-manager dbus-daemon dbus-send orca speech-dispatcher espeak-ng \
    gsettings xdotool python3 /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd; do
    command -v "$tool" >/dev/null || { echo "reader session: $tool is missing" >&2; exit 1; }
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/tyurma-reader.XXXXXX")
started=()
# Stops every process this session started and all their descendants, the
# youngest first: the buses start services of their own.
stop_all() {
    local pids=() queue=("${started[@]}") pid
    if [ -f "$dir/pids" ]; then
        while read -r pid; do [ -n "$pid" ] && queue+=("$pid"); done <"$dir/pids"
    fi
    while [ ${#queue[@]} -gt 0 ]; do
        pid=${queue[0]}
        queue=("${queue[@]:1}")
        pids+=("$pid")
        while read -r child; do
            [ -n "$child" ] && queue+=("$child")
        done < <(ps -o pid= --ppid "$pid" 2>/dev/null || true)
    done
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    # Whatever did not go on TERM within a few seconds is killed.
    for _ in $(seq 50); do
        local alive=0
        for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
        [ "$alive" = 0 ] && break
        sleep 0.1
    done
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    # READER_KEEP=1 keeps the folder (the reader's log, the services' output).
    if [ "${READER_KEEP:-}" = 1 ]; then echo "reader session: kept $dir" >&2; else rm -rf "$dir"; fi
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# One private environment for every part.
export HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_DATA_HOME=$dir/home/.local/share
export XDG_CACHE_HOME=$dir/home/.cache XDG_RUNTIME_DIR=$dir/run
export TMPDIR=$dir/tmp
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME/orca" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The game speaks Russian; the host may have no Russian locale, and the
# reader's log is what is checked, not the voice's language.
if locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\?8'; then export LANG=ru_RU.UTF-8; else export LANG=C.UTF-8; fi
unset LC_ALL AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
export GNOME_ACCESSIBILITY=1 NO_AT_BRIDGE=0 GTK_MODULES=gail:atk-bridge
export READER_LOG=$dir/orca.log READER_PIDS=$dir/pids
: >"$READER_PIDS"

background() {
    setsid "$@" >>"$dir/services.log" 2>&1 </dev/null &
    started+=($!)
}

wait_for() { # DESCRIPTION COMMAND...: until the command succeeds
    local what=$1 deadline=$((SECONDS + patience))
    shift
    until "$@" >/dev/null 2>&1; do
        if [ $SECONDS -ge $deadline ]; then
            echo "reader session: $what did not come within $patience s; its services said:" >&2
            cat "$dir/services.log" >&2
            exit 1
        fi
        sleep 0.1
    done
}

exec 7>"$dir/display"
background Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp
exec 7>&-
wait_for "the X server" test -s "$dir/display"
export DISPLAY=:$(head -n1 "$dir/display")
# Without a window manager no window gets the focus, and the reader is
# never told that one became active.
background matchbox-window-manager -use_titlebar no
wait_for "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window'

export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
background dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS"
wait_for "the session bus" dbus-send --session --dest=org.freedesktop.DBus --print-reply / org.freedesktop.DBus.ListNames
background /usr/libexec/at-spi-bus-launcher --launch-immediately
wait_for "the accessibility bus" dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress
background /usr/libexec/at-spi2-registryd
gsettings set org.gnome.desktop.interface toolkit-accessibility true

# speech-dispatcher looks for its modules' settings beside its own.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
DefaultModule espeak-ng
DefaultLanguage "ru"
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
EOF
ln -s /etc/speech-dispatcher/modules "$XDG_CONFIG_HOME/speech-dispatcher/modules"
echo 'pcm.!default { type null }' >"$HOME/.asoundrc"
# It lists every voice it has on its output: not kept.
setsid speech-dispatcher -s -t 0 >/dev/null 2>&1 </dev/null &
started+=($!)

# The reader's own echo of keys is a preference of the player's, not the
# game's speech: it is off, so that only what the application gives the
# reader is heard.
cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<'EOF'
{
  "general": {
    "enableKeyEcho": false, "enableEchoByCharacter": false, "enableEchoByWord": false,
    "enableEchoBySentence": false, "enableTutorialMessages": false, "enableBraille": false, "speechServerFactory":
    "orca.speechdispatcherfactory", "activeProfile": ["Default", "default"],
    "startingProfile": ["Default", "default"]
  },
  "keybindings": {}, "pronunciations": {},
  "profiles": {"default": {"profile": ["Default", "default"]}}
}
EOF
# Orca writes its log block-buffered and never flushes it: a log that
# stops growing would say nothing. Line buffering, for this file only.
mkdir -p "$dir/orca-site"
cat >"$dir/orca-site/sitecustomize.py" <<EOF
import builtins
_open = builtins.open
def _line_buffered(file, mode='r', *args, **kwargs):
    if file == '$READER_LOG' and 'w' in mode or file == '$READER_LOG' and 'a' in mode:
        kwargs['buffering'] = 1
    return _open(file, mode, *args, **kwargs)
builtins.open = _line_buffered
EOF
# Orca's launcher refuses to start while any other Orca of the same user
# runs on the machine, although this one has buses of its own (test runs
# side by side). A copy of it that asks no more; it stops no other Orca.
orca=$(command -v orca)
mkdir -p "$dir/orca-bin"
sed 's/^def otherOrcas():$/&\n    return []/' "$orca" >"$dir/orca-bin/orca"
# A launcher without that check is taken as it is.
grep -q '^    return \[\]$' "$dir/orca-bin/orca" || cp "$orca" "$dir/orca-bin/orca"
interpreter=$(sed -n '1s/^#! *//p' "$orca")
PYTHONPATH=$dir/orca-site background ${interpreter:-python3} "$dir/orca-bin/orca" --disable braille -u "$XDG_DATA_HOME/orca" --debug-file "$READER_LOG"
# Ready once it has said that it runs, in whatever language.
wait_for "the screen reader" grep -q " - SPEECH OUTPUT: " "$READER_LOG"
python3 "$here/quiet.py" "$READER_LOG"

status=0
"$@" || status=$?
exit "$status"
