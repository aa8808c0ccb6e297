#!/usr/bin/env bash
# The game heard through a real screen reader: Orca, headless, each run in
# a session of its own (tests/reader/session.sh). One scripted game
# (tests/reader/game.in: fights, a weapon change, a locked door, the key)
# is played in a VTE terminal with `tyurma --plain` and on the page in
# Chromium and in Firefox ESR with the switch "Для чтения с экрана" on and
# off; what Orca said is checked against the game's own text
# (tests/reader/check.py). Orca's logs are kept in build/reader-logs.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in cmake emcc node npm python3 chromium firefox-esr sakura orca Xvfb matchbox-window-manager \
    dbus-daemon speech-dispatcher xdotool xprop ps; do
    command -v "$tool" >/dev/null 2>&1 || { echo "reader suite: $tool is missing" >&2; exit 1; }
done
# Orca's own Python, with its bindings to the accessibility bus.
orca_python=$(sed -n '1s/^#! *//p' "$(command -v orca)")
${orca_python:-python3} -c 'import pyatspi' || { echo "reader suite: pyatspi is missing" >&2; exit 1; }

cmake -S . -B build/reader -DTYURMA_BUILD_TESTS=OFF
cmake --build build/reader --parallel "$(nproc)" --target tyurma
# Into an empty folder, so that nothing of an older build is played.
rm -rf build/reader-web/page
./scripts/build-web.sh build/reader-web
(cd tests/reader && npm ci --no-audit --no-fund)

logs=build/reader-logs
rm -rf "$logs"
mkdir -p "$logs"
runs=(terminal chromium-on firefox-on chromium-off firefox-off)
# A few sessions at a time: each is mostly waiting for the reader to go
# quiet. Each run has a hang guard, wide enough for a loaded machine.
jobs=${READER_JOBS:-3}
declare -A pids
failed=0
for run in "${runs[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    timeout 900 tests/reader/run.sh "$run" build/reader/tyurma build/reader-web/page tests/reader/game.in "$logs" \
        >"$logs/$run.log" 2>&1 &
    pids[$run]=$!
done
for run in "${runs[@]}"; do
    if wait "${pids[$run]}"; then status=passed; else status=FAILED; failed=1; fi
    echo "== reader: $run: $status"
    # The verdict, and on a failure the services' and drivers' own words.
    if [ "$status" = passed ]; then grep -a "^$run: " "$logs/$run.log" || true; else cat "$logs/$run.log"; fi
done
exit "$failed"
