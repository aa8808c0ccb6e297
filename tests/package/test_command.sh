#!/usr/bin/env bash
# The test command itself (scripts/test.sh), on stub suites in a temporary
# folder and with a stub installer: a suite that fails, one whose package
# cannot be had and one that passes. The run must fail, and its summary must
# name exactly the two that failed; the one without its package must not be
# started; apt-get is never called. A suite's verdict is its exit status,
# whatever it prints; a failed suite's summary shows its failing tests'
# own output (CTest's, a TAP stream's), not the passing lines around them.
# CI (.ci/run) runs this before the test command, outside it.
#
#   test_command.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/out" ] && sed 's/^/  | /' "$work/out" >&2; exit 1; }

mkdir -p "$work/suites" "$work/logged" "$work/bin" "$work/ran"
# Each stub notes that it ran; stub NAME STATUS [FOLDER [OUTPUT]] prints
# OUTPUT (a file) after its hello.
stub() {
    local folder=${3:-$work/suites}
    printf '#!/usr/bin/env bash\ntouch "%s/ran/%s"\necho "stub %s says hello"\n' "$work" "$1" "$1" >"$folder/$1.sh"
    [ -z "${4:-}" ] || printf 'cat "%s"\n' "$4" >>"$folder/$1.sh"
    printf 'exit %s\n' "$2" >>"$folder/$1.sh"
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
suites=$work/suites
run() {
    rm -f "$work"/ran/*
    PATH="$work/bin:$PATH" TYURMA_SUITES="$suites" TYURMA_LOGS="$work/logs" \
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
grep -qxE -- '== failing: FAILED in [0-9]+ s; its failing tests \(the whole log: .*/failing\.log\):' "$work/out" \
    || fail "the failing suite is not reported failed"
# A log with no test's failure marked in it is shown by its end.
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

# The verdicts are the suites' exit statuses: one that says it passed but
# ends with 1 failed, one that prints failures but ends with 0 passed.
cat >"$work/lies" <<'LOG'
== lying: passed
100% tests passed, 0 tests failed out of 3
== every suite passed
LOG
cat >"$work/fears" <<'LOG'
== modest: FAILED
The following tests FAILED:
LOG
stub lying 1 "$work/logged" "$work/lies"
stub modest 0 "$work/logged" "$work/fears"
# A failing CTest test amid passing ones run beside it, and a failing test
# of Node's runner (TAP): the summary shows the failures' own output, not
# the passing lines.
cat >"$work/ctest" <<'LOG'
      Start 1: quiet_one
      Start 2: the_broken_one
1/3 Test #1: quiet_one ........................   Passed    0.10 sec
      Start 3: quiet_two
2/3 Test #2: the_broken_one ...................***Failed    0.20 sec
standard output differs from what is expected:
-Коридор.
+Корридор.
3/3 Test #3: quiet_two ........................   Passed    0.10 sec

67% tests passed, 1 tests failed out of 3

The following tests FAILED:
	  2 - the_broken_one (Failed)
Errors while running CTest
LOG
for i in $(seq 1 200); do echo "a passing line $i"; done >>"$work/ctest"
cat >"$work/tap" <<'LOG'
TAP version 13
# Subtest: fine
ok 1 - fine
  ---
  duration_ms: 1
  ...
# Subtest: broken page
not ok 2 - broken page
  ---
  error: |-
    Expected values to be strictly equal:
    - 'Камера.'
  ...
# Subtest: also fine
ok 3 - also fine
  ---
  duration_ms: 1
  ...
1..3
LOG
for i in $(seq 1 200); do echo "# a passing line $i"; done >>"$work/tap"
# A shell test's FAIL report and a compiler's error, each with what it says
# under it, amid passing lines.
cat >"$work/shell" <<'LOG'
a passing scenario
FAIL [plain]: the game did not end
  the screen at the end:
  Куда идти: север.
a passing scenario again
LOG
cat >"$work/compiler" <<'LOG'
[ 10%] Building CXX object CMakeFiles/tyurma.dir/src/app/game.cpp.o
src/app/game.cpp:12:5: error: 'showScen' was not declared in this scope
   12 |     showScen(world);
      |     ^~~~~~~~
LOG
stub shelled 1 "$work/logged" "$work/shell"
stub compiled 1 "$work/logged" "$work/compiler"
stub ctested 1 "$work/logged" "$work/ctest"
stub tapped 1 "$work/logged" "$work/tap"
suites=$work/logged
run
[ "$status" -eq 1 ] || fail "suites that lie and fail: exit status $status, expected 1"
says '== failed suites: compiled ctested lying shelled tapped' || fail "the summary does not name exactly the suites that exited with a failure"
grep -qxE -- '== lying: FAILED in [0-9]+ s; .*' "$work/out" || fail "a suite that printed 'passed' but exited 1 is not reported failed"
says_timed '== modest: passed in TIME s' || fail "a suite that printed 'FAILED' but exited 0 is not reported passed"
for line in '[ctested] 2/3 Test #2: the_broken_one ...................***Failed    0.20 sec' \
    '[ctested] +Корридор.' '[ctested] 	  2 - the_broken_one (Failed)' \
    '[tapped] not ok 2 - broken page' "[tapped]     - 'Камера.'" \
    '[shelled] FAIL [plain]: the game did not end' '[shelled]   Куда идти: север.' \
    "[compiled] src/app/game.cpp:12:5: error: 'showScen' was not declared in this scope" \
    '[compiled]       |     ^~~~~~~~'; do
    says "$line" || fail "the summary does not show the failing test's own output: $line"
done
for line in '[ctested] 1/3 Test #1: quiet_one ........................   Passed    0.10 sec' \
    '[ctested] a passing line 200' '[tapped] ok 3 - also fine' '[tapped] # a passing line 200'; do
    ! says "$line" || fail "the summary shows a passing line: $line"
done

[ ! -f "$work/forbidden" ] || fail "$(cat "$work/forbidden")"
echo passed
