"""The floor: the plan, the rooms with their markers on it, the passages
between them, and that every room can be reached."""

import re

from rows import Row, Table, listed, read_rows
from strict_json import Array, Object
from tables import cxx_flag, cxx_text
from words import EXITS, blamed

MARKER = 'ТЫ ЗДЕСЬ'
CELL = '\x01'  # one column of the marker, while a line is measured
# The names the World already gives its own members.
RESERVED = {'fists', 'player', 'random', 'rooms', 'creatures', 'weapons', 'items', 'adopt', 'World'}


def draw_tabs(text):
    """The text with its tabs drawn out to the next multiple of eight columns."""
    drawn = ''
    for c in text:
        drawn += ' ' * (8 - len(drawn) % 8) if c == '\t' else c
    return drawn


def read_plan(content):
    top = content.top
    content.plan = None  # no plan to measure a marker against
    if 'plan' not in top:
        return
    plan = top['plan']
    if not isinstance(plan, Array):
        content.faults.refuse(top.key_lines['plan'], 'plan: must be a list of texts')
        return
    content.plan = []
    for number, (text, line) in enumerate(zip(plan, plan.item_lines), 1):
        if not isinstance(text, str):
            content.faults.refuse(line, f'plan: line {number} must be a text')
            text = None
        elif not re.fullmatch(r'[ -~\t]*', text):
            content.faults.refuse(line, f'plan: line {number} holds more than ASCII, tabs and blanks: '
                                        'a plan is drawn so that a byte is a column')
            text = None
        content.plan.append(text)
    content.tables['plan.inc'] = ''.join(f'    {cxx_text(text)},\n' for text in content.plan)


def check_handle(content, row, id):
    """A name of the World's: the rooms', the cast's and the floor items' are
    one set, beside the World's own members."""
    if id in RESERVED:
        row.refuse(f'"{id}" is a name the World keeps for itself', 'id')
    elif id in content.handles:
        row.refuse(f'"{id}" names a World object already (in {content.handles[id]})', 'id')
    else:
        content.handles[id] = row.section


def read_marker(content, row, id):
    """The marker's plan line, the marker line as drawn and its column:
    (0, '', None) for a room without a picture, None where the marker is
    refused."""
    if not row.has('marker'):
        row.refuse(f'"{id}" has no marker; a room without a picture says "marker": null', 'id')
        return None
    data = row.data['marker']
    if data is None:
        return 0, '', None
    if not isinstance(data, Object):
        row.refuse(f'the marker of "{id}" must be {{"line": ..., "text" or "column": ...}} or null', 'marker')
        return None
    mark = Row(content.faults, 'rooms', data)
    mark.check_keys('line', 'text', 'column')
    line = mark.get('number', 'line', 0)
    plan = content.plan
    if line is None or plan is None:
        return None
    if not 0 < line <= len(plan):
        mark.refuse(f'the marker of "{id}" stands on line {line}; the plan has lines 1 to {len(plan)}', 'line')
        return None
    if mark.has('text') == mark.has('column'):
        both = 'both a text and a column' if mark.has('text') else 'neither a text nor a column'
        row.refuse(f'the marker of "{id}" has {both}', 'marker')
        return None
    if plan[line - 1] is None:
        return None  # the plan line is refused already
    plan_drawn = draw_tabs(plan[line - 1])
    if mark.has('text'):
        where = 'text'
        text = mark.get('line', 'text')
        if text is None:
            return None
        count = text.count(MARKER)
        if count != 1:
            how = f'has no "{MARKER}"' if count == 0 else f'holds "{MARKER}" twice'
            mark.refuse(f'the marker line of "{id}" {how}', where)
            return None
        cells = text.replace(MARKER, CELL * 8)
        if not re.fullmatch(r'[ -~\t\x01]*', cells):
            mark.refuse(f'the marker line of "{id}" holds more than the marker, ASCII, tabs and blanks', where)
            return None
        drawn = draw_tabs(cells)
        column = drawn.index(CELL)
    else:
        where = 'column'
        column = mark.get('number', 'column')
        if column is None:
            return None
    end = column + 8
    if column < 0 or end > len(plan_drawn):
        mark.refuse(f'the marker of "{id}" at column {column} does not fit plan line {line}, '
                    f'{len(plan_drawn)} columns wide', where)
        return None
    under, left, right = plan_drawn[column:end], plan_drawn[:column], plan_drawn[end:]
    if under != ' ' * 8:
        mark.refuse(f'the marker of "{id}" covers "{under}" of plan line {line}; it must stand on blanks', where)
        return None
    if where == 'column':
        return line, left + MARKER + right, column
    if drawn != left + CELL * 8 + right:
        mark.refuse(f'the marker line of "{id}" is not plan line {line} with the marker over its blanks; '
                    f'with tabs drawn out it should read\n    "{left}{MARKER}{right}"', where)
        return None
    return line, text, column


