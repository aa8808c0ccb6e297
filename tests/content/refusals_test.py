#!/usr/bin/env python3
"""Feeds the content generator broken copies of a floor of the test's own
(floor.json beside this file, so that the game's content can change freely),
one slip each, and checks that it refuses every one with exactly the
messages given, each at its own line, one message a slip; and that it takes
that floor and the game's content as they are, saying nothing.

    python3 refusals_test.py GENERATOR CONTENT WORK
"""

import os
import shutil
import subprocess
import sys

generator, content, work = sys.argv[1:4]
floor = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'floor.json')
with open(floor, encoding='utf-8', newline='') as file:
    original = file.read()


def line_of(text, part):
    at = text.find(part)
    if at < 0:
        raise SystemExit(f'the test\'s anchor is not in its copy: {part}')
    return text.count('\n', 0, at) + 1


SHIV = '{"id": "shiv"'

# Each case: its name, a text that stands once in floor.json (or a tuple of
# them), what replaces it (a tuple as long), and the messages of the refusal, in order, each with the place of its
# line: a text of the broken copy (its first line), or None for the line
# where the replaced text began.
CASES = [
    # JSON itself.
    ('not_json', '"ways": {"north": "lowerCorridor4"}},', '"ways": {"north": "lowerCorridor4"}}', [
        ('{"id": "upperCorridor2"', "not JSON: '{' where a ',' or the ']' of the list from line 47 belongs")]),
    ('trailing_comma_in_a_list', '"room": "upperCorridor3"}\n]\n}', '"room": "upperCorridor3"},\n]\n}', [
        (None, 'not JSON: a comma after the last item of a list')]),
    ('trailing_comma_in_an_object', '"weapon": "fists", "room": "startingCell"\n},',
     '"weapon": "fists", "room": "startingCell",\n},', [
        (None, 'not JSON: a comma after the last key of an object')]),
    ('key_twice', '"actionLabel": "Ударить заточкой", "damage": 6,',
     '"actionLabel": "Ударить заточкой",\n   "damage": 6, "name": "нож",', [
        ('"damage": 6, "name": "нож"', 'the key "name" is written a second time in this object '
         f'(first at line {line_of(original, SHIV)}); JSON keeps only one')]),
    ('raw_tab_in_a_text', '"Здесь лестница, ведущая вниз."', '"Здесь лестница,\tведущая вниз."', [
        (None, 'not JSON: a raw control character in a text; write a tab as \\t and a line end as \\n')]),
    # The rows' fields.
    ('row_without_its_id_then_a_wrong_type',
     ('{"id": "darkCell", "name": "Камера.",', '{"id": "exitRoom", "name": "Выход в другой корпус.",'),
     ('{"name": "Камера.",', '{"id": "exitRoom", "name": "Выход в другой корпус.", "locked": "yes",'), [
        (None, 'rooms: the row has no "id"'),
        ('"locked": "yes"', 'rooms: "locked" must be true or false')]),
    ('unknown_field', '"locked": true', '"lockd": true', [
        (None, 'rooms: unknown field "lockd"; a row holds id, name, description, marker, locked, ways')]),
    ('number_that_is_a_text', '"health": 10, "skill": 2,', '"health": "10", "skill": 2,', [
        (None, 'cast: "health" must be a whole number')]),
    ('empty_stem', '"stems": ["брос"]', '"stems": [""]', [
        (None, 'commands: "stems" holds an empty word, which every line would hold')]),
    ('text_outside_code_page_866', '"Здесь лестница, ведущая вниз."', '"Здесь лестница — ведущая вниз."', [
        (None, 'rooms: "description" holds what code page 866 cannot: —')]),
    ('typographic_quotes', 'Он кричит: \\"Halt,\\nHaeftling!\\"', 'Он кричит: «Halt,\\nHaeftling!»', [
        (None, 'cast: "introText" holds what code page 866 cannot: «»')]),
    # The C++ routines the rows name.
    ('misspelt_attack', '"attack": "bladeAttack"', '"attack": "bladeAtack"', [
        (None, 'weapons: "bladeAtack" of "shiv" is no attack routine (a function of the type AttackRoutine '
               'that src/combat/roster.h sees); did you mean "bladeAttack"?')]),
    ('unknown_attack', '"attack": "bladeAttack"', '"attack": "stab"', [
        (None, 'weapons: "stab" of "shiv" is no attack routine (a function of the type AttackRoutine '
               'that src/combat/roster.h sees); the attack routines are biteAttack, punchAttack, kickAttack, '
               'bladeAttack, firearmAttack')]),
    ('misspelt_handler', '{"handler": "dropItem",', '{"handler": "dropItm",', [
        (None, 'commands: "dropItm" is no command handler (a function of the type CommandHandler '
               'that src/commands/dispatcher.cpp sees); did you mean "dropItem"?')]),
    ('misspelt_use', '"use": "useKey"', '"use": "useKye"', [
        (None, 'items: "useKye" of "key" is no use routine (a function of the type UseRoutine '
               'that src/items/item_table.cpp sees); did you mean "useKey"?')]),
    ('attack_routine_as_use', '"use": "useKey"', '"use": "punchAttack"', [
        (None, 'items: "punchAttack" of "key" is no use routine (a function of the type UseRoutine '
               'that src/items/item_table.cpp sees); the use routines are useMedkit, useKey')]),
    # Names and the rows they name.
    ('two_rooms_of_one_name', '{"id": "darkCell",', '{"id": "startingCell",', [
        (None, 'rooms: a second row named "startingCell" (the first is row 6)')]),
    ('two_weapons_of_one_name', '{"id": "parabellum",', '{"id": "patrolParabellum",', [
        (None, 'weapons: a second row named "patrolParabellum" (the first is row 3)')]),
    ('two_commands_of_one_handler', '{"handler": "useItem",', '{"handler": "lookAtItem",', [
        (None, 'commands: a second row named "lookAtItem" (the first is row 3)')]),
    ('room_and_enemy_of_one_name', '{"id": "doorGuard",', '{"id": "exitRoom",', [
        (None, 'cast: "exitRoom" names a World object already (in rooms)')]),
    ('weapon_of_no_kind', '"kind": "blade", "slot": 1', '"kind": "spear", "slot": 1', [
        (None, 'weapons: "spear" of "shiv" is no kind; the kinds are bareHands, blade, firearm')]),
    ('weapon_kind_that_does_not_fit_its_slot', '"kind": "blade", "slot": 1', '"kind": "blade", "slot": 2', [
        (None, 'weapons: "shiv" is a weapon of the kind blade, which does not fit slot 2; it fits 1, 3, 4, 5')]),
    ('slot_beyond_the_six', '{"name": "blade", "slots": [1, 3, 4, 5]}', '{"name": "blade", "slots": [1, 3, 4, 6]}', [
        (None, 'weaponKinds: a creature has the weapon slots 0 to 5, not 6')]),
    ('two_enemies_in_one_room', '"weapon": "parabellum", "room": "upperCorridor1"}',
     '"weapon": "parabellum", "room": "lowerCorridor3"}', [
        (None, 'cast: "dozingGuard" stands in "lowerCorridor3", where "patrolGuard" stands')]),
    ('too_many_items_in_a_room', '{"id": "corridorMedkit", "item": "medkit", "room": "upperCorridor3"}',
     '{"id": "corridorMedkit", "item": "medkit", "room": "upperCorridor3"},\n'
     '  {"id": "medkit2", "item": "medkit", "room": "upperCorridor3"},\n'
     '  {"id": "medkit3", "item": "medkit", "room": "upperCorridor3"},\n'
     '  {"id": "medkit4", "item": "medkit", "room": "upperCorridor3"}', [
        ('{"id": "medkit4",', 'floorItems: "upperCorridor3" holds 3 items at most')]),
    # Directions and passages.
    ('direction_leading_back_wrong', '{"name": "east", "back": "west",', '{"name": "east", "back": "north",', [
        (None, 'directions: "east" leads back "north", which does not lead back "east"')]),
    ('direction_of_no_exit', '{"name": "west", "back": "east",', '{"name": "up", "back": "east",', [
        (None, 'directions: "up" is no exit of a room; the exits are north, south, east, west')]),
    ('way_without_way_back', '"ways": {"north": "upperCorridor3"}}', '"ways": {"north": "upperCorridor2"}}', [
        (None, 'rooms: the way north of "exitRoom" leads to "upperCorridor2", which leads south to '
               '"lowerCorridor4": a passage has its way back')]),
    ('way_back_missing', '"ways": {"east": "lowerCorridor2"}}', '"ways": {}}', [
        ('"ways": {"south": "lockedCell", "east": "lowerCorridor3", "west": "lowerCorridor1"}}',
         'rooms: the way west of "lowerCorridor2" leads to "lowerCorridor1", which has no way east: '
         'a passage has its way back')]),
    ('way_to_no_room', '"ways": {"north": "lowerCorridor4"}}', '"ways": {"north": "lowerCorridor5"}}', [
        (None, 'rooms: the way north of "darkCell" leads to "lowerCorridor5", which is no room')]),
    ('room_nobody_reaches', '  {"id": "exitRoom",',
     '  {"id": "cellar", "name": "Подвал.", "description": "Сыро.", "marker": null},\n  {"id": "exitRoom",', [
        (None, 'rooms: no way leads to "cellar" from "startingCell", where the player starts')]),
    # Markers on the plan.
    ('marker_missing', '|========|\\t    |ТЫ ЗДЕСЬ|"}', '|========|\\t    |        |"}', [
        (None, 'rooms: the marker line of "exitRoom" has no "ТЫ ЗДЕСЬ"')]),
    ('marker_left_out',
     '   "marker": {"line": 9, "text": "         |        |        |ТЫ ЗДЕСЬ|                 "},\n', '', [
        ('{"id": "darkCell"', 'rooms: "darkCell" has no marker; a room without a picture says "marker": null')]),
    ('marker_twice', '"         |        |ТЫ ЗДЕСЬ|        |                 "}',
     '"         |        |ТЫ ЗДЕСЬ|ТЫ ЗДЕСЬ|                 "}', [
        (None, 'rooms: the marker line of "startingCell" holds "ТЫ ЗДЕСЬ" twice')]),
    ('marker_line_with_a_wrong_left_wall', '"|         ТЫ ЗДЕСЬ                  |       |        |"}',
     '"|        ТЫ ЗДЕСЬ                  |       |        |"}', [
        (None, 'rooms: the marker line of "lowerCorridor2" is not plan line 7 with the marker over its blanks; '
               'with tabs drawn out it should read\n    "|        ТЫ ЗДЕСЬ                   |       |        |"')]),
    ('marker_over_a_wall', '{"line": 7, "text": "|ТЫ ЗДЕСЬ\\t                    |       |        |"}',
     '{"line": 7, "column": 0}', [
        (None, 'rooms: the marker of "lowerCorridor1" covers "|       " of plan line 7; it must stand on blanks')]),
    ('marker_off_the_plan', '{"line": 5, "text":', '{"line": 12, "text":', [
        (None, 'rooms: the marker of "exitRoom" stands on line 12; the plan has lines 1 to 11')]),
    ('two_rooms_one_marker', '"         |        |        |ТЫ ЗДЕСЬ|                 "}',
     '"         |        |ТЫ ЗДЕСЬ|        |                 "}', [
        (None, 'rooms: "darkCell" has its marker where "startingCell" has it: the two pictures would be one')]),
    ('plan_beyond_ascii', '"\\t +--------+--------+--------+                 "',
     '"\\t ╚════════╩════════╩════════╝                 "', [
        (None, 'plan: line 11 holds more than ASCII, tabs and blanks: a plan is drawn so that a byte is a column')]),
]

