"""The words a typed line is searched for: the directions, the commands and
the help."""

from rows import Row, Table, listed, read_rows
from strict_json import Object
from tables import cxx_text

EXITS = ('north', 'south', 'east', 'west')


def blamed(ends, partner, named_anyway=()):
    """Of the ends whose partner does not lead back, those to name: where the
    partner is itself such an end, or one named anyway (a way to no room), its
    own message tells the fault, and this one follows from it (unless the
    chain comes round to itself)."""
    broken = set(ends) | set(named_anyway)
    verdict = {end: True for end in named_anyway}

    def named(end, path):
        if end not in verdict:
            other = partner(end)
            if other in broken and other not in path:
                verdict[end] = not named(other, path | {end})
            else:
                verdict[end] = True
        return verdict[end]

    return [end for end in ends if named(end, frozenset())]


def read_directions(content):
    faults = content.faults
    rows = read_rows(faults, content.top, 'directions')
    table = Table('directions', rows)
    backs = {}
    made = []
    for row in rows:
        row.check_keys('name', 'back', 'words')
        name = row.get('word', 'name')
        back = row.get('word', 'back')
        words = row.texts('words')
        if name is not None and name not in EXITS:
            row.refuse(f'"{name}" is no exit of a room; the exits are {listed(EXITS)}', 'name')
            table.complete = False
            continue
        if not table.add(row, 'name', name):
            continue
        backs[name] = back
        made.append((name, words))
    if table.complete:
        for exit in EXITS:
            if exit not in table:
                faults.refuse(content.top.key_lines['directions'], f'directions: no row for the exit "{exit}"')
    wrong = []
    for name, back in backs.items():
        if back is None:
            continue
        if back not in backs:
            if table.complete:
                wrong.append(name)
        elif backs[back] is not None and backs[back] != name:
            wrong.append(name)
    for name in blamed(wrong, lambda name: backs[name]):
        table.rows[name].refuse(f'"{name}" leads back "{backs[name]}", which does not lead back "{name}"', 'back')
    content.directions = table
    content.backs = backs
    content.tables['directions.inc'] = ''.join(
        f'    {{{{{", ".join(cxx_text(w) for w in words or [])}}}, &Room::{name}}},\n'
        for name, words in made)


def read_commands(content):
    faults = content.faults
    rows = read_rows(faults, content.top, 'commands')
    table = Table('commands', rows)
    offered = content.code.offered(content.routines['handler'])
    lines = []
    for row in rows:
        row.check_keys('handler', 'stems')
        handler = row.get('word', 'handler')
        stems = row.texts('stems')
        if not table.add(row, 'handler', handler):
            continue
        if handler not in offered:
            content.no_routine(row, 'handler', handler, f'"{handler}"', offered)
        lines.append(f'    {{{{{", ".join(cxx_text(s) for s in stems or [])}}}, {handler}}},\n')
    content.tables['commands.inc'] = ''.join(lines)


def read_help(content):
    help = content.top.get('help')
    words, lines = [], []
    if isinstance(help, Object):
        row = Row(content.faults, 'help', help)
        row.check_keys('words', 'lines')
        words = row.texts('words') or []
        lines = row.texts('lines') or []
    elif 'help' in content.top:
        content.faults.refuse(content.top.key_lines['help'], 'help: must be an object {"words": [...], "lines": [...]}')
    content.tables['help_words.inc'] = f'    {", ".join(cxx_text(w) for w in words)}\n'
    content.tables['help_lines.inc'] = ''.join(f'    {cxx_text(line)},\n' for line in lines)
