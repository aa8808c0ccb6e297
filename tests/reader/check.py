#!/usr/bin/env python3
"""Checks what Orca said while a scripted game was played against the game's
own text.

    check.py NAME LOG PLAY [--plain]

PLAY is the driver's record (JSON): "start", the log's size when the game
was started; "actions", each with "at" (the log's size just before it) and
"line" (a line sent) or "key" (a key wait answered); "end"; "first", the
game's text before the first action; "text", all the game's text that a
reader is to hear, in order; "waysOut", lines that must be among them (the
page's ways-out lines with its switch off). --plain adds the check that
each fight letter or weapon number typed is the one the player heard.

How speech is matched. Orca logs each utterance as the text it hands to
speech ("SPEECH OUTPUT: '...'"); it joins and splits lines as it likes and
speaks or drops punctuation by its settings. So both sides are brought to
words: lower case, "ё" as "е", every character that is not a letter or a
digit a word break. The game's words and the spoken words are aligned
(difflib's longest matching stretches: in order, each spoken word taken
once); a game line is heard when all its words were taken, in a row.
Words of utterances that no game line took are the rest: Orca's own words
(roles, names of windows and landmarks) and whatever the game did not
write.

In a terminal Orca 48 speaks output that runs over several lines from the
start of the line where it began: the line the cursor stood on (the
prompt and the command typed, a key notice) comes again before the new
text, in every terminal program. Those words are the reader's own
context, taken from its log ("First line of insertion"), and left out;
what the output itself holds is checked.

The rest must hold no game line again (a text heard twice), no line the
player sent, no fight letter or weapon number, and no typed letter: the
rest within one action's stretch of the log is checked against what that
action typed.
"""
import ast
import difflib
import json
import re
import sys

STAMP = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")
SPEECH = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*)' ?(\{.*\}|\[.*\])\s*$", re.S)
CONTINUED = " " * 18


INSERTION = re.compile(r"object:text-changed:insert for \[terminal\b.*?\((\d+), \d+, ")
FIRST_LINE = re.compile(r"TERMINAL: First line of insertion: (\(.*\))\s*$", re.S)


def context_words(entry, state):
    """Follows the terminal script's log entries of one insertion; returns
    the words of the line's head that Orca puts before the inserted text
    once it has said it will ("Adjusted insertion"), else None."""
    m = INSERTION.search(entry)
    if m and "Dequeued" in entry:
        state.clear()
        state["at"] = int(m.group(1))
        return None
    m = FIRST_LINE.search(entry)
    if m and "at" in state:
        try:
            line, begin, _ = ast.literal_eval(m.group(1))
        except (ValueError, SyntaxError):
            return None
        state["head"] = line[:max(0, state["at"] - begin)]
        return None
    if "TERMINAL: Adjusted insertion:" in entry and "head" in state:
        return words(state.pop("head"))
    return None


def utterances(log, start, end):
    """(offset, text, skip) of every utterance logged from byte start to
    end; skip, how many of its first words are the terminal line's head
    that the reader said again as context."""
    with open(log, "rb") as f:
        data = f.read()[start:end]
    found = []
    entry, at, pos = None, 0, start
    for raw in data.split(b"\n"):
        line = raw.decode("utf-8", errors="replace")
        if STAMP.match(line):
            if entry is not None:
                found.append((at, entry))
            entry, at = line, pos
        elif entry is not None and line.startswith(CONTINUED):
            entry += "\n" + line[len(CONTINUED):]
        elif entry is not None:
            found.append((at, entry))
            entry = None
        pos += len(raw) + 1
    if entry is not None:
        found.append((at, entry))
    spoken = []
    state, head = {}, None
    for at, entry in found:
        m = SPEECH.match(entry)
        if m:
            text, skip = m.group(1), 0
            if head and words(text)[:len(head)] == head:
                skip = len(head)
            head = None
            spoken.append((at, text, skip))
            continue
        said = context_words(entry, state)
        if said is not None:
            head = said
    return spoken


def words(text):
    text = text.lower().replace("ё", "е")
    return re.sub(r"[^\w]|_", " ", text).split()


def find(haystack, needle, begin):
    n = len(needle)
    for i in range(begin, len(haystack) - n + 1):
        if haystack[i:i + n] == needle:
            return i
    return -1


class Speech:
    """The words of every utterance, each with the log offset of its own."""

    def __init__(self, spoken):
        self.words, self.offsets, self.sources = [], [], []
        for index, (at, text, skip) in enumerate(spoken):
            for w in words(text)[skip:]:
                self.words.append(w)
                self.offsets.append(at)
                self.sources.append(index)
        self.spoken = spoken
        self.taken = [False] * len(self.words)

    def quote(self, i, j):
        """The utterances that words i..j-1 came from, as logged."""
        chosen = sorted(set(self.sources[i:j]))
        return " | ".join(repr(self.spoken[k][1]) for k in chosen)

    def runs_left(self):
        """Stretches of words no game line took: (first, past the last)."""
        runs, i = [], 0
        while i < len(self.words):
            if self.taken[i]:
                i += 1
                continue
            j = i
            while j < len(self.words) and not self.taken[j]:
                j += 1
            runs.append((i, j))
            i = j
        return runs


def shorten(text, most=400):
    return text if len(text) <= most else text[:most] + "..."


def game_lines(text):
    return [(line, words(line)) for line in text.split("\n") if words(line)]


