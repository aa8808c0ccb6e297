#!/usr/bin/env bash
# What a failed suite's log says about its failures, for the summary of
# scripts/test.sh: the output of each failing test, found by the runners'
# own marks, rather than the log's end, where tests that ran beside the
# failing one put their passing lines.
#
#   scripts/failures.sh LOG
#
# It shows, in the order of the log (a line may start with a suite's
# "[name] " prefix):
#   - CTest's status line of each failing test and the output that
#     --output-on-failure prints under it, and CTest's list of failed tests;
#   - each "not ok" block of a TAP stream (Node's test runner), to its end;
#   - each "FAIL" report of a shell test, with the lines under it;
#   - each "CMake Error", each compiler or linker "error:" and each
#     sanitizer's "==PID==ERROR", with the lines under it.
# A log with none of them (a suite that died before its tests) is shown by
# its last lines.
set -euo pipefail
log=$1
[ -r "$log" ] || { echo "(no log: $log)"; exit 0; }

found=$(awk '
    function bare(line) { sub(/^\[[^]]*\] /, "", line); return line }
    # The indentation of a line, after any prefix.
    function indent(line) { match(bare(line), /^ */); return RLENGTH }
    function ctest_status(line) { return bare(line) ~ /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / }
    function ctest_edge(line) {
        line = bare(line)
        return line ~ /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / || line ~ /^ +Start +[0-9]+: / ||
               line ~ /^[0-9]+% tests passed/ || line ~ /^Total Test time/
    }
    {
        line = $0; b = bare(line)
        if (mode == "ctest" && ctest_edge(line)) mode = ""
        if (mode == "list" && b !~ /^[ \t]+[0-9]+ - /) mode = ""
        if (mode == "tap" && indent(line) <= tap_indent && b !~ /^ *\.\.\.$/ && b !~ /^ *---$/ && b != "") {
            # A line at the level of the "not ok" ends its block (TAP
            # closes a block with "..." two blanks further in).
            mode = ""
        }
        if (mode == "after" && --left < 0) mode = ""
        if (mode == "") {
            if (ctest_status(line) && b !~ / Passed +[0-9.]+ sec$/ && b !~ /Skipped/) {
                mode = "ctest"; print "" ; shown++
            } else if (b ~ /^The following tests FAILED:/ || b ~ /^The following tests did not run:/) {
                mode = "list"; print ""; shown++
            } else if (b ~ /^ *not ok [0-9]+ /) {
                mode = "tap"; tap_indent = indent(line); print ""; shown++
            } else if (b ~ /^FAIL/ || b ~ /^CMake Error/ || b ~ /(^|: )(fatal )?error: / || b ~ /^==[0-9]+==ERROR/) {
                mode = "after"; left = 60; print ""; shown++
            }
        }
        if (mode != "") { print line; if (mode == "tap" && b ~ /^ *\.\.\.$/ && indent(line) == tap_indent + 2) mode = "" }
    }
' "$log")
if [ -n "$found" ]; then
    # The first blank line only separates blocks.
    printf '%s\n' "$found" | sed '1{/^$/d}'
else
    echo "(no failing test is marked in the log; its last lines:)"
    tail -n 60 "$log"
fi
