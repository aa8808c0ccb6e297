#!/usr/bin/env python3
"""Turns the game's content (content/prison.json, documented in its own
header) into the C++ tables the game is built from, and refuses content that
breaks the floor, naming the file and the line of each fault, one message a
fault. Every check of the content is made here, once; the C++ code takes
what it is given.

    python3 generate_content.py CONTENT OUT [--source SRC] [--stamp FILE] [--depfile FILE]

It writes OUT/*.inc, each the rows of one table, which the source that
defines the table includes inside its definition; a table whose text is
already there is not written again, so that its mtime stays. The routines
the content names are checked against those the C++ sources under SRC
(src/ beside this folder, unless told) declare. A build also asks for a
stamp, written at every run, and a depfile naming every file read.
Python 3.10 or later, the standard library alone.
"""

import argparse
import difflib
import os
import sys

sys.dont_write_bytecode = True  # nothing of the generator's left in the source tree

import arms  # noqa: E402
import floor  # noqa: E402
import items  # noqa: E402
import strict_json  # noqa: E402
import words  # noqa: E402
from routines import ROUTINES, Code, CodeFault  # noqa: E402
from rows import Faults, listed  # noqa: E402
from tables import write_tables  # noqa: E402

SECTIONS = ('plan', 'directions', 'commands', 'help', 'rooms', 'weaponKinds', 'weapons', 'player', 'cast',
            'items', 'floorItems')
HERE = os.path.dirname(os.path.abspath(__file__))


class Content:
    """What is read of the content file so far, for the parts that follow."""

    def __init__(self, top, code):
        self.top = top
        self.code = code
        self.routines = ROUTINES
        self.faults = Faults()
        self.tables = {}
        self.handles = {}

    def no_routine(self, row, field, name, quoted, offered):
        """Refuses a name of a C++ routine that the code does not offer."""
        routine = self.routines[field]
        why = (f'{quoted} is no {routine.what} (a function of the type {routine.alias} that '
               f'src/{routine.user} sees); ')
        near = difflib.get_close_matches(name, offered, 1)
        why += f'did you mean "{near[0]}"?' if near else f'the {routine.what}s are {listed(offered)}'
        row.refuse(why, field)


def check(top, code):
    """The tables made of the content, and the faults found in it."""
    content = Content(top, code)
    faults = content.faults
    for section in SECTIONS:
        if section not in top:
            faults.refuse(top.line, f'the file has no "{section}"')
    for key in top:
        if key != '//' and key not in SECTIONS:
            faults.refuse(top.key_lines[key], f'unknown part "{key}"; the parts are {listed(SECTIONS)}')
    floor.read_plan(content)
    words.read_directions(content)
    words.read_commands(content)
    words.read_help(content)
    floor.read_rooms(content)
    arms.read_weapon_kinds(content)
    arms.read_weapons(content)
    arms.read_player(content)
    arms.read_cast(content)
    items.read_items(content)
    items.read_floor_items(content)
    floor.check_reached(content)
    content.tables['world_handles.inc'] = content.cast_handles + content.room_handles + content.item_handles
    return content.tables, faults.found


def read(path):
    """The content file's top object, or the one fault that keeps it from
    being read: (top, None) or (None, (line, why))."""
    with open(path, 'rb') as file:
        data = file.read()
    try:
        text = data.decode('utf-8')
    except UnicodeDecodeError as error:
        return None, (data[:error.start].count(b'\n') + 1, 'not UTF-8')
    try:
        top = strict_json.parse(text)
    except strict_json.JsonFault as fault:
        return None, (fault.line, fault.why)
    if not isinstance(top, strict_json.Object):
        return None, (1, 'the file must hold one object {...}')
    return top, None


def write_depfile(path, target, sources):
    def escaped(name):
        return name.replace('\\', '/').replace(' ', '\\ ')
    with open(path, 'w', encoding='utf-8') as file:
        file.write(f'{escaped(target)}:' + ''.join(f' \\\n  {escaped(s)}' for s in sources) + '\n')


def main(argv):
    parser = argparse.ArgumentParser(description='Makes the game\'s C++ tables of its content file.')
    parser.add_argument('content')
    parser.add_argument('out')
    parser.add_argument('--source', default=os.path.join(os.path.dirname(HERE), 'src'))
    parser.add_argument('--stamp')
    parser.add_argument('--depfile')
    args = parser.parse_args(argv)
    if not os.path.isfile(args.content):
        print(f'no content file: {args.content}', file=sys.stderr)
        return 2
    top, fault = read(args.content)
    faults = [fault] if fault else []
    code = Code(args.source)
    if top is not None:
        try:
            tables, faults = check(top, code)
        except CodeFault as error:
            print(error, file=sys.stderr)
            return 2
    if faults:
        # Each fault as it is, one a line, as a compiler names its errors.
        for line, why in faults:
            print(f'{args.content}:{line}: {why}', file=sys.stderr)
        return 1
    write_tables(args.out, tables)
    if args.stamp:
        with open(args.stamp, 'w', encoding='utf-8') as file:
            file.write('the tables are those of the content file\n')
    if args.depfile:
        write_depfile(args.depfile, args.stamp or args.out, [os.path.abspath(args.content)] + code.read)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
