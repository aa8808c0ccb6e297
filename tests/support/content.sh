# The game's content texts for the shell suites that play the game
# (tests/terminal/, tests/windows/), read from the content file through
# the reader the scripted games' list uses (tests/e2e/content_text.cmake),
# so that a suite waits for what the game shows now, not for a copy of its
# own that a changed name or description would leave behind. Texts of a
# rule (the prompt, the key wait's notice, the fight's menu) stay in the
# suites beside the waits that use them.
#
#   . tests/support/content.sh
#   content_text PLACE     the text at PLACE (player.name, rooms.ID.FIELD,
#                          cast.ID.FIELD, items.ID.FIELD, weapons.ID.FIELD),
#                          without a line end of its own
#   content_line PLACE N   its line N (from 1), for a text of several lines

content_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
content_text() {
    local text
    text=$("${CMAKE:-cmake}" -DPATH="$1" -P "$content_dir/e2e/content_text.cmake") &&
        [ -n "$text" ] || { echo "no text at $1 in the content file" >&2; return 1; }
    printf '%s' "$text"
}
content_line() { content_text "$1" | sed -n "${2}p"; }
# plan_piece N: the longest stretch of the plan's line N (from 1) without a
# tab, its blanks at both ends cut: what a screen shows of that line as it
# is, wherever its tab stops fall.
plan_piece() {
    content_text "plan.$1" | tr '\t' '\n' | awk '{ sub(/^ +/, ""); sub(/ +$/, ""); if (length($0) > length(best)) best = $0 } END { print best }'
}
