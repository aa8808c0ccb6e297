"""The items: their rows, and those lying on the floors at the start."""

from floor import check_handle
from rows import Table, listed, read_rows
from tables import cxx_text

ITEM_KINDS = ('other', 'key', 'medkit')
ROOM_SLOTS = 3


def read_items(content):
    rows = read_rows(content.faults, content.top, 'items')
    items = content.items = Table('items', rows)
    offered = content.code.offered(content.routines['use'])
    lines = []
    for row in rows:
        row.check_keys('id', 'name', 'keyword', 'description', 'floorText', 'kind', 'use', 'weapon')
        id = row.get('word', 'id')
        name = row.get('line', 'name')
        keyword = row.get('line', 'keyword')
        description = row.get('text', 'description', '')
        floor_text = row.get('text', 'floorText', '')
        kind = row.get('word', 'kind', 'other')
        use = row.get('word', 'use', '')
        weapon = row.get('word', 'weapon', '')
        if not items.add(row, 'id', id):
            continue
        if keyword == '':
            row.refuse(f'the keyword of "{id}" is empty, and every line would name it', 'keyword')
        if kind is not None and kind not in ITEM_KINDS:
            row.refuse(f'"{kind}" of "{id}" is no kind of item; the kinds are {listed(ITEM_KINDS)}', 'kind')
        if weapon:
            content.weapons.knows(weapon, lambda: row.refuse(f'"{weapon}" of "{id}" is no row of weapons', 'weapon'))
        if use and use not in offered:
            content.no_routine(row, 'use', use, f'"{use}" of "{id}"', offered)
        lines.append(f'inline const ItemRow {id} = {{\n'
                     f'    {cxx_text(name)}, {cxx_text(keyword)},\n'
                     f'    {cxx_text(description)},\n'
                     f'    {cxx_text(floor_text)}, ItemKind::{kind}, {use or "nullptr"}, '
                     f'{"&roster::" + weapon if weapon else "nullptr"},\n'
                     '};\n')
    content.tables['items.inc'] = ''.join(lines)


def read_floor_items(content):
    rows = read_rows(content.faults, content.top, 'floorItems')
    floor_items = Table('floorItems', rows)
    handles, lines, counts = [], [], {}
    for row in rows:
        row.check_keys('id', 'item', 'room')
        id = row.get('word', 'id')
        item = row.get('word', 'item')
        room = row.get('word', 'room')
        if not floor_items.add(row, 'id', id):
            continue
        check_handle(content, row, id)
        content.items.knows(item, lambda: row.refuse(f'"{item}" is no row of items', 'item'))
        if content.rooms.knows(room, lambda: row.refuse(f'"{room}" is no room', 'room')):
            counts[room] = counts.get(room, 0) + 1
            if counts[room] > ROOM_SLOTS:
                row.refuse(f'"{room}" holds {ROOM_SLOTS} items at most', 'room')
        handles.append(f'Item* {id} = nullptr;\n')
        lines.append(f'    {{&World::{id}, &itemRows::{item}, &World::{room}}},\n')
    content.item_handles = ''.join(handles)
    content.tables['floor_items.inc'] = ''.join(lines)
