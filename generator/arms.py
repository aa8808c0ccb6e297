"""The weapons and who carries them: the weapon kinds, the weapons' rows
(the roster), the player and the cast."""

from rows import Row, Table, listed, read_rows
from strict_json import Array, Object
from floor import check_handle
from tables import cxx_flag, cxx_text

WEAPON_SLOTS = 6
CREATURE_FIELDS = ('name', 'introText', 'deathText', 'health', 'skill', 'marksmanship', 'weapon', 'room')


def read_weapon_kinds(content):
    rows = read_rows(content.faults, content.top, 'weaponKinds')
    kinds = content.kinds = Table('weaponKinds', rows)
    content.kind_slots = {}
    constants = []
    for row in rows:
        row.check_keys('name', 'slots')
        name = row.get('word', 'name')
        if not kinds.add(row, 'name', name):
            continue
        slots = row.data.get('slots')
        if not isinstance(slots, Array):
            row.refuse(f'"slots" of "{name}" must be a list of slot numbers', 'slots')
            content.kind_slots[name] = None
        else:
            for slot, line in zip(slots, slots.item_lines):
                if type(slot) is not int or not 0 <= slot < WEAPON_SLOTS:
                    content.faults.refuse(line, f'weaponKinds: a creature has the weapon slots 0 to '
                                                f'{WEAPON_SLOTS - 1}, not {slot}')
            content.kind_slots[name] = list(slots)
        constants.append(f'inline constexpr WeaponKind {name} = {row.index};\n')
    content.tables['weapon_kinds.inc'] = ''.join(constants) + \
        f'inline constexpr int weaponKindCount = {len(rows)};\n'


def read_weapons(content):
    rows = read_rows(content.faults, content.top, 'weapons')
    weapons = content.weapons = Table('weapons', rows)
    offered = content.code.offered(content.routines['attack'])
    lines = []
    for row in rows:
        row.check_keys('id', 'name', 'instrumental', 'description', 'actionLabel', 'damage', 'ammo',
                       'automatic', 'showsAmmo', 'kind', 'slot', 'attack')
        id = row.get('word', 'id')
        name = row.get('line', 'name')
        instrumental = row.get('line', 'instrumental', '')
        description = row.get('text', 'description', '')
        action = row.get('line', 'actionLabel', '')
        damage = row.get('number', 'damage')
        ammo = row.get('number', 'ammo', 0)
        automatic = row.get('flag', 'automatic', False)
        shows_ammo = row.get('flag', 'showsAmmo', False)
        kind = row.get('word', 'kind')
        slot = row.get('number', 'slot')
        attack = row.get('word', 'attack')
        if not weapons.add(row, 'id', id):
            continue
        if content.kinds.knows(kind, lambda: row.refuse(
                f'"{kind}" of "{id}" is no kind; the kinds are {listed(content.kinds)}', 'kind')):
            fits = content.kind_slots[kind]
            if slot is not None and fits is not None and slot not in fits:
                row.refuse(f'"{id}" is a weapon of the kind {kind}, which does not fit slot {slot}; '
                           f'it fits {listed(fits)}', 'slot')
        if attack is not None and attack not in offered:
            content.no_routine(row, 'attack', attack, f'"{attack}" of "{id}"', offered)
        lines.append(f'inline const Weapon {id} = {{\n'
                     f'    .name = {cxx_text(name)},\n'
                     f'    .instrumental = {cxx_text(instrumental)},\n'
                     f'    .description = {cxx_text(description)},\n'
                     f'    .actionLabel = {cxx_text(action)},\n'
                     f'    .damage = {damage},\n'
                     f'    .ammo = {ammo},\n'
                     f'    .automatic = {cxx_flag(automatic)},\n'
                     f'    .showsAmmo = {cxx_flag(shows_ammo)},\n'
                     f'    .kind = {kind},\n'
                     f'    .slot = {slot},\n'
                     f'    .attack = {attack},\n'
                     '};\n')
    content.tables['roster.inc'] = ''.join(lines)


def read_creature(content, row):
    """The row's fields of a creature (the player's and an enemy's), as the
    table's text, and its room."""
    name = row.get('line', 'name')
    intro = row.get('text', 'introText', '')
    death = row.get('text', 'deathText', '')
    numbers = [row.get('number', field) for field in ('health', 'skill', 'marksmanship')]
    weapon = row.get('word', 'weapon')
    room = row.get('word', 'room')
    content.weapons.knows(weapon, lambda: row.refuse(f'"{weapon}" is no row of weapons', 'weapon'))
    if not content.rooms.knows(room, lambda: row.refuse(f'"{room}" is no room', 'room')):
        room = None
    text = (f'{cxx_text(name)},\n     {cxx_text(intro)},\n     {cxx_text(death)},\n'
            f'     {", ".join(str(n) for n in numbers)}, &roster::{weapon}')
    return text, room


def read_player(content):
    player = content.top.get('player')
    content.player_room = None
    text, room, health = '', '', 0
    if isinstance(player, Object):
        row = Row(content.faults, 'player', player)
        row.check_keys(*CREATURE_FIELDS)
        text, content.player_room = read_creature(content, row)
        room = content.player_room
        health = player.get('health')
    elif 'player' in content.top:
        content.faults.refuse(content.top.key_lines['player'], 'player: must be an object {...}')
    content.tables['player.inc'] = f'inline constexpr std::int32_t playerStartingHealth = {health};\n'
    content.tables['player_row.inc'] = f'    {text}, &World::{room}\n'


def read_cast(content):
    rows = read_rows(content.faults, content.top, 'cast')
    cast = Table('cast', rows)
    handles, lines, placements, standing = [], [], [], {}
    for row in rows:
        row.check_keys('id', *CREATURE_FIELDS)
        id = row.get('word', 'id')
        first = cast.add(row, 'id', id)
        if first:
            check_handle(content, row, id)
        text, room = read_creature(content, row)
        if not first:
            continue
        if room is not None:
            if room in standing:
                row.refuse(f'"{id}" stands in "{room}", where "{standing[room]}" stands', 'room')
            standing[room] = id
        handles.append(f'Creature* {id} = nullptr;\n')
        lines.append(f'    {{&World::{id}, {text}}},\n')
        placements.append(f'    {{&World::{id}, &World::{room}}},\n')
    content.cast_handles = ''.join(handles)
    content.tables['cast.inc'] = ''.join(lines)
    content.tables['placements.inc'] = ''.join(placements)
