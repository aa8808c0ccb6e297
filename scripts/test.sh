#!/usr/bin/env bash
# Installs what is missing, then runs every test suite. The suites are the
# scripts in scripts/suites/; each lists the Debian packages it needs in a
# file of the same name ending in .packages. They run side by side, each in
# its own build folder under build/, and each writes its log there; the run
# fails if any suite fails, and a suite whose tools are missing fails too.
# Each suite's verdict is its own exit status, whatever its log says; the
# summary of a failed suite shows its failing tests' own output
# (scripts/failures.sh).
#
#   ./scripts/test.sh            every suite
#   ./scripts/test.sh native     only the named suites
#
# For a test of this script, the environment may name another folder of
# suites (TYURMA_SUITES), another folder for the logs (TYURMA_LOGS) and
# another installer (TYURMA_INSTALLER), a command that takes "missing
# PACKAGE..." and "install PACKAGE..." as scripts/packages.sh does.
set -euo pipefail
absolute() { [ -z "$1" ] || realpath -m -- "$1"; }
suites_dir=$(absolute "${TYURMA_SUITES:-}")
logs=$(absolute "${TYURMA_LOGS:-}")
cd "$(dirname "$0")/.."
. scripts/packages.sh
suites_dir=${suites_dir:-scripts/suites}
logs=${logs:-build/logs}
if [ -n "${TYURMA_INSTALLER:-}" ]; then
    missing_packages() { $TYURMA_INSTALLER missing "$@"; }
    ensure_packages() { $TYURMA_INSTALLER install "$@"; }
fi

suites=("$@")
if [ ${#suites[@]} -eq 0 ]; then
    for script in "$suites_dir"/*.sh; do
        suites+=("$(basename "$script" .sh)")
    done
fi

declare -A needs
all=()
for suite in "${suites[@]}"; do
    if [ ! -f "$suites_dir/$suite.sh" ]; then
        echo "No such test suite: $suite" >&2
        exit 2
    fi
    needs[$suite]=
    if [ -f "$suites_dir/$suite.packages" ]; then
        needs[$suite]=$(list_packages "$suites_dir/$suite.packages")
        all+=(${needs[$suite]})
    fi
done
mapfile -t all < <(printf '%s\n' "${all[@]}" | awk 'NF && !seen[$0]++')
# One apt-get run for all of them is much faster than one per suite. When it
# fails, each package is tried alone, so that one that cannot be had here
# keeps out only the suites that need it, and those are named.
if ! ensure_packages "${all[@]}"; then
    for pkg in $(missing_packages "${all[@]}"); do
        ensure_packages "$pkg" || true
    done
fi
declare -A blocked
for suite in "${suites[@]}"; do
    blocked[$suite]=$(missing_packages ${needs[$suite]} | xargs)
    if [ -n "${blocked[$suite]}" ]; then
        echo "== $suite: needs ${blocked[$suite]}, which could not be installed" >&2
    fi
done

mkdir -p "$logs"
for suite in "${suites[@]}"; do
    rm -f "$logs/$suite.seconds"
done
declare -A pids
start=$SECONDS
for suite in "${suites[@]}"; do
    if [ -n "${blocked[$suite]}" ]; then
        # Its tools are missing: the suite fails without being started.
        echo "the packages ${blocked[$suite]} could not be installed" >"$logs/$suite.log"
        (exit 1) &
    else
        echo "== $suite: started (log: $logs/$suite.log)"
        # Each suite notes how long it took, for the summary.
        (
            begun=$SECONDS
            status=0
            bash "$suites_dir/$suite.sh" >"$logs/$suite.log" 2>&1 || status=$?
            echo $((SECONDS - begun)) >"$logs/$suite.seconds"
            exit "$status"
        ) &
    fi
    pids[$suite]=$!
done

failures=$(realpath scripts/failures.sh)
failed=()
took() { [ -f "$logs/$1.seconds" ] && echo " in $(cat "$logs/$1.seconds") s"; }
for suite in "${suites[@]}"; do
    if wait "${pids[$suite]}"; then
        echo "== $suite: passed$(took "$suite")"
    else
        failed+=("$suite")
        if [ -n "${blocked[$suite]}" ]; then
            echo "== $suite: FAILED: it needs the packages ${blocked[$suite]}, which could not be installed"
            continue
        fi
        echo "== $suite: FAILED$(took "$suite"); its failing tests (the whole log: $logs/$suite.log):"
        # Whatever became of the log, the summary goes on to the end.
        bash "$failures" "$logs/$suite.log" 2>&1 | sed "s/^/[$suite] /" || true
    fi
done
echo "== all suites took $((SECONDS - start)) s"

if [ ${#failed[@]} -ne 0 ]; then
    echo "== failed suites: ${failed[*]}"
    exit 1
fi
echo "== every suite passed"
