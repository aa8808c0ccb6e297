"""JSON read strictly and with the line of everything in it.

The standard library's parser keeps no positions, so this one walks the text
itself, token by token, and hands each string to the standard library's own
string scanner and each number to its own number pattern. Objects are made by
an object pairs hook, as json.loads makes them with one, and that hook refuses
a key written twice, which json.loads would let the last one win. A comma
before a closing bracket, a bare word and anything after the one value are
refused too, each at the line where it stands.

What comes back is plain JSON values: str, int, float, bool, None, and the
two containers below, which also know their lines.
"""

import bisect
import json.decoder
import json.scanner


class JsonFault(Exception):
    """Where the text stops being JSON: the line and what is wrong there."""

    def __init__(self, line, why):
        super().__init__(f'{line}: {why}')
        self.line = line
        self.why = why


class Object(dict):
    """A JSON object; `line` is that of its '{', `key_lines` that of each key."""

    line = 0
    key_lines = {}


class Array(list):
    """A JSON list; `line` is that of its '[', `item_lines` that of each item."""

    line = 0
    item_lines = []


class Key(str):
    """A key of an object, as the pairs hook gets it: with its line."""

    line = 0


def object_from_pairs(pairs):
    """The pairs hook: an Object of the pairs, refusing a key written twice."""
    made = Object()
    made.key_lines = {}
    for key, value in pairs:
        if key in made:
            raise JsonFault(key.line, f'the key "{key}" is written a second time in this object '
                                      f'(first at line {made.key_lines[key]}); JSON keeps only one')
        made[key] = value
        made.key_lines[key] = key.line
    return made


WHITESPACE = ' \t\n\r'
# What the standard library's string scanner finds wrong, by its first word.
STRING_FAULTS = {
    'Invalid': 'an escape that JSON has not (it has \\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)',
    'Unterminated': 'a text without its closing quote',
}
CONTROL_FAULT = 'a raw control character in a text; write a tab as \\t and a line end as \\n'
WORDS = {'true': True, 'false': False, 'null': None}


class Reader:
    def __init__(self, text):
        self.text = text
        self.at = 0
        # Line starts, for the line of an offset.
        self.line_ends = [i for i, c in enumerate(text) if c == '\n']

    def line(self, offset=None):
        offset = self.at if offset is None else offset
        return bisect.bisect_left(self.line_ends, offset) + 1

    def fault(self, why, offset=None):
        return JsonFault(self.line(offset), why)

    def skip_blanks(self):
        text = self.text
        while self.at < len(text) and text[self.at] in WHITESPACE:
            self.at += 1

    def peek(self):
        self.skip_blanks()
        return self.text[self.at] if self.at < len(self.text) else ''

    def shown(self):
        """The character at the reading point, for a message."""
        c = self.peek()
        return 'the end of the file' if c == '' else f"'{c}'"

    def value(self):
        c = self.peek()
        start = self.at
        if c == '{':
            return self.object()
        if c == '[':
            return self.array()
        if c == '"':
            return self.string()
        for word, meaning in WORDS.items():
            if self.text.startswith(word, start):
                self.at += len(word)
                return meaning
        number = json.scanner.NUMBER_RE.match(self.text, start)
        if number and number.end() > start:
            integer, fraction, exponent = number.groups()
            self.at = number.end()
            if fraction or exponent:
                return float(integer + (fraction or '') + (exponent or ''))
            return int(integer)
        raise self.fault(f'not JSON: {self.shown()} where a value belongs')

    def string(self):
        start = self.at
        try:
            text, self.at = json.decoder.scanstring(self.text, start + 1, True)
        except json.JSONDecodeError as error:
            why = CONTROL_FAULT if 'control character' in error.msg else \
                STRING_FAULTS.get(error.msg.split()[0], error.msg)
            raise self.fault(f'not JSON: {why}', error.pos) from None
        return text

    def array(self):
        made = Array()
        made.line = self.line()
        made.item_lines = []
        self.at += 1
        if self.peek() == ']':
            self.at += 1
            return made
        while True:
            self.skip_blanks()
            made.item_lines.append(self.line())
            made.append(self.value())
            c = self.peek()
            if c == ']':
                self.at += 1
                return made
            if c != ',':
                raise self.fault(f"not JSON: {self.shown()} where a ',' or the ']' of the list "
                                 f'from line {made.line} belongs')
            comma = self.at
            self.at += 1
            if self.peek() == ']':
                raise self.fault("not JSON: a comma after the last item of a list", comma)

    def object(self):
        line = self.line()
        pairs = []
        self.at += 1
        if self.peek() == '}':
            self.at += 1
            made = object_from_pairs(pairs)
            made.line = line
            return made
        while True:
            if self.peek() != '"':
                raise self.fault(f'not JSON: {self.shown()} where a key in double quotes belongs')
            key_line = self.line()
            key = Key(self.string())
            key.line = key_line
            if self.peek() != ':':
                raise self.fault(f"not JSON: {self.shown()} where the ':' after \"{key}\" belongs")
            self.at += 1
            pairs.append((key, self.value()))
            c = self.peek()
            if c == '}':
                self.at += 1
                break
            if c != ',':
                raise self.fault(f"not JSON: {self.shown()} where a ',' or the '}}' of the object "
                                 f'from line {line} belongs')
            comma = self.at
            self.at += 1
            if self.peek() == '}':
                raise self.fault("not JSON: a comma after the last key of an object", comma)
        made = object_from_pairs(pairs)
        made.line = line
        return made


def parse(text):
    """The one JSON value of the text, or JsonFault."""
    reader = Reader(text)
    if text.startswith('\ufeff'):
        reader.at = 1
    made = reader.value()
    if reader.peek() != '':
        raise reader.fault(f'not JSON: {reader.shown()} after the end of the one value')
    return made
