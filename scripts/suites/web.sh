#!/usr/bin/env bash
# The browser build: the game compiled to WebAssembly with Emscripten, its
# page played from a server on 127.0.0.1 in headless Chromium and headless
# Firefox, side by side. The page's screenshots are kept in
# build/web-artifacts.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in emcc node npm; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "web suite: $tool is missing" >&2
        exit 1
    fi
done

# Into an empty folder, so that a file the build no longer puts there is
# missed by the tests instead of being served from an older build.
rm -rf build/web/page
./scripts/build-web.sh build/web
echo "The page's files and their sizes in bytes:"
(cd build/web/page && wc -c -- *)

# The test tools come pinned from the lock file; the browsers are the system's.
(cd tests/web && npm ci --no-audit --no-fund)
mkdir -p build/logs
# Every test file, one after the other, each in a node test run of its own
# (node 18, Debian 12's, has neither --test-concurrency nor --test-timeout).
# Hang guards, wide enough for a loaded machine (a stalled page waits for
# ever otherwise): a test or hook that runs past TYURMA_TEST_TIMEOUT_MS fails
# with its name and the file's other tests go on (tests/web/support.mjs); a
# whole file past half an hour is stopped, fails with its name and the next
# file goes on.
export TYURMA_TEST_TIMEOUT_MS=${TYURMA_TEST_TIMEOUT_MS:-240000}
play_files() {
    local file status=0 one
    for file in tests/web/*.test.mjs; do
        echo "# test file: $file"
        one=0
        timeout --kill-after=30 1800 node --test "$file" || one=$?
        if [ "$one" -eq 124 ] || [ "$one" -eq 137 ]; then
            echo "FAIL: $file was stopped after half an hour (a hang)"
        fi
        [ "$one" -eq 0 ] || status=1
    done
    return "$status"
}
declare -A pids
for engine in chromium firefox; do
    TYURMA_BROWSER=$engine TYURMA_PAGE_DIR="$PWD/build/web/page" \
        TYURMA_ARTIFACT_DIR="$PWD/build/web-artifacts" \
        play_files >"build/logs/web-$engine.log" 2>&1 &
    pids[$engine]=$!
done

failed=0
for engine in chromium firefox; do
    if wait "${pids[$engine]}"; then
        status=passed
    else
        status=FAILED
        failed=1
    fi
    echo "== the page in $engine: $status (log: build/logs/web-$engine.log)"
    sed "s/^/[$engine] /" "build/logs/web-$engine.log"
done
exit "$failed"