def read_ways(content, row, id):
    """The room's ways, {direction: room}; a way refused is left out, and the
    floor's ways are then known to be incomplete."""
    ways = {}
    if not row.has('ways'):
        return ways
    data = row.data['ways']
    if not isinstance(data, Object):
        row.refuse(f'"ways" of "{id}" must name rooms by direction', 'ways')
        content.ways_complete = False
        content.unread_ways.add((id, '*'))
        return ways
    way_row = Row(content.faults, 'rooms', data)
    for direction in data:
        if direction == '//':
            continue
        target = way_row.get('word', direction)
        if target is None:
            content.ways_complete = False
            content.unread_ways.add((id, direction))
        elif direction not in content.directions:
            if content.directions.complete:
                way_row.refuse(f'"{direction}" of "{id}" is no direction; the directions are '
                               f'{listed(content.directions)}', direction)
            content.ways_complete = False
            content.unread_ways.add((id, '*'))
        else:
            ways[direction] = (target, way_row.line(direction))
    return ways


def read_rooms(content):
    faults = content.faults
    rows = read_rows(faults, content.top, 'rooms')
    rooms = content.rooms = Table('rooms', rows)
    content.ways = {}
    content.ways_complete = True
    content.unread_ways = set()
    handles, lines, spots = [], [], {}
    for row in rows:
        row.check_keys('id', 'name', 'description', 'marker', 'locked', 'ways')
        id = row.get('word', 'id')
        shown = id if id is not None else f'row {row.index + 1}'
        name = row.get('line', 'name', '')
        description = row.get('text', 'description', '')
        locked = row.get('flag', 'locked', False)
        first = rooms.add(row, 'id', id)
        if first:
            check_handle(content, row, id)
        marker = read_marker(content, row, shown)
        if marker is not None and marker[0] > 0 and first:
            spot = (marker[0], marker[2])
            if spot in spots:
                row.refuse(f'"{id}" has its marker where "{spots[spot]}" has it: the two pictures would be one',
                           'marker')
            spots[spot] = id
        ways = read_ways(content, row, shown)
        if not first:
            content.ways_complete = False
            continue
        content.ways[id] = ways
        line, text, _ = marker or (0, '', None)
        handles.append(f'Room* {id} = nullptr;\n')
        lines.append(f'    {{&World::{id}, {cxx_text(name)},\n     {cxx_text(description)},\n'
                    f'     {line}, {cxx_text(text)}, {cxx_flag(locked)}}},\n')
    if not rooms.rows and rooms.complete:
        faults.refuse(content.top.key_lines['rooms'], 'rooms: the floor has no room')
    content.room_handles = ''.join(handles)
    content.tables['rooms.inc'] = ''.join(lines)
    read_passages(content)


def read_passages(content):
    """Every way leads to a room, and that room's way back leads back."""
    rooms, ways, backs = content.rooms, content.ways, content.backs
    lines, wrong, nowhere = [], [], []
    for id, room_ways in ways.items():
        fields = []
        for exit in EXITS:
            if exit not in room_ways:
                fields.append('none')
                continue
            target, line = room_ways[exit]
            fields.append(f'&World::{target}')
            if not rooms.knows(target, lambda: content.faults.refuse(
                    line, f'rooms: the way {exit} of "{id}" leads to "{target}", which is no room')):
                content.ways_complete = False
                nowhere.append((id, exit))
                continue
            back = backs.get(exit)
            if back is None or backs.get(back) != exit:
                continue  # the direction is refused already
            there = ways[target].get(back)
            if (target, back) in content.unread_ways or (target, '*') in content.unread_ways:
                continue  # that way is refused already
            if there is None:
                content.faults.refuse(line, f'rooms: the way {exit} of "{id}" leads to "{target}", which has no '
                                            f'way {back}: a passage has its way back')
            elif there[0] != id:
                wrong.append((id, exit))
        lines.append(f'    {{&World::{id}, {", ".join(fields)}}},\n')

    def partner(end):
        id, exit = end
        return ways[id][exit][0], backs[exit]

    for id, exit in blamed(wrong, partner, nowhere):
        target, line = ways[id][exit]
        back = backs[exit]
        content.faults.refuse(line, f'rooms: the way {exit} of "{id}" leads to "{target}", which leads {back} '
                                    f'to "{ways[target][back][0]}": a passage has its way back')
    content.tables['passages.inc'] = ''.join(lines)


def check_reached(content):
    """Every room can be reached from the player's, through open and locked
    doors alike; not asked of a floor whose rooms or ways are refused."""
    start = content.player_room
    if start not in content.rooms or not content.rooms.complete or not content.ways_complete:
        return
    reached, todo = {start}, [start]
    while todo:
        for target, _ in content.ways[todo.pop()].values():
            if target in content.rooms and target not in reached:
                reached.add(target)
                todo.append(target)
    for id, row in content.rooms.rows.items():
        if id not in reached:
            row.refuse(f'no way leads to "{id}" from "{start}", where the player starts', 'id')
