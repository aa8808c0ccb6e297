"""Reading the rows of the content file: each field checked against what its
table says of it, and every refusal kept with the line of the fault.

A field that is refused reads as None, and a name that is refused leaves its
table incomplete: what depends on it is not checked again, so that one slip
gives one message.
"""

import re

from strict_json import Array, Object

# What a text may hold: code page 866 (ASCII, Cyrillic, the box-drawing
# signs and a few more), no control character but a tab and a line end.
CP866 = set(bytes(range(0x20, 0x7F)).decode('ascii')) | set('\t\n') \
    | set(bytes(range(0x80, 0x100)).decode('cp866'))
WORD = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
MISSING = object()


class Faults:
    """The refusals, in the order they were found: (line, why)."""

    def __init__(self):
        self.found = []

    def refuse(self, line, why):
        self.found.append((line, why))


def text_fault(value, kind):
    """Why a text cannot be one of the game's, or ''."""
    bad = ''.join(c for c in value if c not in CP866)
    if bad:
        return f'holds what code page 866 cannot: {bad}'
    if kind == 'line' and '\n' in value:
        return 'holds a line end'
    return ''


def listed(names):
    return ', '.join(str(name) for name in names)


class Row:
    """One object of a section (a row, the player, the help, a marker)."""

    def __init__(self, faults, section, data, index=0):
        self.faults = faults
        self.section = section
        self.data = data
        self.index = index  # among the section's rows, comments left out

    def line(self, key=None):
        if key is not None and key in self.data:
            return self.data.key_lines[key]
        return self.data.line

    def refuse(self, why, key=None):
        self.faults.refuse(self.line(key), f'{self.section}: {why}')

    def has(self, field):
        return field in self.data

    def check_keys(self, *known):
        for key in self.data:
            if key != '//' and key not in known:
                self.refuse(f'unknown field "{key}"; a row holds {listed(known)}', key)

    def get(self, kind, field, default=MISSING):
        """The field's value, a text, line, word, number or flag; None where it
        is refused."""
        if field not in self.data:
            if default is MISSING:
                self.refuse(f'the row has no "{field}"')
                return None
            return default
        value = self.data[field]
        if kind == 'number':
            why = '' if type(value) is int else 'must be a whole number'
        elif kind == 'flag':
            why = '' if type(value) is bool else 'must be true or false'
        elif not isinstance(value, str):
            why = 'must be a text'
        elif kind == 'word':
            why = '' if WORD.fullmatch(value) else 'must be a name of letters, digits and _ that C++ can use'
        else:
            why = text_fault(value, kind)
        if why:
            self.refuse(f'"{field}" {why}', field)
            return None
        return value

    def texts(self, field):
        """A list of words or lines, none empty; None where it is refused."""
        if field not in self.data:
            self.refuse(f'the row has no "{field}"')
            return None
        value = self.data[field]
        if not isinstance(value, Array):
            self.refuse(f'"{field}" must be a list of texts', field)
            return None
        if not value:
            self.refuse(f'"{field}" is empty', field)
            return None
        good = True
        for item, line in zip(value, value.item_lines):
            if not isinstance(item, str):
                why = 'must hold texts only'
            elif item == '':
                why = 'holds an empty word, which every line would hold'
            else:
                why = text_fault(item, 'line')
            if why:
                self.faults.refuse(line, f'{self.section}: "{field}" {why}')
                good = False
        return list(value) if good else None


def is_comment(data):
    return isinstance(data, Object) and list(data) == ['//']


class Rows(list):
    """The rows of a section; `whole` unless the section is missing, no list,
    or holds something that is no row, when a name that is not among the
    rows may be that of one refused."""

    whole = True


def read_rows(faults, top, section):
    """The rows of a section that are no comment, as Rows."""
    rows = Rows()
    if section not in top:
        rows.whole = False
        return rows
    listing = top[section]
    if not isinstance(listing, Array):
        faults.refuse(top.key_lines[section], f'"{section}" must be a list of rows')
        rows.whole = False
        return rows
    for i, (data, line) in enumerate(zip(listing, listing.item_lines)):
        if not isinstance(data, Object):
            faults.refuse(line, f'{section}: row {i} of the list is no object {{...}}')
            rows.whole = False
        elif not is_comment(data):
            rows.append(Row(faults, section, data, len(rows)))
    return rows


class Table:
    """The names of a section's rows. A row whose name was refused leaves the
    table incomplete: a name that is not in it may be that row's, so it is
    not refused again where it is used."""

    def __init__(self, section, rows):
        self.section = section
        self.rows = {}
        self.complete = rows.whole

    def add(self, row, field, name):
        """Whether the row is the first of its name (a second is refused)."""
        if name is None:
            self.complete = False
            return False
        if name in self.rows:
            row.refuse(f'a second row named "{name}" (the first is row {self.rows[name].index + 1})', field)
            self.complete = False
            return False
        self.rows[name] = row
        return True

    def knows(self, name, refuse):
        """Whether the name is a row's; refuse(why) is told where it is not,
        unless the table is incomplete. A name already refused is not."""
        if name is None:
            return False
        if name in self.rows:
            return True
        if self.complete:
            refuse()
        return False

    def __contains__(self, name):
        return name in self.rows

    def __iter__(self):
        return iter(self.rows)
