#!/usr/bin/env bash
# The test command itself (scripts/test.sh), on stub suites in a temporary
# folder and with a stub installer: a suite that fails, one whose package
# cannot be had and one that passes. The run must fail, and its summary must
# name exactly the two that failed; the one without its package must not be
# started; apt-get is never called.
#
#   test_command.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/out" ] && sed 's/^/  | /' "$work/out" >&2; exit 1; }

mkdir -p "$work/suites" "$work/bin" "$work/ran"
# Each stub notes that it ran.
stub() {
    printf '#!/usr/bin/env bash\ntouch "%s/ran/%s"\necho "stub %s says hello"\nexit %s\n' \
        "$work" "$1" "$1" "$2" >"$work/suites/$1.sh"
}
stub passing 0
stub failing 1
stub unequipped 0
echo 'stub-installed' >"$work/suites/passing.packages"
printf 'stub-installable  # comes with the first install\n' >"$work/suites/failing.packages"
printf 'stub-installed\nstub-unobtainable\n' >"$work/suites/unequipped.packages"

# The installer knows what is installed and what can be had.
echo stub-installed >"$work/installed"
cat >"$work/installer" <<STUB
#!/usr/bin/env bash
action=\$1; shift
case \$action in
missing) for p in "\$@"; do grep -qx "\$p" "$work/installed" || echo "\$p"; done ;;
install)
    # As apt-get: all of them, or none when one cannot be had.
    for p in "\$@"; do [ "\$p" != stub-unobtainable ] || exit 100; done
    printf '%s\\n' "\$@" >>"$work/installed" ;;
esac
STUB
chmod +x "$work/installer"
# apt-get and sudo must not be reached.
for tool in apt-get sudo; do
    printf '#!/bin/sh\necho "%s called" >>"%s/forbidden"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done

# run [SUITE...]: the test command on the stubs; its output in $work/out,
# its exit status in $status.
run() {
    rm -f "$work"/ran/*
    PATH="$work/bin:$PATH" TYURMA_SUITES="$work/suites" TYURMA_LOGS="$work/logs" \
        TYURMA_INSTALLER="$work/installer" bash "$source_dir/scripts/test.sh" "$@" >"$work/out" 2>&1
    status=$?
}
says() { grep -qxF -- "$1" "$work/out"; }
# says_timed LINE: the line, with the suite's time where it says TIME (the
# lines looked for hold no other character special to grep -E).
says_timed() { grep -qxE -- "${1/TIME/[0-9]+}" "$work/out"; }

run
[ "$status" -eq 1 ] || fail "every suite: exit status $status, expected 1"
says '== failed suites: failing unequipped' || fail "the summary does not name exactly the failing and the unequipped suite"
says_timed '== passing: passed in TIME s' || fail "the passing suite is not reported passed"
says_timed '== failing: FAILED in TIME s; the end of its log:' || fail "the failing suite is not reported failed"
says '[failing] stub failing says hello' || fail "the failing suite's log is not shown"
says '== unequipped: FAILED: it needs the packages stub-unobtainable, which could not be installed' \
    || fail "the suite without its package is not reported for it"
! grep -q 'every suite passed' "$work/out" || fail "a failed run says every suite passed"
[ -f "$work/ran/passing" ] && [ -f "$work/ran/failing" ] || fail "a suite with its packages was not started"
[ ! -f "$work/ran/unequipped" ] || fail "a suite without its package was started"
grep -qx stub-installable "$work/installed" || fail "a missing package that can be had was not installed"
[ -f "$work/logs/passing.log" ] || fail "no log in the folder given"

run passing
[ "$status" -eq 0 ] || fail "the passing suite alone: exit status $status"
says '== every suite passed' || fail "the passing suite alone: no word that every suite passed"

run failing passing
[ "$status" -eq 1 ] || fail "a failing and a passing suite: exit status $status"
says '== failed suites: failing' || fail "the summary does not name exactly the failing suite"

run passing nonesuch
[ "$status" -eq 2 ] || fail "an unknown suite: exit status $status, expected 2"
[ ! -f "$work/ran/passing" ] || fail "suites were started beside an unknown one"

[ ! -f "$work/forbidden" ] || fail "$(cat "$work/forbidden")"
echo passed