def main():
    name, log, play_file = sys.argv[1:4]
    plain = "--plain" in sys.argv[4:]
    with open(play_file, encoding="utf-8") as f:
        play = json.load(f)
    speech = Speech(utterances(log, play["start"], play["end"]))
    actions = play["actions"]
    faults = []

    def fault(kind, message):
        faults.append((kind, message))

    lines = game_lines(play["text"])
    if not lines:
        fault("no text", "the game wrote no text: nothing to hear")
    # Each game line, in order, once: the longest common run of the game's
    # words and the spoken words, taken as difflib finds it (the longest
    # matching stretch first, then the same on either side), so that a text
    # not heard costs only its own lines and a text heard twice keeps one
    # hearing in order.
    expected, owner = [], []
    for index, (line, ws) in enumerate(lines):
        expected.extend(ws)
        owner.extend([index] * len(ws))
    where = [None] * len(expected)
    matcher = difflib.SequenceMatcher(None, expected, speech.words, autojunk=False)
    for a, b, size in matcher.get_matching_blocks():
        for k in range(size):
            where[a + k] = b + k
    places = []
    begin = 0
    for index, (line, ws) in enumerate(lines):
        spots = where[begin:begin + len(ws)]
        begin += len(ws)
        if None in spots or spots != list(range(spots[0], spots[0] + len(ws))):
            after = next((w for w in reversed(where[:begin - len(ws)]) if w is not None), -1) + 1
            heard = speech.quote(after, min(after + 40, len(speech.words))) if after < len(speech.words) else "nothing more"
            fault("a game text not spoken", f"the game's text {line!r} was not spoken (in order, after what came "
                  f"before it); the reader went on with: {heard}")
            places.append(None)
            continue
        for k in spots:
            speech.taken[k] = True
        places.append(spots[0])

    # The first scene, before any key was pressed: each of its lines, in
    # order, among what was said before the first action.
    if actions:
        before = [w for w, at in zip(speech.words, speech.offsets) if at < actions[0]["at"]]
        cursor = 0
        for line, ws in game_lines(play["first"]):
            i = find(before, ws, cursor)
            if i < 0:
                fault("the first scene not spoken", f"the first scene was not spoken before the first key press: "
                      f"{line!r} was not heard once the game had started")
                break
            cursor = i + len(ws)

    def action_at(offset):
        """The action whose stretch of the log holds the offset, or None before the first."""
        found = None
        for index, action in enumerate(actions):
            if action["at"] <= offset:
                found = index
        return found

    texts = {}
    for line, ws in lines:
        texts.setdefault(tuple(ws), line)
    for first, past in speech.runs_left():
        rest = speech.words[first:past]
        # A game text heard again.
        for ws, line in texts.items():
            at = find(rest, list(ws), 0)
            if at >= 0:
                fault("a game text spoken more than once", f"the game's text {line!r} was spoken more than once; again in: "
                      f"{speech.quote(first + at, first + at + len(ws))}")
        # What the player typed, by what was typed in the action of its stretch.
        for k in range(first, past):
            index = action_at(speech.offsets[k])
            if index is None or "line" not in actions[index]:
                continue
            sent = actions[index]["line"]
            sent_words = words(sent)
            if sent_words and rest[k - first:k - first + len(sent_words)] == sent_words:
                what = "the fight letter or weapon number" if len(sent.strip()) == 1 else "the sent line"
                fault(f"{what} spoken back", f"{what} {sent!r} was spoken back: {speech.quote(k, k + len(sent_words))}")
            elif len(speech.words[k]) == 1 and speech.words[k] in words(" ".join(sent)):
                fault("a typed letter announced", f"a typed letter {speech.words[k]!r} of {sent!r} was announced: {speech.quote(k, k + 1)}")

    # What the menu offered is what the player types.
    if plain:
        for index, action in enumerate(actions):
            sent = action.get("line", "")
            if len(sent) != 1 or sent.isspace():
                continue
            begin = actions[index - 1]["at"] if index > 0 else play["start"]
            heard = [text for at, text, _ in speech.spoken if begin <= at < action["at"]]
            # The option starts a line, or a word where the page joins lines.
            if not any(re.search(r"(^|\s)" + re.escape(sent) + r"\) ", text) for text in heard):
                fault("a letter to type not heard as an option", f"before {sent!r} was typed no option {sent + ')'!r} was heard: a listener cannot know "
                      f"to type it; heard: {' | '.join(map(repr, heard))}")

    # With the switch off, the ways-out line is for a reader's ears too.
    for way in play.get("waysOut", []):
        if not any(way.endswith(line) for line, _ in lines):
            fault("the ways-out line not given to a reader", f"the ways-out line {way!r} is not given to a reader as text")

    # Each kind of fault, how often, and its first few.
    if faults:
        kinds = {}
        for kind, message in faults:
            kinds.setdefault(kind, []).append(message)
        print(f"FAIL: {name}: what the reader said: " + "; ".join(f"{kind} ({len(m)})" for kind, m in kinds.items()))
        for kind, messages in kinds.items():
            print(f"  {kind}, {len(messages)} times; the first:")
            for message in messages[:3]:
                print(f"    - {shorten(message)}")
        return 1
    heard_lines = len(lines)
    print(f"{name}: passed: {heard_lines} lines of the game heard once each, in order, "
          f"over {len(actions)} actions; nothing typed was spoken")
    return 0


if __name__ == "__main__":
    sys.exit(main())
