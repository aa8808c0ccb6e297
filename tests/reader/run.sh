#!/usr/bin/env bash
# One run of the scripted game with Orca listening, and the check of what
# it said (tests/reader/check.py):
#
#   tests/reader/run.sh RUN GAME PAGE_DIR INPUT LOGS
#
# RUN is "terminal" (GAME --plain in a VTE terminal) or ENGINE-SWITCH, as
# "chromium-on" or "firefox-off" (the page in PAGE_DIR, with the switch
# "Для чтения с экрана" on or off). Orca's log and the driver's record are
# kept in LOGS as RUN.orca.log and RUN.play.json.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = --inside ]; then
    # In the session: play, keep what was said, check it.
    shift
    run=$1 logs=$2 plain=$3
    shift 3
    # Within the session's own folder, which goes with it.
    work=$(dirname "$READER_LOG")/play
    mkdir -p "$work"
    status=0
    "$@" "$work" || status=$?
    cp "$READER_LOG" "$logs/$run.orca.log"
    [ ! -f "$work/play.json" ] || cp "$work/play.json" "$logs/$run.play.json"
    if [ "$status" != 0 ]; then
        echo "FAIL: $run: the game could not be played to its end (status $status)"
        exit 1
    fi
    python3 "$here/check.py" "$run" "$READER_LOG" "$work/play.json" $plain
    exit
fi

run=$1 game=$(realpath "$2") page=$(realpath "$3") input=$(realpath "$4") logs=$(realpath "$5")
mkdir -p "$logs"
case $run in
    terminal) exec "$here/session.sh" "$0" --inside "$run" "$logs" --plain \
        python3 "$here/terminal_play.py" "$game" "$input" ;;
    chromium-on | firefox-on) exec "$here/session.sh" "$0" --inside "$run" "$logs" --plain \
        node "$here/page_play.mjs" "${run%-on}" "$page" on "$input" ;;
    chromium-off | firefox-off) exec "$here/session.sh" "$0" --inside "$run" "$logs" "" \
        node "$here/page_play.mjs" "${run%-off}" "$page" off "$input" ;;
    *) echo "run.sh: no such run: $run" >&2; exit 2 ;;
esac