def generate(path):
    run = subprocess.run([sys.executable, generator, path, os.path.join(work, 'tables')],
                         capture_output=True, text=True, encoding='utf-8')
    return run.returncode, run.stdout + run.stderr


shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []
for path in (floor, content):
    status, said = generate(path)
    if status != 0 or said:
        failures.append(f'{path} was not taken as it is ({status}):\n{said}')

for name, finds, replaces, expected in CASES:
    finds, replaces = (finds, replaces) if isinstance(finds, tuple) else ((finds,), (replaces,))
    broken = original
    for find, replace in zip(finds, replaces):
        if original.count(find) != 1:
            raise SystemExit(f'{name}: the text to replace must stand in {floor} once: {find}')
        broken = broken.replace(find, replace)
    find = finds[0]
    path = os.path.join(work, name + '.json')
    with open(path, 'w', encoding='utf-8', newline='') as file:
        file.write(broken)
    want = ''.join(f'{path}:{line_of(original, find) if place is None else line_of(broken, place)}: {why}\n'
                   for place, why in expected)
    status, said = generate(path)
    if status == 0:
        failures.append(f'{name}: the generator took the broken content')
    elif said != want:
        failures.append(f'{name}: the generator said\n{said}where this was expected:\n{want}')

if failures:
    print('\n'.join(failures))
    sys.exit(1)
print(f'{len(CASES)} broken copies refused, each at its line')
